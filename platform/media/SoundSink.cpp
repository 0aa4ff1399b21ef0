/*
 * Makes the sink for a player's sound: autoaudiosink, or a bin parsed from a test's description
 * held under a mutex, as players may ask from several threads.
 */
#include "platform/media/SoundSink.h"

#include <QMutex>
#include <QMutexLocker>

#include <gst/gst.h>

namespace platform::media {

namespace {

struct TestSink {
    QMutex mutex;
    QByteArray description;
};

TestSink& Tests()
{
    static TestSink sink;
    return sink;
}

} // namespace

void LeaveOutUnsafeSoundSinks()
{
    for (const char* name : {"jackaudiosink", "openalsink"}) {
        if (GstPluginFeature* sink = gst_registry_find_feature(gst_registry_get(), name, GST_TYPE_ELEMENT_FACTORY)) {
            // With rank none the automatic choice passes the sink over. The lookup gives null
            // where the plugin is not installed, and otherwise a reference that is released here.
            gst_plugin_feature_set_rank(sink, GST_RANK_NONE);
            gst_object_unref(sink);
        }
    }
}

GstElement* NewSoundSink()
{
    QByteArray description;
    {
        const QMutexLocker lock(&Tests().mutex);
        description = Tests().description;
    }
    if (description.isEmpty())
        return gst_element_factory_make("autoaudiosink", nullptr);
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description.constData(), TRUE, &error);
    // The parser can report an error and still return a partial bin, which is dropped.
    if (error) {
        g_clear_error(&error);
        if (bin)
            gst_object_unref(bin);
        return nullptr;
    }
    return bin;
}

void SetSoundSinkForTests(const QByteArray& description)
{
    const QMutexLocker lock(&Tests().mutex);
    Tests().description = description;
}

} // namespace platform::media

#include "platform/media/QtMediaLibrary.h"

#include "platform/media/QtMediaEngine.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QVideoWidget>
#include <gst/gst.h>
#include <mutex>

namespace platform {

namespace {

// MIDI files play through the library's own MIDI player: GStreamer's MIDI elements never take a
// file, even one that is no MIDI file by its first bytes but that GStreamer would take for one.
void KeepGStreamersMidiElementsOut()
{
    if (!gst_init_check(nullptr, nullptr, nullptr))
        return;
    for (const char* name : {"midiparse", "fluiddec", "wildmididec", "timidity"}) {
        if (GstPluginFeature* feature = gst_registry_lookup_feature(gst_registry_get(), name)) {
            gst_plugin_feature_set_rank(feature, GST_RANK_NONE);
            gst_object_unref(feature);
        }
    }
}

class QtMultimedia : public MediaLibrary {
public:
    std::unique_ptr<MediaEngine> NewEngine() override
    {
        // The sound devices are looked up on the window thread, once, before any player's thread
        // makes a sound output: what they set up belongs to the program, not to a player's thread.
        static std::once_flag devicesKnown;
        std::call_once(devicesKnown, [] {
            QMediaDevices::defaultAudioOutput();
            KeepGStreamersMidiElementsOut();
        });
        return NewQtMediaEngine();
    }

    QWidget* NewVideoWidget(QWidget* parent, Qt::AspectRatioMode mode) override
    {
        auto* widget = new QVideoWidget(parent);
        widget->setAspectRatioMode(mode);
        return widget;
    }
};

} // namespace

MediaLibrary& QtMultimediaLibrary()
{
    static QtMultimedia library;
    return library;
}

} // namespace platform

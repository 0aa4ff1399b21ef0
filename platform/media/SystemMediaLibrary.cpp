#include "platform/media/SystemMediaLibrary.h"

#include "platform/media/MediaSetUp.h"
#include "platform/media/ThreadedMediaEngine.h"

#include <QVideoWidget>

namespace platform {

namespace {

// Sounds and MIDI files through GStreamer pipelines of our own, videos through Qt Multimedia.
class SystemLibrary : public MediaLibrary {
public:
    std::unique_ptr<MediaEngine> NewEngine() override { return NewThreadedMediaEngine(); }

    QWidget* NewVideoWidget(QWidget* parent, Qt::AspectRatioMode mode) override
    {
        auto* widget = new QVideoWidget(parent);
        widget->setAspectRatioMode(mode);
        return widget;
    }

    void PrepareMidi() override { media::PrepareMidiOnSetUpThread(); }
};

} // namespace

MediaLibrary& SystemMediaLibrary()
{
    static SystemLibrary library;
    return library;
}

} // namespace platform

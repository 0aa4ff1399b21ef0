#include "platform/media/QtMediaLibrary.h"

#include "platform/media/QtMediaEngine.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QVideoWidget>
#include <mutex>

namespace platform {

namespace {

class QtMultimedia : public MediaLibrary {
public:
    std::unique_ptr<MediaEngine> NewEngine() override
    {
        // The sound devices are looked up on the window thread, once, before any player's thread
        // makes a sound output: what they set up belongs to the program, not to a player's thread.
        static std::once_flag devicesKnown;
        std::call_once(devicesKnown, [] { QMediaDevices::defaultAudioOutput(); });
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

/*
 * Offers the media library as one object that hands each request on: engines to the Qt engine's
 * maker, video widgets to QVideoWidget, MIDI preparation to the set-up thread.
 */
#include "platform/media/QtMediaLibrary.h"

#include "platform/media/MediaSetUp.h"
#include "platform/media/QtMediaEngine.h"

#include <QVideoWidget>

namespace platform {

namespace {

class QtMultimedia : public MediaLibrary {
public:
    std::unique_ptr<MediaEngine> NewEngine() override { return NewQtMediaEngine(); }

    QWidget* NewVideoWidget(QWidget* parent, Qt::AspectRatioMode mode) override
    {
        auto* widget = new QVideoWidget(parent);
        widget->setAspectRatioMode(mode);
        return widget;
    }

    void PrepareMidi() override { media::PrepareMidiOnSetUpThread(); }
};

} // namespace

MediaLibrary& QtMultimediaLibrary()
{
    // Made on the first call; later calls return the same object.
    static QtMultimedia library;
    return library;
}

} // namespace platform

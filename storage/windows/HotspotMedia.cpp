/*
 * Sets up an animated GIF in a label, or a video widget joined to a media player. The GIF is
 * started here, while the video is only prepared and its start is left to the caller.
 */
#include "storage/windows/HotspotMedia.h"

#include "platform/MediaEngine.h"
#include "platform/MediaPlayer.h"
#include "platform/RegularFile.h"

#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

namespace storage {

QMovie* StartAnimatedGif(QLabel* gif, const QString& fileName, int speed)
{
    if (!platform::IsRegularFile(fileName))
        return nullptr;
    // The label is the movie's parent and deletes it, so the caller must not.
    auto* movie = new QMovie(fileName, QByteArray(), gif);
    if (!movie->isValid()) {
        delete movie;
        return nullptr;
    }
    // The speed is only recorded as a property here; the movie itself is not given it.
    gif->setProperty("GifSpeed", AnimatedGifSpeed(speed));
    gif->setMovie(movie);
    gif->move(0, 0);
    movie->start();
    // Starting the movie loads its first frame, so the picture's size is read after start().
    gif->resize(movie->currentImage().size());
    gif->show();
    return movie;
}

LoopingVideoSetUp SetUpLoopingVideo(platform::MediaPlayer& player, QWidget* container, int index, const QString& path,
                                    double rate, int playCount)
{
    LoopingVideoSetUp result;
    result.widget = platform::NewVideoWidget(container, Qt::IgnoreAspectRatio);
    result.widget->setObjectName(QStringLiteral("%1LoopingVideoControl").arg(index));
    // The picture fills the container, whatever size the caller gives it.
    if (!container->layout()) {
        // A container that already has a layout keeps it, since a widget can hold only one.
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    container->layout()->addWidget(result.widget);
    // A layout applies its geometry later, so the size is set at once.
    result.widget->setGeometry(QRect(QPoint(0, 0), container->size()));
    result.widget->show();
    player.setVideoOutput(result.widget);
    player.setAutoStart(false);
    player.setFileName(path);
    player.setRate(rate == 0 ? 1 : rate);
    player.setPlayCount(playCount);
    player.setEnableContextMenu(false);
    result.sourceSize = player.ImageSourceSize();
    return result;
}

} // namespace storage

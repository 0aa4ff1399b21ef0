#pragma once
// The two moving kinds of hotspot as the game window and the frame editor both show them: an
// animated GIF played in a label, and a looping video played by a media player into a video
// widget that fills its container.
#include <QSize>
#include <QString>
#include <optional>

class QLabel;
class QMovie;
class QWidget;

namespace platform { class MediaPlayer; }

namespace storage {

// The speed an animated GIF plays at: the stored speed, or 50 for 0 or less.
inline int AnimatedGifSpeed(int speed) { return speed <= 0 ? 50 : speed; }

// Gives the label a movie of the GIF file, starts it at (0, 0) of the label's parent and sizes the
// label to the picture. Nullptr, and the label unchanged, when the file is not a picture Qt can
// animate.
QMovie* StartAnimatedGif(QLabel* gif, const QString& fileName, int speed);

// A looping video: a video widget named "<index>LoopingVideoControl" fills the container, the
// player is set not to start by itself, to the file, to the rate (0 plays at 1), the play count
// and no context menu. The player's picture size once it knows it.
struct LoopingVideoSetUp {
    QWidget* widget = nullptr;
    std::optional<QSize> sourceSize;
};
LoopingVideoSetUp SetUpLoopingVideo(platform::MediaPlayer& player, QWidget* container, int index, const QString& path,
                                    double rate, int playCount);

} // namespace storage

// The frame editor window's animated GIFs and looping videos.
#include "frame_editor/windows/frmMain.h"
#include "frame_editor/windows/frmMainParts.h"

#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/ProjectPaths.h"
#include "storage/SafeNames.h"
#include "storage/windows/HotspotMedia.h"

#include <QLabel>

namespace frame_editor {

using namespace window_parts;

// Builds, updates and removes the controls that play animated GIFs and looping videos on the
// surface. A GIF has a black box and a label inside it, held under one number in AniGifBox and
// AniGif, which must stay equally long. A video uses its hotspot's number for both its container
// and its player: CreateLoopingVideo makes the container, starts the player in it and only then
// marks the hotspot. Whatever already stands under a number is taken down before its replacement
// is set up.
int frmMain::AniGifNewWithIndex(int newIndex, const QString& fileName, int x, int y, int speed)
{
    if (fileName.isEmpty() || newIndex <= 0)
        return 0;
    // With 3 slots and number 5 both arrays grow to 6, and the slots in between are null. A
    // smaller number never shrinks them.
    if (AniGifBox.size() <= size_t(newIndex)) {
        AniGifBox.resize(size_t(newIndex) + 1, nullptr);
        AniGif.resize(size_t(newIndex) + 1, nullptr);
    }
    // The old label is a child of the box and goes with it. Both pointers are replaced below.
    delete AniGifBox[size_t(newIndex)];
    auto* box = new QWidget(picBack);
    box->setObjectName(QStringLiteral("AniGifBox"));
    box->setAutoFillBackground(true);
    box->setPalette(QPalette(Qt::black));
    box->setCursor(Qt::SizeAllCursor);
    box->hide();
    auto* gif = new QLabel(box);
    gif->setObjectName(QStringLiteral("AniGif"));
    gif->hide();
    AniGifBox[size_t(newIndex)] = box;
    AniGif[size_t(newIndex)] = gif;
    // Box and label share the number, so a press on the border and one on the picture both lead to
    // GifBoxPress with the same index.
    Watch(box, Kind::AniGifBox, newIndex);
    Watch(gif, Kind::AniGif, newIndex);
    box->move(x, y);
    box->raise();
    AniGifUpdate(newIndex, fileName, speed);
    // The number is returned even if AniGifUpdate could not show the file; the box then exists but
    // stays hidden.
    return newIndex;
}

void frmMain::AniGifUpdate(int index, const QString& fileName, int speed)
{
    if (index <= 0 || size_t(index) >= AniGifBox.size() || !AniGifBox[size_t(index)])
        return;
    QWidget* box = AniGifBox[size_t(index)];
    QLabel* gif = AniGif[size_t(index)];
    // An empty name is the request to remove the GIF. The slots stay in place as null, so the
    // other GIFs keep their numbers.
    if (fileName.isEmpty()) {
        delete box; // takes the GIF with it
        AniGifBox[size_t(index)] = nullptr;
        AniGif[size_t(index)] = nullptr;
        return;
    }
    // A missing file leaves the box and its present picture as they are.
    if (!platform::FileExists(fileName))
        return;
    if (!storage::StartAnimatedGif(gif, fileName, speed)) {
        platform::ShowMessage(QStringLiteral("Unable to load '") + fileName
                                  + QStringLiteral("'. The program (or game) may not work properly.\n\nThe file is not "
                                                   "an animated picture that can be shown."),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return;
    }
    // The box has a border of 2 pixels around the GIF.
    gif->move(2, 2);
    // Two pixels on each side: a GIF of 100 by 50 gets a box of 104 by 54.
    box->resize(gif->width() + 4, gif->height() + 4);
    box->show();
}

void frmMain::RedimLoopingVideoControl(int i)
{
    // Number i needs i + 1 slots, and a negative i still leaves one. Shrinking destroys the
    // controls above i, so a caller that wants to keep them must pass the highest number in use.
    loopingVideoControls_.resize(size_t(std::max(i, 0)) + 1);
}

void frmMain::CreateLoopingVideo(int i, const storage::HotspotAppearance& look)
{
    const QString frames = storage::ProjectPaths().FramesPath;
    // An empty path means the stored name was not a plain file name; nothing has been created at
    // that point.
    const QString path = storage::PathOfPlainName(frames, look.LoopingVideoFile);
    if (path.isEmpty())
        throw platform::Error(QStringLiteral("The video name \"%1\" is not a file name.").arg(look.LoopingVideoFile));
    HotspotControl* area = Area[size_t(i)];
    CreateLoopingVideoContainer(i, area->pos() + QPoint(2, 2));
    // The video lies 2 pixels inside the hotspot on each side: a hotspot 100 wide gives 96, and
    // one of 4 or less gives 1, so the size stays valid.
    StartLoopingVideo(i, path, look.StretchVideo != 0, QSize(std::max(area->width() - 4, 1), std::max(area->height() - 4, 1)),
                      look.VideoRate, look.VideoPlayCount);
    // Set last, because the steps above can throw and the hotspot should count as a video only
    // once one has been set up.
    area->MediaLink = -1;
}

void frmMain::CreateLoopingVideoContainer(int i, QPoint topLeft)
{
    if (i < 1 || size_t(i) >= Area.size() || !Area[size_t(i)])
        throw platform::Error(QStringLiteral("Hotspot #%1 is not on the frame editor.").arg(i));
    RemoveLoopingVideo(i);
    // Passing the larger number prevents shrinking: with 6 slots and i = 3 the call gets 5 and all
    // 6 remain. With no slots the size term is -1, so i decides.
    RedimLoopingVideoControl(std::max(i, int(loopingVideoControls_.size()) - 1));
    if (LoopingVideoContainer.size() <= size_t(i))
        LoopingVideoContainer.resize(size_t(i) + 1, nullptr);
    auto* container = new QWidget(picBack);
    container->setObjectName(QStringLiteral("LoopingVideoContainer"));
    container->setAutoFillBackground(true);
    container->setPalette(QPalette(Qt::black));
    // Mouse events pass through to the hotspot beneath, which is how a hotspot covered by a video
    // can still be dragged or opened.
    container->setAttribute(Qt::WA_TransparentForMouseEvents);
    container->hide();
    LoopingVideoContainer[size_t(i)] = container;
    const HotspotControl* area = Area[size_t(i)];
    container->move(topLeft);
    container->resize(std::max(area->width() - 4, 1), std::max(area->height() - 4, 1));
}

void frmMain::StartLoopingVideo(int i, const QString& path, bool stretched, QSize stretchedSize, double rate,
                                int playCount)
{
    if (i < 1 || size_t(i) >= LoopingVideoContainer.size() || !LoopingVideoContainer[size_t(i)])
        throw platform::Error(QStringLiteral("Hotspot #%1 has no video container.").arg(i));
    QWidget* container = LoopingVideoContainer[size_t(i)];
    // A control set up again starts from a new player in place of the old one.
    StopLoopingVideoControl(i);
    // A stretched video gets its size before the player is set up in the container. An unstretched
    // one takes the size of its source afterwards, if that is known, and otherwise keeps the
    // container's size.
    if (stretched)
        container->resize(stretchedSize);
    auto control = std::make_unique<LoopingVideoControl>();
    // An installed factory takes precedence over the Qt player.
    control->player = VideoFactory() ? VideoFactory()() : std::make_unique<platform::QtMediaPlayer>();
    const storage::LoopingVideoSetUp setUp = storage::SetUpLoopingVideo(*control->player, container, i, path, rate, playCount);
    control->widget = setUp.widget;
    if (!stretched && setUp.sourceSize && setUp.sourceSize->isValid())
        container->resize(*setUp.sourceSize);
    container->setEnabled(false);
    // A failure to play is reported but not passed on. The control is still stored below, so
    // RemoveLoopingVideo can clean it up later.
    try {
        control->player->Play();
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to play video file. ") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
    // The slot exists because CreateLoopingVideoContainer, which must run first, has made room for
    // this number.
    loopingVideoControls_[size_t(i)] = std::move(control);
    container->show();
}

void frmMain::StopLoopingVideoControl(int i)
{
    if (i < 1 || size_t(i) >= loopingVideoControls_.size() || !loopingVideoControls_[size_t(i)])
        return;
    LoopingVideoControl& control = *loopingVideoControls_[size_t(i)];
    // The order matters: the player stops and lets go of its output before the widget is deleted,
    // so it never holds a widget that is gone.
    control.player->Stop();
    control.player->setVideoOutput(nullptr);
    delete control.widget.data();
    loopingVideoControls_[size_t(i)].reset();
}

void frmMain::RemoveLoopingVideo(int i)
{
    // The player goes before the container it was set up in. Calling this for a number without a
    // video does nothing, so it also serves as preparation for a new one.
    StopLoopingVideoControl(i);
    if (i >= 1 && size_t(i) < LoopingVideoContainer.size()) {
        delete LoopingVideoContainer[size_t(i)];
        LoopingVideoContainer[size_t(i)] = nullptr;
    }
}

} // namespace frame_editor

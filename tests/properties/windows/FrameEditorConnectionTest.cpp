// The hotspot dialog as the frame editor opens it: the hotspot's number goes in, the answer comes
// back, OK rebuilds the hotspot on the real editing surface at once and stores the rectangle the
// surface gives it.
#include "FrameEditorFixture.h"

#include "frame_editor/FrameEditorState.h"
#include "frame_editor/windows/FrameLoader.h"
#include "properties/windows/AreaPropertiesSeams.h"
#include "properties/windows/FrameEditorConnection.h"
#include "properties/windows/frmAreaProperties.h"
#include "storage/EngineStatus.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <functional>

using namespace frame_editor;
using properties::frmAreaProperties;
using properties::HotspotDialogValues;
using properties::HotspotLook;

namespace {

// Runs the real hotspot dialog against the editing surface of the base fixture. A test queues its
// answer with answerDialog, then does what opens the dialog; changeProperties does both for an
// existing hotspot. The results are read from the surface's controls and, through stored, from the
// working files.
class ConnectedDialog : public FrameEditorTest {
protected:
    void SetUp() override
    {
        FrameEditorTest::SetUp();
        // The hooks are global, so they are emptied here and again in TearDown; otherwise one
        // test's hooks would still be in force in the next.
        properties::AreaPropertiesHooks() = {};
        properties::ConnectToFrameEditor();
        // The known starting value that a test compares with after the dialog has closed.
        storage::SetRunningFromEditor(false);
    }
    void TearDown() override
    {
        SetAreaPropertiesFactory(nullptr);
        properties::AreaPropertiesHooks() = {};
        FrameEditorTest::TearDown();
    }

    // Arranges for the dialog the frame editor is about to open: edit sets its values, then OK (or
    // Cancel) is pressed. A dialog that stays open after OK is cancelled, and the test fails.
    void answerDialog(std::function<void(HotspotDialogValues&)> edit, bool ok = true)
    {
        // A zero timer fires only when an event loop runs, which is the loop of the modal dialog.
        // So the answer has to be queued before the action that opens the dialog. edit and ok are
        // captured by value because this function has returned by then.
        QTimer::singleShot(0, [this, edit, ok] {
            // The cast gives null both when no modal window is open and when the open one is of
            // another type.
            auto* dialog = qobject_cast<frmAreaProperties*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the hotspot dialog is not open";
                return;
            }
            // Kept in the fixture because the tests check the title after the dialog has closed.
            dialogTitle = dialog->lblFormCaption->text();
            // The values start from what the dialog loaded, so edit changes only the fields it
            // names and the others go back unaltered.
            HotspotDialogValues values = dialog->ValuesFromControls();
            edit(values);
            dialog->SetControls(values);
            if (!ok) {
                dialog->ClickCancel();
                return;
            }
            dialog->ClickOK();
            // A refused OK would keep the modal loop, and with it the test, waiting for ever. The
            // last recorded message is added to the failure as the likely reason.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "OK left the dialog open: "
                              << (boxes.shown().isEmpty() ? std::string() : boxes.shown().last().text.toStdString());
                dialog->ClickCancel();
            }
        });
    }
    void changeProperties(int n, std::function<void(HotspotDialogValues&)> edit)
    {
        // The answer comes first: ChangeAreaProperties runs the dialog, and the callers check the
        // outcome as soon as this method returns.
        answerDialog(std::move(edit));
        window().SelectedAreaIndex = n;
        window().ChangeAreaProperties();
    }
    storage::HotspotAppearance stored(int n) const { return storage::LoadHotspotAppearanceFile(temp(QString("%1a.dat").arg(n))); }
    static QRect StoredRect(const storage::HotspotAppearance& look)
    {
        // The record holds 15 units to a pixel: a Left of 1500 and a Width of 900 read back as 100
        // and 60. The casts drop any fraction.
        return QRect(int(look.Left / 15), int(look.Top / 15), int(look.Width / 15), int(look.Height / 15));
    }
    // Null means either that the list is too short to have slot n or that the slot is empty, so a
    // test can ask for a box that was never loaded.
    QWidget* gifBox(int n) { return size_t(n) < window().AniGifBox.size() ? window().AniGifBox[size_t(n)] : nullptr; }
    QWidget* videoContainer(int n)
    {
        return size_t(n) < window().LoopingVideoContainer.size() ? window().LoopingVideoContainer[size_t(n)] : nullptr;
    }

    QString dialogTitle;
};

// A click record that does nothing, with the durations the dialog proposes.
storage::HotspotAction ClickRecord()
{
    storage::HotspotAction action;
    action.TransitionDuration = 800;
    action.FadeDuration = 2000;
    return action;
}

// Only the fields of the picture look are set. The file is named without its folder; the tests put
// it in Areas.
void Picture(HotspotDialogValues& v, const QString& file, bool gif, bool stretch = false)
{
    v.look = HotspotLook::Picture;
    v.pictureFile = file;
    v.animatedGif = gif;
    v.stretch = stretch;
}

// The speed is a percentage in text form: "150" is expected to reach the player as a rate of 1.5.
void Video(HotspotDialogValues& v, bool stretched)
{
    v.look = HotspotLook::LoopingVideo;
    v.loopingVideoFile = "loop.avi";
    v.loopingVideoStretched = stretched;
    v.loopingVideoSpeed = "150";
    v.loopingVideoPlayCount = "0";
}

} // namespace

TEST_F(ConnectedDialog, ANewHotspotGetsItsDrawnRectangleOrGoesAwayWithCancel)
{
    platform::MessageRequests problems;
    // Hotspot 1 lies well away from the rectangle drawn below, so the drag starts on bare surface.
    colourFrame("Hall", {{HotspotRect(400, 400, 20, 20), ClickRecord(), {}}});
    OpenFrameInEditor("Hall");
    QWidget* surface = window().picBack;
    // OK has to come first: it adds hotspot 2, so the cancelled drawing is offered number 3 and
    // the count must stay at 2.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        answerDialog([](HotspotDialogValues& v) { v.cursor = "HAND"; }, ok);
        // The drag from (100, 90) to (160, 130) gives the 60 by 40 rectangle expected in the file.
        press(surface, {100, 90});
        move(surface, {160, 130});
        release(surface, {160, 130});
        EXPECT_EQ(dialogTitle, QString("(Hotspot Number %1)").arg(ok ? 2 : 3)); // the number reached the dialog
        EXPECT_EQ(window().DrawingHotspot(), 0);
        EXPECT_FALSE(storage::IsRunningFromEditor()); // the engine's status is left as it was
        if (ok) {
            ASSERT_NE(window().Area[2], nullptr);
            EXPECT_EQ(StoredRect(stored(2)), QRect(100, 90, 60, 40));
            EXPECT_EQ(stored(2).Cursor, "HAND");
            EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), 2);
        } else {
            // The list may or may not have grown to hold slot 3; either is accepted as long as no
            // hotspot is in it.
            EXPECT_EQ(window().Area.size() > 3 ? window().Area[3] : nullptr, nullptr);
            EXPECT_FALSE(QFileInfo::exists(temp("3a.dat")));
            EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), 2);
        }
    }
    // The streamed text is evaluated only when the check fails, so first() isn't called on an
    // empty list.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().first().text.toStdString();
}

TEST_F(ConnectedDialog, AnItemDropIsEditedForTheHotspotItFellOn)
{
    // Two hotspots, so that the file name proves which one took the drop.
    colourFrame("Hall", {{HotspotRect(10, 10, 40, 40), ClickRecord(), {}}, {HotspotRect(100, 10, 40, 40), ClickRecord(), {}}});
    OpenFrameInEditor("Hall");
    answerDialog([](HotspotDialogValues& v) {
        v.showMessage = true;
        v.message = "It fits.";
    });
    window().DragItemOnArea("Key", 2);
    EXPECT_EQ(dialogTitle, "Key on hotspot#2");
    EXPECT_TRUE(QFileInfo::exists(temp("2_Key.drg")));
    EXPECT_FALSE(QFileInfo::exists(temp("1_Key.drg")));
    EXPECT_EQ(window().DrawingHotspot(), 0);
}

// One hotspot goes through the looks in turn, and each block starts from the look and place the
// block before it left. Moving or removing a block changes the rectangles expected after it.
TEST_F(ConnectedDialog, EveryChangeOfLookShowsAtOnceOnTheSurface)
{
    project->writeFile("Areas/small.gif", SolidGif(30, 20));
    project->writeFile("Areas/large.gif", SolidGif(50, 40));
    writePicture("Areas/door.png", QImage(QSize(16, 16), QImage::Format_RGB32));
    project->writeFile("Frames/loop.avi", "not read by the recording player");
    // Hotspot 2 is 3 pixels wide: a stretched video in it keeps one pixel.
    colourFrame("Hall", {{HotspotRect(100, 80, 60, 50), ClickRecord(), {}}, {HotspotRect(300, 80, 3, 30), ClickRecord(), {}}});
    OpenFrameInEditor("Hall");
    frmMain& w = window();
    HotspotControl* area = w.Area[1];

    {
        SCOPED_TRACE("plain -> animated GIF: pair 1 at the corner, the hotspot hidden in its box");
        changeProperties(1, [](HotspotDialogValues& v) { Picture(v, "small.gif", true); });
        ASSERT_NE(gifBox(1), nullptr);
        // The box is 4 pixels larger than the GIF each way: 30 by 20 becomes 34 by 24.
        EXPECT_EQ(gifBox(1)->geometry(), QRect(100, 80, 34, 24));
        EXPECT_EQ(area->MediaLink, 1);
        EXPECT_TRUE(area->isHidden());
        EXPECT_EQ(area->geometry(), QRect(100, 80, 34, 24));
        EXPECT_EQ(StoredRect(stored(1)), QRect(100, 80, 34, 24));
    }
    {
        SCOPED_TRACE("GIF -> another GIF: the box keeps its place and takes the new size");
        // Moves the box away from the stored rectangle, so the next change shows that the place is
        // taken from the surface and not from the file.
        gifBox(1)->move(120, 90);
        changeProperties(1, [](HotspotDialogValues& v) { Picture(v, "large.gif", true); });
        ASSERT_NE(gifBox(1), nullptr);
        EXPECT_EQ(gifBox(1)->geometry(), QRect(120, 90, 54, 44));
        EXPECT_EQ(area->geometry(), QRect(120, 90, 54, 44));
    }
    {
        SCOPED_TRACE("GIF -> transparent: the pair unloaded, the hotspot shown in the box's place");
        changeProperties(1, [](HotspotDialogValues& v) { v.look = HotspotLook::Transparent; });
        EXPECT_EQ(gifBox(1), nullptr);
        EXPECT_EQ(area->MediaLink, 0);
        EXPECT_FALSE(area->isHidden());
        EXPECT_EQ(area->geometry(), QRect(120, 90, 54, 44));
        EXPECT_EQ(StoredRect(stored(1)), QRect(120, 90, 54, 44));
    }
    {
        SCOPED_TRACE("plain -> stretched picture");
        changeProperties(1, [](HotspotDialogValues& v) { Picture(v, "door.png", false, true); });
        EXPECT_FALSE(area->pixmap().isNull());
        EXPECT_TRUE(area->hasScaledContents());
        EXPECT_FALSE(area->isHidden());
    }
    {
        SCOPED_TRACE("picture -> looping video at its own size, 2 pixels inside the corner");
        // Setting up a video creates a new player, so the count must rise by exactly one and
        // players.last() is the one just made.
        const qsizetype before = players.size();
        changeProperties(1, [](HotspotDialogValues& v) { Video(v, false); });
        ASSERT_EQ(players.size(), before + 1);
        ASSERT_NE(videoContainer(1), nullptr);
        // The corner is (120 + 2, 90 + 2). The size is the 160 by 120 of the recording player's
        // video, not the hotspot's 54 by 44.
        EXPECT_EQ(videoContainer(1)->geometry(), QRect(122, 92, 160, 120));
        EXPECT_FALSE(videoContainer(1)->isHidden());
        EXPECT_FALSE(videoContainer(1)->isEnabled());
        // MediaLink tells the looks apart: the pair's number for a GIF, -1 for a looping video, 0
        // for neither.
        EXPECT_EQ(area->MediaLink, -1);
        EXPECT_TRUE(area->pixmap().isNull());
        EXPECT_EQ(players.last()->PlayState(), platform::PlayStatePlaying);
        EXPECT_DOUBLE_EQ(players.last()->Rate(), 1.5);
        EXPECT_EQ(players.last()->PlayCount(), 0);
        EXPECT_FALSE(players.last()->AutoStart());
        EXPECT_TRUE(players.last()->FileName().endsWith("Frames/loop.avi")) << players.last()->FileName().toStdString();
    }
    {
        SCOPED_TRACE("video -> video: set up anew and playing, the container in its place");
        videoContainer(1)->move(130, 100);
        const qsizetype before = players.size();
        changeProperties(1, [](HotspotDialogValues& v) { Video(v, true); });
        ASSERT_EQ(players.size(), before + 1);
        ASSERT_NE(videoContainer(1), nullptr);
        // Stretched, the video takes the hotspot's size less 2 pixels on each side: 54 by 44
        // becomes 50 by 40. The corner is where the container was moved to.
        EXPECT_EQ(videoContainer(1)->geometry(), QRect(130, 100, 50, 40));
        EXPECT_EQ(players.last()->PlayState(), platform::PlayStatePlaying);
        EXPECT_EQ(w.GetLoopingVideoControls()[1]->player.get(), players.last());
    }
    {
        SCOPED_TRACE("video -> transparent: video, control and container gone");
        changeProperties(1, [](HotspotDialogValues& v) { v.look = HotspotLook::Transparent; });
        EXPECT_EQ(videoContainer(1), nullptr);
        EXPECT_EQ(w.GetLoopingVideoControls()[1], nullptr);
        EXPECT_EQ(area->MediaLink, 0);
        EXPECT_FALSE(area->isHidden());
    }
    {
        SCOPED_TRACE("video -> GIF: the video does not play on under the GIF");
        changeProperties(1, [](HotspotDialogValues& v) { Video(v, true); });
        ASSERT_NE(videoContainer(1), nullptr);
        changeProperties(1, [](HotspotDialogValues& v) { Picture(v, "small.gif", true); });
        EXPECT_EQ(videoContainer(1), nullptr);
        // The control has to go along with its container, since it is the control that owns the
        // player.
        EXPECT_EQ(w.GetLoopingVideoControls()[1], nullptr);
        EXPECT_EQ(area->MediaLink, 1);
        EXPECT_TRUE(area->isHidden());
    }
    {
        SCOPED_TRACE("GIF -> video: the pair unloaded and the hotspot shown again");
        changeProperties(1, [](HotspotDialogValues& v) { Video(v, true); });
        EXPECT_EQ(gifBox(1), nullptr);
        EXPECT_EQ(area->MediaLink, -1);
        EXPECT_FALSE(area->isHidden());
        ASSERT_NE(videoContainer(1), nullptr);
    }
    {
        SCOPED_TRACE("a stretched video in a hotspot 3 pixels wide");
        changeProperties(2, [](HotspotDialogValues& v) { Video(v, true); });
        ASSERT_NE(videoContainer(2), nullptr);
        // The width would be 3 - 4 = -1 and is held at 1; the height is 30 - 4 = 26.
        EXPECT_EQ(videoContainer(2)->geometry(), QRect(302, 82, 1, 26));
        // Hotspot 1's video plays on.
        ASSERT_NE(w.GetLoopingVideoControls()[1], nullptr);
        EXPECT_EQ(w.GetLoopingVideoControls()[1]->player->PlayState(), platform::PlayStatePlaying);
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().first().text.toStdString();
}

TEST_F(ConnectedDialog, APictureThatCannotLoadIsReportedAndTheFilesAreSavedAllTheSame)
{
    // Starts like a bitmap but holds no image, so the file is found and only the loading fails.
    project->writeFile("Areas/torn.bmp", "BM not a picture");
    colourFrame("Hall", {{HotspotRect(100, 80, 60, 50), ClickRecord(), {}}});
    OpenFrameInEditor("Hall");
    changeProperties(1, [](HotspotDialogValues& v) { Picture(v, "torn.bmp", false); });
    // An ASSERT, because the next check reads the first message and needs the list to have one.
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().first().text.startsWith("Unable to update hotspot appearance.\n\n"))
        << boxes.shown().first().text.toStdString();
    // The failure concerns only the surface: the chosen file name and the old rectangle are
    // stored, and the drawing state is back at 0.
    EXPECT_EQ(stored(1).PictureFile, "torn.bmp");
    EXPECT_EQ(StoredRect(stored(1)), QRect(100, 80, 60, 50));
    EXPECT_EQ(window().DrawingHotspot(), 0);
}

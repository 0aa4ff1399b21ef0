/*
 * Drives the hotspot properties window frmAreaProperties through its own widgets, against a
 * project in a temporary folder, and checks the controls, the message boxes and the files that
 * result. The fixture AreaWindow replaces process-wide settings, message boxes and dialog hooks,
 * and open() builds a window for the hotspot number the fixture holds. Tests click or type, then
 * OK writes records such as 3a.dat and 3b.dat into the Temp folder, where they are read back or
 * loaded into a second window. Loading is a separate step after open(), so a window starts without
 * the stored values. The hooks and services are global and must be put back after each test.
 */
#include "frame_editor/FrameDocument.h"
#include "properties/windows/frmAreaProperties.h"

#include "authoring_tools/windows/SoundRows.h"

#include "../../kit/BoxFit.h"
#include "tests/fixtures_support/windows/WindowPictures.h"
#include "ProjectFixture.h"
#include "TempFolder.h"
#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "properties/HotspotLiveUpdate.h"
#include "properties/windows/AreaPropertiesSeams.h"
#include "shell/MainMenuState.h"
#include "storage/EngineStatus.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include "kit/ClickableLabel.h"
#include "kit/SkinnedTabs.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace properties;

namespace {

// Members are built in declaration order, so the temporary folder exists before the project takes
// its path, and it is destroyed after the project. The recording message box outlives the windows,
// which are local to the test bodies.
class AreaWindow : public ::testing::Test {
protected:
    TempFolder folder;
    TempFolder store;
    ProjectFixture project{folder.path()};
    platform::RecordingMessageBox boxes;
    // Counts calls of the frame picker hook, so a test can tell that the picker opened even when
    // its answer changed nothing.
    int picks = 0;
    // What the frame picker answers next; empty stands for a cancelled picker.
    QString pickAnswer;
    // Assigned again in SetUp, because the Temp path it needs is known once the project is
    // current.
    frame_editor::FrameDocument document;
    int hotspot = 3; // the hotspot the next window is for

    void SetUp() override
    {
        platform::SettingsStore::SetDefaultRootFolder(store.path());
        project.writeGeneral();
        // Must come before ProjectPaths is asked for the Temp folder, here and for the document
        // below, so that both lie in the temporary project.
        project.makeCurrent();
        QDir().mkpath(storage::ProjectPaths().ProjectTempPath);
        platform::SetMessageBoxService(&boxes);
        // Starts from empty hooks; tests that need pickFile or surface set them on their own.
        AreaPropertiesHooks() = {};
        AreaPropertiesHooks().pickFrame = [this](QWidget*, QPoint, const QString&) {
            ++picks;
            return pickAnswer;
        };
        // Hotspot 3 alone has a rectangle, 100 by 50 at (10, 20). Other numbers get nullopt,
        // including the 4 and 5 used for refused saves.
        AreaPropertiesHooks().hotspotRect = [](int n) -> std::optional<QRect> {
            return n == 3 ? std::optional<QRect>(QRect(10, 20, 100, 50)) : std::nullopt;
        };
        document = frame_editor::FrameDocument(storage::ProjectPaths().ProjectTempPath, "Hall");
    }
    // Drops the pointers and lambdas that refer to this fixture or to a test's locals, since the
    // globals holding them live on. The sound picker is reset too, although SetUp doesn't set it,
    // because a test installs its own.
    void TearDown() override
    {
        platform::SetMessageBoxService(nullptr);
        authoring::SetSoundFilePicker(nullptr);
        AreaPropertiesHooks() = {};
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }

    // Mode 0 is the window for the hotspot itself, mode 1 the one for an item dropped on it, named
    // by item. SetType comes before RefreshEnabled so that the enabled states are worked out for
    // the right mode. The caller owns the window, which is not shown yet.
    std::unique_ptr<frmAreaProperties> open(int mode = 0, const QString& item = QString())
    {
        auto window = std::make_unique<frmAreaProperties>(document, hotspot);
        window->SetType(HotspotDialogMode(mode), item);
        window->RefreshEnabled();
        return window;
    }
};

} // namespace

// The transition, Action[11], needs Action[0] (go to a frame) or Action[10] (go back), and those
// two exclude each other. Ticking 10 unticks and disables 0, while 11 keeps its tick. Unticking 10
// enables 0 again without its old tick, so nothing is left to carry a transition and 11 is
// unticked and disabled.
TEST_F(AreaWindow, GoingBackAndGoingOnGateTheTransition)
{
    auto w = open();
    w->Action[11]->setChecked(true);
    w->Action[0]->setChecked(true);
    // setChecked() doesn't raise clicked() as click() does, so the states are refreshed by hand.
    w->RefreshEnabled();
    EXPECT_TRUE(w->Action[11]->isEnabled());
    w->Action[10]->click();
    EXPECT_FALSE(w->Action[0]->isChecked());
    EXPECT_FALSE(w->Action[0]->isEnabled());
    EXPECT_TRUE(w->Action[11]->isChecked());
    w->Action[10]->click();
    EXPECT_TRUE(w->Action[0]->isEnabled());
    EXPECT_FALSE(w->Action[0]->isChecked());
    EXPECT_FALSE(w->Action[11]->isChecked());
    EXPECT_FALSE(w->Action[11]->isEnabled());
    EXPECT_FALSE(w->FrameTransition->isVisibleTo(w.get()));
    EXPECT_EQ(picks, 0); // the hidden window opens no picker
}

TEST_F(AreaWindow, TickingGoToAnotherFrameInTheShownWindowOpensThePicker)
{
    auto w = open();
    w->show();
    pickAnswer = "Cellar";
    w->Action[0]->click();
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(w->ARFrameSelect->text(), "Cellar");
    // The second pick is cancelled: it is counted, but the frame chosen before stays.
    pickAnswer.clear();
    w->ARFrameSelect->click();
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(w->ARFrameSelect->text(), "Cellar");
}

TEST_F(AreaWindow, PictureNameDecidesTheAnimatedGifOption)
{
    auto w = open();
    w->AppearanceOption[1]->click();
    const struct {
        const char* file;
        bool enabled;
        bool ticked;
    } cases[] = {{"door.GIF", true, true}, {"door.bmp", false, false}, {"a.g", false, false}, {"bird.gif", true, true}};
    // The order matters at the end: bird.gif leaves the window with a ticked GIF, which the checks
    // after the loop rely on.
    for (const auto& c : cases) {
        AreaPropertiesHooks().pickFile = [&c](int, const QString&) { return QString(c.file); };
        // Ticked afresh in each round, so an unticked result comes from the picked name and not
        // from the round before.
        w->IsAnimatedGifOption->setChecked(true);
        w->PickPicture();
        EXPECT_EQ(w->IsAnimatedGifOption->isEnabled(), c.enabled) << c.file;
        // The name a.g is the exception: its option is disabled, yet the tick set above is
        // expected to survive.
        EXPECT_EQ(w->IsAnimatedGifOption->isChecked(), c.ticked || std::string(c.file) == "a.g") << c.file;
    }
    // A ticked GIF is never stretched and shows its speed; "Transparent" gives the stretch back.
    EXPECT_FALSE(w->StretchOption->isEnabled());
    EXPECT_TRUE(w->FrameSpeed->isVisibleTo(w.get()));
    w->AppearanceOption[0]->click();
    EXPECT_TRUE(w->StretchOption->isEnabled());
    EXPECT_TRUE(w->IsAnimatedGifOption->isChecked());
}

TEST_F(AreaWindow, VideoPlacementsShowTheirFieldsAndHotspotCoordinatesFillThem)
{
    auto w = open();
    w->Action[5]->click();
    // Rows are the three placements, columns the position and size frames: the first placement
    // shows neither, the second the position alone, the third both.
    const bool shown[3][2] = {{false, false}, {true, false}, {true, true}};
    for (int i = 0; i < 3; ++i) {
        w->OptionVideo[static_cast<size_t>(i)]->click();
        // Visibility is asked relative to FrameVideo, so the answer holds although the window
        // itself is not shown.
        EXPECT_EQ(w->FrameVideoPosition->isVisibleTo(w->FrameVideo), shown[i][0]) << i;
        EXPECT_EQ(w->frameVideoSize->isVisibleTo(w->FrameVideo), shown[i][1]) << i;
    }
    // Fills the fields with the hotspot's rectangle drawn in by 2 on each side: from (10, 20, 100,
    // 50) come left 10 + 2 = 12, top 20 + 2 = 22, width 100 - 4 = 96 and height 50 - 4 = 46.
    w->ARButton3->click();
    EXPECT_EQ(w->txtVideo[0]->text(), "12");
    EXPECT_EQ(w->txtVideo[1]->text(), "22");
    EXPECT_EQ(w->txtVideo[2]->text(), "96");
    EXPECT_EQ(w->txtVideo[3]->text(), "46");
}

// One message editor serves both arrangements. Alone it sits in FrameMessage; with the video
// ticked it moves beside the video frame and becomes narrower, and it moves back when the video is
// unticked. The typed text has to survive the move.
TEST_F(AreaWindow, AMessageWithAVideoSitsRightOfTheVideoFrame)
{
    auto w = open();
    w->show();
    // Brings the video's tab to the front, because the geometry of widgets on a tab that was not
    // shown yet can't be relied on.
    for (int page = 0; page < w->SSTab1->count(); ++page)
        if (w->SSTab1->widget(page)->isAncestorOf(w->FrameVideo))
            w->SSTab1->setCurrentIndex(page);
    w->TextMessage->setPlainText("Hello");
    // Activates the layouts and handles queued events, so that the positions read next reflect the
    // latest click and not a layout pass still pending.
    const auto settle = [&] {
        for (QWidget* widget : w->findChildren<QWidget*>())
            if (widget->layout())
                widget->layout()->activate();
        QApplication::processEvents();
    };
    w->Action[1]->click();
    settle();
    EXPECT_EQ(w->TextMessage->parentWidget(), w->FrameMessage) << "a message alone";
    const int aloneWidth = w->TextMessage->width();

    w->Action[5]->click();
    settle();
    const QWidget* page = w->FrameVideo->parentWidget();
    // Both rectangles are mapped to the same page, since coordinates relative to different parents
    // can't be compared.
    const QRect video(w->FrameVideo->mapTo(page, QPoint()), w->FrameVideo->size());
    const QRect message(w->TextMessage->mapTo(page, QPoint()), w->TextMessage->size());
    EXPECT_TRUE(w->TextMessage->isVisibleTo(w.get()));
    EXPECT_GE(message.left(), video.right());
    EXPECT_TRUE(message.top() >= video.top() && message.top() < video.bottom()) << "on the video's row";
    EXPECT_LT(message.width(), aloneWidth);
    EXPECT_EQ(w->TextMessage->toPlainText(), "Hello");

    w->Action[5]->click();
    settle();
    EXPECT_EQ(w->TextMessage->parentWidget(), w->FrameMessage) << "back below its options";
    EXPECT_TRUE(w->TextMessage->isVisibleTo(w.get()));
    // The message is unticked and the video ticked again, which leaves the video alone, so the
    // editor must disappear.
    w->Action[1]->click();
    w->Action[5]->click();
    settle();
    EXPECT_FALSE(w->TextMessage->isVisibleTo(w.get())) << "a video alone";
}

TEST_F(AreaWindow, ModesCaptionTheWindow)
{
    // The temporary window lives until the end of the full expression, long enough for its label
    // to be read.
    EXPECT_EQ(open(0)->lblFormCaption->text(), "(Hotspot Number 3)");
    auto drop = open(1, "Key");
    EXPECT_EQ(drop->lblFormCaption->text(), "Key on hotspot#3");
    EXPECT_FALSE(drop->fmeAppearance->isVisibleTo(drop.get()));
    EXPECT_EQ(drop->Action[3]->text(), "Remove the dragged item from the inventory.");
    EXPECT_EQ(drop->SSTab1->count(), 7);
}

TEST_F(AreaWindow, EscCancelAndCloseAnswerCancelAndWriteNothing)
{
    // The three ways out must end alike. The link's clicked() is called directly, so no mouse
    // position is involved.
    const std::function<void(frmAreaProperties&)> ways[] = {
        [](frmAreaProperties& w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](frmAreaProperties& w) { w.lblStatusBarLink[1]->clicked(); },
        [](frmAreaProperties& w) { w.close(); },
    };
    for (const auto& way : ways) {
        auto w = open();
        // Leaves a change waiting to be saved, so the absence of 3b.dat below shows that
        // cancelling dropped it.
        w->Action[1]->click();
        w->TextMessage->setPlainText("x");
        w->show();
        // A fresh QDialog has result 0, which equals Rejected. Without the -1 the check below
        // would pass even if nothing had answered.
        w->setResult(-1); // not answered yet
        way(*w);
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_FALSE(QFile::exists(storage::ProjectPaths().ProjectTempPath + "3b.dat"));

    // A hotspot just drawn: the caller is told it was cancelled and removes it.
    QTimer::singleShot(0, [] {
        // Runs from the event loop while ShowForHotspot waits for an answer, so the timer has to
        // be queued before that call. The window is looked up among the top-level widgets because
        // the caller gets no pointer to it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<frmAreaProperties*>(top); w && w->isVisible())
                w->ClickCancel();
    });
    EXPECT_FALSE(frmAreaProperties::ShowForHotspot(nullptr, document, 3, true));
}

TEST_F(AreaWindow, OkWritesFilesAndRemembersDurationsForTheNextWindow)
{
    auto w = open();
    w->txtFadeDuration->setText("1.5");
    // Action[11] is off here, so this duration is not remembered: after OK the fade setting holds
    // 1.5 while the transition setting is still empty.
    w->txtTransitionDuration->setText("2.5");
    w->ClickOK();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(storage::ProjectPaths().ProjectTempPath + "3a.dat"));
    EXPECT_EQ(storage::ReadProjectSetting(storage::ProjectSectionKey::DefaultFadeDurationHotspot), "1.5");
    EXPECT_TRUE(storage::ReadProjectSetting(storage::ProjectSectionKey::DefaultTransitionDurationHotspot).isEmpty());

    hotspot = 3;
    auto next = open();
    EXPECT_EQ(next->txtFadeDuration->text(), "1.5");
    // Going back comes first because it enables the transition box; click() on a disabled box does
    // nothing.
    next->Action[10]->click();
    next->Action[11]->click();
    next->txtTransitionDuration->setText("3");
    next->ClickOK();
    EXPECT_EQ(storage::ReadProjectSetting(storage::ProjectSectionKey::DefaultTransitionDurationHotspot), "3");

    // A failing check writes neither files nor durations and keeps the window open.
    hotspot = 4;
    auto failing = open();
    // A fade duration of 0 is refused. The window turns to the tab with index 2 and stays
    // unanswered, and the remembered value is still the 1.5 from the first window.
    failing->txtFadeDuration->setText("0");
    failing->setResult(-1); // not answered yet
    failing->ClickOK();
    EXPECT_EQ(failing->result(), -1);
    EXPECT_EQ(failing->SSTab1->currentIndex(), 2);
    EXPECT_FALSE(QFile::exists(storage::ProjectPaths().ProjectTempPath + "4b.dat"));
    EXPECT_EQ(storage::ReadProjectSetting(storage::ProjectSectionKey::DefaultFadeDurationHotspot), "1.5");
}

TEST_F(AreaWindow, OkOnAHotspotJustDrawnAddsItWithItsCountOrRefusesANumberThatIsNotTheNext)
{
    // The frame counts two hotspots: the one just drawn is number 3.
    platform::MessageRequests problems;
    // Starts from a stored count of 2, so that OK on number 3 must raise both the document's count
    // and the stored one to 3. The ASSERT below stops the test if the start is wrong, as the later
    // counts would mean nothing.
    storage::SaveWorkingHotspotsCount("Hall", 2, problems);
    ASSERT_EQ(document.ReadHotspotCount(problems), 2);
    const QString temp = storage::ProjectPaths().ProjectTempPath;
    auto w = open();
    // Marks the hotspot as just drawn, which makes OK check that its number is the next one and
    // add it to the frame's count.
    w->NewHotspot();
    w->ClickOK();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // The width is stored at 15 units to the pixel: the hook's 100 pixels become 100 * 15 = 1500.
    EXPECT_EQ(storage::LoadHotspotAppearanceFile(temp + "3a.dat").Width, 1500);
    EXPECT_TRUE(QFile::exists(temp + "3b.dat"));
    EXPECT_EQ(document.HotspotCount(), 3);
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), 3);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A hotspot drawn as number 5 would leave 4 to no one: its box, no files, the window stays.
    hotspot = 5;
    auto skipping = open();
    skipping->NewHotspot();
    skipping->setResult(-1); // not answered yet
    // The count is 3 by now, so the next number is 3 + 1 = 4 and 5 is refused.
    skipping->ClickOK();
    EXPECT_EQ(skipping->result(), -1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Unable to save hotspot properties.")) << qPrintable(boxes.shown()[0].text);
    EXPECT_TRUE(boxes.shown()[0].text.contains("the frame's next hotspot is number 4")) << qPrintable(boxes.shown()[0].text);
    EXPECT_FALSE(QFile::exists(temp + "5a.dat"));
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), 3);
}

// Saves a message, a transition and a sound action, then loads them into a second window and saves
// again. Equal bytes mean that loading and writing undo each other for these settings, with
// nothing reordered, reformatted or replaced by a default.
TEST_F(AreaWindow, ReopeningAndOkLeavesTheFilesByteForByte)
{
    auto w = open();
    w->Action[1]->click();
    w->TextMessage->setPlainText("It is locked.");
    w->Action[10]->click();
    w->Action[11]->click();
    // Index 2 is "Stop Sound", which needs no file, so this test sets no sound picker.
    w->AudioRows[0].ComboAudio->setCurrentIndex(2);
    w->ClickOK();
    const QString temp = storage::ProjectPaths().ProjectTempPath;
    QFile a(temp + "3a.dat"), b(temp + "3b.dat");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray aBytes = a.readAll(), bBytes = b.readAll();
    // Closed so that the same QFile objects can be opened again below and read the new files from
    // the start.
    a.close(), b.close();

    hotspot = 3;
    auto again = open();
    again->LoadAreaProperties();
    // Loading changes which actions are ticked, so the enabled states are worked out once more.
    again->RefreshEnabled();
    EXPECT_EQ(again->TextMessage->toPlainText(), "It is locked.");
    again->ClickOK();
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), aBytes);
    EXPECT_EQ(b.readAll(), bBytes);
}

// The author goes through a row's list with the keyboard; the sound picker answers in place of
// the resource window.
TEST_F(AreaWindow, ASoundRowFollowsThePickedFileAndTheWayBackFromACancelledPicker)
{
    // File names are taken from the front, one for each pick; once the list is empty the picker
    // answers an empty string, as if cancelled.
    QStringList answers{"rain.wav"};
    int soundPicks = 0;
    authoring::SetSoundFilePicker([&](int category, const QString& sDefault) {
        ++soundPicks;
        EXPECT_EQ(category, 5);
        EXPECT_TRUE(sDefault.isEmpty());
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    auto w = open();
    w->show();
    const SoundRowControls& first = w->AudioRows[0];
    // The keys are meant for a combo box the user can see, so its tab is brought to the front
    // first.
    for (int page = 0; page < w->SSTab1->count(); ++page)
        if (w->SSTab1->widget(page)->isAncestorOf(first.ComboAudio))
            kit::SelectTabByNumber(w.get(), page);
    ASSERT_TRUE(first.ComboAudio->isVisible());
    // isHidden() tells whether a widget itself was hidden, not whether it is on screen, so this
    // also works for the second window below, which is loaded but not shown. The order is volume,
    // fade, loop.
    const auto shown = [](const SoundRowControls& row) {
        return std::array<bool, 3>{!row.AudioVolume->isHidden(), !row.chkAudioFade->isHidden(), !row.chkAudioLoop->isHidden()};
    };
    const auto labelShown = [&w] { return !w->findChild<QLabel*>("lblLoop")->isHidden(); };

    QTest::keyClick(first.ComboAudio, Qt::Key_Down); // "Play Sound...": a file is picked
    EXPECT_EQ(soundPicks, 1);
    EXPECT_EQ(first.ComboAudio->currentText(), "Play rain.wav");
    EXPECT_EQ(shown(first), (std::array<bool, 3>{true, true, true}));
    EXPECT_TRUE(labelShown());

    const SoundRowControls& second = w->AudioRows[1];
    // End jumps to the last entry and Up steps back to "Stop Sound", so the row changes without
    // passing "Play Sound..." and no picker opens. A stop offers a fade but neither volume nor
    // loop.
    QTest::keyClick(second.ComboAudio, Qt::Key_End); // "Change Volume"
    QTest::keyClick(second.ComboAudio, Qt::Key_Up);  // "Stop Sound"
    EXPECT_EQ(shown(second), (std::array<bool, 3>{false, true, false}));
    // The answers have run out, so the row falls back to "[No Action]" and not to the "Stop Sound"
    // it held just before.
    QTest::keyClick(second.ComboAudio, Qt::Key_Up); // "Play Sound...", cancelled
    EXPECT_EQ(soundPicks, 2);
    EXPECT_EQ(second.ComboAudio->currentText(), "[No Action]");
    EXPECT_EQ(shown(second), (std::array<bool, 3>{false, false, false}));

    // Back to "[No Action]" on the first row too: the column labels go.
    QTest::keyClick(first.ComboAudio, Qt::Key_Home);
    EXPECT_EQ(shown(first), (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(labelShown());

    // The row's file is stored, comes back without the picker and is written back unchanged.
    answers = {"bell.wav"};
    QTest::keyClick(first.ComboAudio, Qt::Key_Down);
    ASSERT_EQ(first.ComboAudio->currentText(), "Play bell.wav");
    w->ClickOK();
    const QByteArray bBytes = project.readFile("Temp/3b.dat");
    ASSERT_TRUE(bBytes.contains("bell.wav")) << bBytes.constData();
    auto again = open();
    again->LoadAreaProperties();
    EXPECT_EQ(again->AudioRows[0].ComboAudio->currentText(), "Play bell.wav");
    EXPECT_EQ(shown(again->AudioRows[0]), (std::array<bool, 3>{true, true, true}));
    again->ClickOK();
    EXPECT_EQ(project.readFile("Temp/3b.dat"), bBytes);
    // The three picks are rain.wav, the cancelled one and bell.wav; loading and saving in the
    // second window added none.
    EXPECT_EQ(soundPicks, 3);
}

namespace {

// A frame editor surface whose pictures can't be loaded.
class UnreadableSurface : public HotspotSurface {
public:
    // The same rectangle as the hotspotRect hook gives for hotspot 3.
    QRect HotspotRect(int) const override { return {10, 20, 100, 50}; }
    void SetHotspotRect(int, const QRect&) override {}
    int Link(int) const override { return 0; }
    void SetLink(int, int) override {}
    void SetHotspotVisible(int, bool) override {}
    void ClearHotspotPicture(int) override {}
    // The one call here that fails: an update that sets a picture breaks off before it reaches the
    // refresh calls below.
    void SetHotspotPicture(int, const QString& path, bool) override { throw platform::Error("cannot read " + path); }
    int AniGifNewWithIndex(int, const QString&, int, int, int) override { return 0; }
    void AniGifUpdate(int, const QString&, int) override {}
    QRect AniGifBoxRect(int) const override { return {}; }
    void CreateLoopingVideo(int, QPoint) override {}
    void RemoveLoopingVideo(int) override {}
    void SetUpLoopingVideo(int, const LoopingVideoSetup&) override {}
    void RefreshZOrders() override { ++refreshed; }
    void UpdateAreaToolTip(int) override { ++refreshed; }
    // Shared by RefreshZOrders and UpdateAreaToolTip, so 0 means that neither ran.
    int refreshed = 0;
};

} // namespace

TEST_F(AreaWindow, UpdateFailureIsShownAndTheFilesAreStillSaved)
{
    UnreadableSurface surface;
    // The hook hands out a pointer to a local. The surface is declared before the window and so
    // outlives it, and TearDown clears the hook before the next test.
    AreaPropertiesHooks().surface = [&surface]() -> HotspotSurface* { return &surface; };
    project.writeFile("Areas/torn.bmp", "not a picture");
    auto w = open();
    w->AppearanceOption[1]->click();
    AreaPropertiesHooks().pickFile = [](int, const QString&) { return QString("torn.bmp"); };
    w->PickPicture();
    w->ClickOK();
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().last().text.startsWith("Unable to update hotspot appearance."));
    EXPECT_EQ(surface.refreshed, 0);
    // A picture the editor can't show costs a message box but not the settings: the record is on
    // disk and the dialog is accepted.
    EXPECT_TRUE(QFile::exists(storage::ProjectPaths().ProjectTempPath + "3a.dat"));
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(AreaWindow, FailedSaveKeepsTheWindowOpenWithItsMessage)
{
    // Temp is a file, so nothing can be written in it.
    const QString temp = storage::ProjectPaths().ProjectTempPath;
    // SetUp created Temp as a folder, which has to go before a file can take its name.
    QDir(temp).removeRecursively();
    // The path ends with a separator; chopping one character leaves the name of the entry itself.
    QFile blocker(temp.chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto w = open();
    w->setResult(-1); // not answered yet
    w->ClickOK();
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().last().text.startsWith("Unable to save hotspot properties."));
    EXPECT_EQ(boxes.shown().last().title, "Error Saving Hotspot Properties");
    EXPECT_EQ(w->result(), -1);
}

TEST_F(AreaWindow, HandheldProjectsLoseWhatTheirPlayerLacks)
{
    // Set before open(), so that the window's refresh already sees it.
    storage::ProjectSettings().TargetPlatform = 1;
    auto w = open();
    EXPECT_FALSE(w->Action[11]->isVisibleTo(w.get()));
    EXPECT_FALSE(w->Action[4]->isEnabled());
    EXPECT_FALSE(w->OptionPopupWindow[0]->isEnabled());
    EXPECT_FALSE(w->AppearanceOption[2]->isVisibleTo(w.get()));
    EXPECT_FALSE(w->lblAnigifNote->isHidden());
    EXPECT_FALSE(w->chkRestartAnimation->isHidden());
    // The setting is shared state, so this undoes the change and also lets a second window show
    // the controls for the value 0.
    storage::ProjectSettings().TargetPlatform = 0;
    auto windows = open();
    EXPECT_TRUE(windows->Action[4]->isEnabled());
    EXPECT_TRUE(windows->chkRestartAnimation->isHidden());
}

// QPlainTextEdit gives its text back with bare line feeds. Writing that text straight into the
// record would turn each CR LF into LF although the user changed nothing, so OK must keep the
// stored line ends of an untouched text.
TEST_F(AreaWindow, OkWithoutAChangeKeepsTheMultiLineMessageAndScriptWithTheirCrLfByteForByte)
{
    storage::HotspotAction action;
    action.ShowMessage = 1;
    action.MessageText = "The door is locked.\r\nFind the key.";
    action.RunScript = true;
    action.Script = "If Score = 5 Then\r\n  Action.GoToFrame |Start|, 0, 0\r\nEnd If";
    action.groupsRead = 13;
    const QString temp = storage::ProjectPaths().ProjectTempPath;
    storage::SaveHotspotAppearanceFile(temp + "3a.dat", storage::HotspotAppearance{});
    storage::SaveHotspotActionFile(temp + "3b.dat", action);
    // The dialog writes its own appearance record once; from then on OK leaves both files alone.
    auto first = open();
    first->LoadAreaProperties();
    first->ClickOK();
    const QByteArray aBytes = project.readFile("Temp/3a.dat");
    const QByteArray bBytes = project.readFile("Temp/3b.dat");
    // Looks for the CR LF in the bytes themselves, since two files that had both lost it would
    // still compare equal.
    EXPECT_TRUE(bBytes.contains("\"The door is locked.\r\nFind the key.\"")) << bBytes.constData();
    EXPECT_TRUE(bBytes.contains("If Score = 5 Then\r\n  Action.GoToFrame |Start|, 0, 0\r\nEnd If")) << bBytes.constData();

    hotspot = 3;
    auto again = open();
    again->LoadAreaProperties();
    EXPECT_EQ(again->TextMessage->toPlainText(), "The door is locked.\nFind the key.");
    again->ClickOK();
    EXPECT_EQ(project.readFile("Temp/3a.dat"), aBytes);
    EXPECT_EQ(project.readFile("Temp/3b.dat"), bBytes);
}

TEST_F(AreaWindow, ReplacingAnUnreadableRecordNamesTheLostSettingsAndKeepsTheFramesPackAside)
{
    // A click record cut inside its first group: the message, the script and the rest are lost.
    const QString temp = storage::ProjectPaths().ProjectTempPath;
    storage::SaveHotspotAppearanceFile(temp + "3a.dat", storage::HotspotAppearance{});
    project.writeFile("Temp/3b.dat", "0\r\n\"\"\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n1\r\n");
    // Packs the same cut bytes under the key 3. The pack must later turn up unchanged as
    // Hall.fm3.damaged.
    const QByteArray pack = storage::PackRecordBytes("3", "0\r\n\"\"\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n1\r\n");
    project.writeFile("FramesData/Hall.fm3", pack);
    // Names the frame whose pack is to be kept. This is global state, so the test clears it at its
    // end.
    shell::MainMenu().CurrentFrameName = "Hall";

    auto w = open();
    w->LoadAreaProperties();
    // Drops whatever loading showed, so that the count of 1 below covers the question from OK
    // alone.
    boxes.clear();
    boxes.queueAnswer(platform::AnswerNo);
    w->ClickOK();
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString question = boxes.shown()[0].text;
    // The problems are joined and compared with an empty string, so that a failure prints them.
    EXPECT_EQ(kit_test::PlainBoxProblems(boxes.shown()[0], "hotspot-damaged-question").join('\n').toStdString(), "");
    EXPECT_TRUE(question.startsWith("Some of this hotspot's settings could not be read")) << qPrintable(question);
    EXPECT_TRUE(question.contains("3b.dat")) << qPrintable(question);
    for (const char* lost : {"the message", "the lists of variables", "the script", "the item to pick up"})
        EXPECT_TRUE(question.contains(lost)) << lost;
    EXPECT_TRUE(question.contains(".damaged"));
    // No: nothing written, nothing kept.
    EXPECT_EQ(project.readFile("Temp/3b.dat"), QByteArray("0\r\n\"\"\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n1\r\n"));
    EXPECT_FALSE(QFile::exists(project.file("FramesData/Hall.fm3.damaged")));

    boxes.queueAnswer(platform::AnswerYes);
    // The window can still be used after No, so OK asks again. With Yes the old pack is kept aside
    // and the new 3b.dat loads without an error.
    w->ClickOK();
    EXPECT_EQ(project.readFile("FramesData/Hall.fm3.damaged"), pack);
    EXPECT_NO_THROW(storage::LoadHotspotActionFile(temp + "3b.dat"));
    shell::MainMenu().CurrentFrameName.clear();
}

TEST_F(AreaWindow, ReplacingAnUnreadableItemDropRecordAsksNamingTheFileAndKeepsTheItemDropPackAside)
{
    // The record of the key dropped on hotspot 3, cut inside its first group.
    const QByteArray cut("0\r\n\"Door\"\r\n#FALSE#\r\n#TRUE#\r\n");
    const QString temp = storage::ProjectPaths().ProjectTempPath;
    project.writeFile("Temp/3_Key.drg", cut);
    // An item drop's file name joins the hotspot and the item, 3_Key.drg, and its key in the pack
    // is that name in quotation marks, where a click record has the bare number.
    const QByteArray pack = storage::PackRecordBytes("\"3_Key.drg\"", cut);
    project.writeFile("FramesData/Hall.fm0", pack);
    shell::MainMenu().CurrentFrameName = "Hall";

    auto w = open(1, "Key");
    boxes.clear();
    // Item drops are loaded through this call, not through LoadAreaProperties.
    w->LoadObjectOnArea();
    ASSERT_EQ(boxes.shown().size(), 1); // the load says it could not read the record
    EXPECT_TRUE(boxes.shown()[0].text.contains("3_Key.drg")) << qPrintable(boxes.shown()[0].text);
    boxes.clear();
    boxes.queueAnswer(platform::AnswerNo);
    w->ClickOK();
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString question = boxes.shown()[0].text;
    EXPECT_EQ(kit_test::PlainBoxProblems(boxes.shown()[0], "item-drop-damaged-question").join('\n').toStdString(), "");
    EXPECT_TRUE(question.startsWith("Some of this hotspot's settings could not be read")) << qPrintable(question);
    EXPECT_TRUE(question.contains(temp + "3_Key.drg")) << qPrintable(question);
    for (const char* lost : {"removing the dropped item", "the script", "the item to pick up"})
        EXPECT_TRUE(question.contains(lost)) << lost;
    EXPECT_TRUE(question.contains(".damaged"));
    // No: the record and the pack stay as they are, and no copy is made.
    EXPECT_EQ(project.readFile("Temp/3_Key.drg"), cut);
    EXPECT_FALSE(QFile::exists(project.file("FramesData/Hall.fm0.damaged")));

    boxes.queueAnswer(platform::AnswerYes);
    w->ClickOK();
    EXPECT_EQ(project.readFile("FramesData/Hall.fm0.damaged"), pack);
    // Reads the replacement from disk into fresh values, to show that the record is whole again.
    HotspotDialogValues reread = HotspotDialogValues::Initial(640, 480);
    EXPECT_FALSE(LoadItemDropFile(temp, "3", "Key", reread).failed);
    shell::MainMenu().CurrentFrameName.clear();
}

TEST_F(AreaWindow, EveryPageShowsItsTextsUnclipped)
{
    // Both modes are walked, because their captions, texts and hidden parts differ.
    for (const int mode : {0, 1}) {
        auto w = open(mode, mode == 1 ? "Key" : QString());
        w->show();
        for (int page = 0; page < w->SSTab1->count(); ++page) {
            kit::SelectTabByNumber(w.get(), page);
            const QString name = QString("hotspot-properties-mode%1-page%2").arg(mode).arg(page);
            EXPECT_EQ(kit_test::WindowProblems(w.get(), name).join('\n').toStdString(), "");
        }
    }
}

// Uses the same picture names as the test above, such as hotspot-properties-mode1-page0. An
// intended change of layout or wording makes this test fail until the pictures are recorded again.
TEST_F(AreaWindow, EveryPageLooksAsRecorded)
{
    for (const int mode : {0, 1}) {
        auto w = open(mode, mode == 1 ? "Key" : QString());
        for (int page = 0; page < w->SSTab1->count(); ++page) {
            kit::SelectTabByNumber(w.get(), page);
            window_pictures::ExpectRecordedPicture(w.get(), QString("hotspot-properties-mode%1-page%2").arg(mode).arg(page));
        }
    }
}

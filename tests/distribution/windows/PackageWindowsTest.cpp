/*
 * Runs the project compiler window and the player window through real package builds and plays,
 * and checks their captions, outcomes, message boxes and the files they leave. ShowAndCompile and
 * ShowAndRun block until their job ends and return its outcome, so each test queues its answers,
 * or connects the click that aborts, before the call. The player tests first build a package with
 * the job alone, then unpack it through the window. The compiled project and the running mode are
 * shared by the whole process and are reset after each test.
 */
#include "../PackageFixture.h"
#include "tests/fixtures_support/windows/WindowPictures.h"

#include "distribution/CompiledProject.h"
#include "distribution/windows/frmProjectCompiler.h"
#include "distribution/windows/frmRunCompiledProject.h"
#include "platform/SkinnedMessageBox.h"
#include "storage/RunningMode.h"
#include "storage/ShellOpen.h"

#include "kit/CheckBoxControl2.h"
#include "kit/ClickableLabel.h"
#include "kit/ProgressCircle.h"
#include "kit/VHSkinControl.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace distribution;
using namespace distribution_test;

namespace {

class PackageWindowsTest : public PackageFixture {
protected:
    // The two resets come before the base class's teardown, so they run while the fixture is still
    // set up.
    void TearDown() override
    {
        ResetCompiledProject();
        storage::ResetRunningMode();
        PackageFixture::TearDown();
    }
    // The External folder's warning; answered "Continue" unless a test queues otherwise.
    platform::ScopedRecordingSkinnedMessageBox skinned;
};

// Takes the place of the real title screen and records the folder it is handed, so a test can see
// whether the play got that far and where the package was unpacked.
class RecordingTitleScreen : public TitleScreenStarter {
public:
    void StartTitleScreen(const QString& projectPath) override { started << projectPath; }
    QStringList started;
};

} // namespace

TEST_F(PackageWindowsTest, TheCompilerWindowShowsTheElevenRowsTicked)
{
    // Records the folders the build would open, so no file manager starts on the machine.
    storage::RecordingShellOpener shell;
    messages.queueAnswer(platform::AnswerYes);
    frmProjectCompiler window;
    EXPECT_EQ(window.windowTitle(), "Project Compiler");
    EXPECT_EQ(window.lblInfo->text(), "Please wait while performing the following operations:");
    EXPECT_EQ(window.VHSkinControl1->Title(), "Project Compiler");
    EXPECT_EQ(window.VHSkinControl1->Buttons(), "Abort");
    EXPECT_FALSE(window.VHSkinControl1->ButtonMinimize());
    EXPECT_EQ(window.CheckBoxControl[0]->Caption(), "Initializing...");
    EXPECT_FALSE(window.CheckBoxControl[5]->Enabled());
    EXPECT_EQ(window.TimerCompile->interval(), 1500);
    // The real interval has been checked above; zero spares the test the wait of one and a half
    // seconds.
    window.TimerCompile->setInterval(0);
    EXPECT_EQ(window.ShowAndCompile(Input()), PackageBuildJob::Outcome::Completed);
    EXPECT_FALSE(window.isVisible());
    // The first row is used twice: it opens as "Initializing..." and ends with the caption of the
    // final clean-up.
    EXPECT_EQ(window.CheckBoxControl[0]->Caption(), "Removing temporary folder...done");
    EXPECT_EQ(window.CheckBoxControl[7]->Caption(), "Building archive...(100%) done");
    for (kit::CheckBoxControl2* row : window.CheckBoxControl) {
        EXPECT_TRUE(row->Checked()) << row->Caption().toStdString();
        // Every caption fits inside the white frame.
        EXPECT_LE(row->x() + row->lblCaption->x() + row->lblCaption->sizeHint().width(), window.WhiteFrame->width());
    }
    EXPECT_TRUE(QFileInfo::exists(package));
    // One folder was opened, the desktop. The URL ends in a slash, which the comparison needs.
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened.first(), QUrl::fromLocalFile(temp.filePath("Desktop") + "/"));
}

TEST_F(PackageWindowsTest, TheAbortButtonStopsTheBuild)
{
    frmProjectCompiler window;
    window.TimerCompile->setInterval(0);
    // The signal comes from inside the running build, so the click always lands at row 4, however
    // fast the machine is.
    QObject::connect(&window, &frmProjectCompiler::rowUpdated, [&](int row) {
        if (row == 4)
            QTest::mouseClick(window.VHSkinControl1->RowButton("Abort"), Qt::LeftButton);
    });
    EXPECT_EQ(window.ShowAndCompile(Input()), PackageBuildJob::Outcome::Aborted);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text, "Compilation aborted.");
    EXPECT_FALSE(QFileInfo::exists(package));
    // The row at which the build was stopped stays unticked.
    EXPECT_FALSE(window.CheckBoxControl[4]->Checked());
}

// The build's window shows the warning of the External folder's files as the skinned notice
// below the main title; Cancel there closes the window with nothing built.
TEST_F(PackageWindowsTest, TheCompilerWindowAsksAboutTheExternalFilesAndCancelBuildsNothing)
{
    frmProjectCompiler window;
    window.TimerCompile->setInterval(0);
    // Queued ahead of the call, this overrides the recorder's usual "Continue".
    skinned.queueAnswer(QStringLiteral("Cancel"));
    EXPECT_EQ(window.ShowAndCompile(Input()), PackageBuildJob::Outcome::Aborted);
    ASSERT_EQ(skinned.shown().size(), 1);
    const platform::SkinnedMessageRequest& warning = skinned.shown().first();
    EXPECT_EQ(warning.title, "Warning! The External folder is not part of the package.");
    EXPECT_TRUE(platform::SkinnedLineBreaks(warning.text).contains("\nnotes.txt\n"));
    EXPECT_EQ(warning.buttons, (QStringList{"Continue", "Cancel"}));
    EXPECT_EQ(warning.placement, platform::SkinnedPlacement::BelowMainTitle);
    // Unlike the Abort button, Cancel in the warning brings up no "Compilation aborted." box.
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(package));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PackageWindowsTest, ThePlayerWindowUnpacksAndHandsOverToTheTitleScreen)
{
    messages.queueAnswer(platform::AnswerNo);
    ASSERT_EQ(PackageBuildJob(Input()).run(), PackageBuildJob::Outcome::Completed);
    // Drops the boxes of the build, so the later checks see only those of the play.
    messages.clear();
    // Marks the process as running a compiled project; TearDown resets it.
    storage::RunningMode().RunCompiledProjectMode = true;

    RecordingTitleScreen titleScreen;
    frmRunCompiledProject window;
    EXPECT_EQ(window.VHSkinControl1->Title(), "Varnholt");
    EXPECT_EQ(window.VHSkinControl1->Buttons(), "Abort");
    EXPECT_FALSE(window.VHSkinControl1->Resizable());
    EXPECT_FALSE(window.VHSkinControl1->ButtonMinimize());
    EXPECT_EQ(window.minimumSize(), window.maximumSize()); // not resizable
    EXPECT_EQ(window.lblUnpacking->text(), "Unpacking file...");
    EXPECT_EQ(window.TimerRun->interval(), 500);
    window.TimerRun->setInterval(0);
    // The package built above is unpacked under the shared temporary folder; the outcome Playing
    // means that the title screen has taken over.
    EXPECT_EQ(window.ShowAndRun({package, sharedTemp}, titleScreen), PackagePlayJob::Outcome::Playing);
    EXPECT_EQ(window.ProgressCircle1->Value(), 100);
    EXPECT_EQ(window.ProgressCircle1->PrintedText(), " 100%");
    ASSERT_EQ(titleScreen.started.size(), 1);
    // The file name is appended directly, so the recorded path has to end in a slash.
    EXPECT_TRUE(QFileInfo(titleScreen.started.first() + "Config.ini").isFile());
    EXPECT_TRUE(messages.shown().isEmpty());

    int ends = 0;
    // Counts the request to end the program instead of letting it end the test process. The lambda
    // refers to a local variable and is therefore removed right after use.
    SetProgramEnder([&] { ++ends; });
    EndCompiledProject(platform::AskWithBox(), true);
    SetProgramEnder(nullptr);
    EXPECT_EQ(ends, 1);
    // Ending the compiled project also deletes the folder it was unpacked to.
    EXPECT_FALSE(QFileInfo::exists(titleScreen.started.first()));
}

TEST_F(PackageWindowsTest, TheCloseGlyphAbortsThePlay)
{
    messages.queueAnswer(platform::AnswerNo);
    ASSERT_EQ(PackageBuildJob(Input()).run(), PackageBuildJob::Outcome::Completed);
    messages.clear();
    storage::RunningMode().RunCompiledProjectMode = true;

    RecordingTitleScreen titleScreen;
    frmRunCompiledProject window;
    window.TimerRun->setInterval(0);
    bool clicked = false;
    // Runs once the event loop turns inside ShowAndRun. The flag proves that the click was really
    // sent, so an abort from another cause would not pass unnoticed.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(window.VHSkinControl1->ButtonClose1, Qt::LeftButton);
        clicked = true;
    });
    EXPECT_EQ(window.ShowAndRun({package, sharedTemp}, titleScreen), PackagePlayJob::Outcome::Aborted);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(titleScreen.started.isEmpty());
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_EQ(messages.shown().first().text, "Operation aborted.");
}

TEST_F(PackageWindowsTest, TheCompilerAndPlayerWindowsLookAsRecorded)
{
    storage::RecordingShellOpener shell;
    messages.queueAnswer(platform::AnswerNo);
    {
        frmProjectCompiler window;
        window_pictures::ExpectRecordedPicture(&window, "project-compiler-fresh");
        // Hidden again so that ShowAndCompile starts from a window that is not on screen, as in
        // the other tests.
        window.hide();
        window.TimerCompile->setInterval(0);
        ASSERT_EQ(window.ShowAndCompile(Input()), PackageBuildJob::Outcome::Completed);
        // Taken after the build has ended: the window object still holds the final state of its
        // rows.
        window_pictures::ExpectRecordedPicture(&window, "project-compiler-done");
    }
    frmRunCompiledProject window;
    window_pictures::ExpectRecordedPicture(&window, "run-compiled-project-fresh");
}

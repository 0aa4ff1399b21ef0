/*
 * Tests the launcher's splash window by calling its load and timer handlers directly, so no test
 * waits for a timer. Loading either ends at once or starts both timers; the search handler then
 * starts the editor or shows a warning, and the unload handler closes a window that is still open.
 * The fixture supplies a recording starter, a temporary settings store and a recording message
 * box, and the tests read the outcome from these, the window and its Ended signal.
 */
#include "launchers/frmLauncher.h"

#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace launchers;

namespace {

// Accepts whatever start it is given and keeps the call for the test to read. The unnamed
// namespace keeps it apart from the class of the same name in the search tests.
class RecordingStarter : public ProgramStarter {
public:
    bool start(const QString& program, const QStringList& arguments, QString&) override
    {
        started.append(program);
        lastArguments = arguments;
        return true;
    }
    QStringList started;
    QStringList lastArguments;
};

class frmLauncherTest : public ::testing::Test {
protected:
    // Puts one executable program in the folder that addRecord stores and makeWindow passes as the
    // launcher's own, so both launcher kinds can find it.
    void SetUp() override
    {
        QDir(root_.path()).mkpath("editor");
        QFile program(root_.filePath("editor/Varnholt v4.7.1"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    }

    // Not part of SetUp, because a search without a record is the failure that some tests rely on.
    void addRecord() { store_.SaveSetting("Settings", "VP", "Version 4.7.1", root_.filePath("editor")); }

    std::unique_ptr<frmLauncher> makeWindow(LauncherKind kind, const QStringList& arguments)
    {
        return std::make_unique<frmLauncher>(kind, arguments, root_.filePath("editor"), store_, starter_);
    }

    QTemporaryDir root_;
    platform::SettingsStore store_{root_.filePath("config")};
    RecordingStarter starter_;
    platform::ScopedRecordingMessageBox messages_;
};

TEST_F(frmLauncherTest, PlayerWithoutArgumentsEndsAtOnce)
{
    // With a usable record in place, the missing arguments are what keeps the player from starting
    // the editor.
    addRecord();
    auto window = makeWindow(LauncherKind::Player, {});
    QSignalSpy ended(window.get(), &frmLauncher::Ended);
    EXPECT_FALSE(window->Form_Load());
    EXPECT_TRUE(window->isUnloaded());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(window->TimerSearch.isActive());
    EXPECT_EQ(window->dropShadow.handler(), nullptr);
    EXPECT_TRUE(starter_.started.isEmpty());
    EXPECT_TRUE(messages_.shown().isEmpty());
}

TEST_F(frmLauncherTest, LoadCentresTheSplashGivesItAShadowAndStartsBothTimers)
{
    auto window = makeWindow(LauncherKind::Editor, {});
    ASSERT_TRUE(window->Form_Load());
    EXPECT_EQ(window->size(), QSize(306, 356));
    EXPECT_EQ(window->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    EXPECT_TRUE(window->TimerSearch.isActive());
    // Both timers start on loading, so the search comes after 1.5 seconds and the unload after 9,
    // about 7.5 seconds later.
    EXPECT_EQ(window->TimerSearch.interval(), 1500);
    EXPECT_TRUE(window->TimerUnload.isActive());
    EXPECT_EQ(window->TimerUnload.interval(), 9000);
    ASSERT_NE(window->dropShadow.handler(), nullptr);
    EXPECT_TRUE(window->dropShadow.handler()->neverHideShadows());
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(238, 238, 238));
}

TEST_F(frmLauncherTest, PlayerHidesStartsTheEditorAndUnloadsWhileItsShadowStays)
{
    addRecord();
    auto window = makeWindow(LauncherKind::Player, {"/games/My Game.vh1"});
    QSignalSpy ended(window.get(), &frmLauncher::Ended);
    ASSERT_TRUE(window->Form_Load());
    window->show();
    window->TimerSearch_Timer();
    EXPECT_EQ(starter_.started, QStringList{root_.filePath("editor") + "/Varnholt v4.7.1"});
    EXPECT_EQ(starter_.lastArguments, QStringList{"/games/My Game.vh1"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->isUnloaded());
    EXPECT_EQ(ended.count(), 1);
    // The shadow is a window of its own and must still be visible after the splash has been hidden
    // and unloaded.
    EXPECT_TRUE(window->dropShadow.handler()->shadowWindow()->isVisible());
    EXPECT_TRUE(messages_.shown().isEmpty());
}

TEST_F(frmLauncherTest, EditorLauncherStaysUntilTheUnloadTimer)
{
    addRecord();
    auto window = makeWindow(LauncherKind::Editor, {});
    QSignalSpy ended(window.get(), &frmLauncher::Ended);
    ASSERT_TRUE(window->Form_Load());
    window->show();
    // Unlike the player, the editor launcher keeps its window after a successful start, and Ended
    // comes with the unload handler.
    window->TimerSearch_Timer();
    EXPECT_EQ(starter_.started.size(), 1);
    EXPECT_TRUE(starter_.lastArguments.isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isUnloaded());
    window->TimerUnload_Timer();
    EXPECT_TRUE(window->isUnloaded());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(frmLauncherTest, FailureShowsTheWarningThenUnloads)
{
    for (LauncherKind kind : {LauncherKind::Player, LauncherKind::Editor}) {
        // The recording box is shared by both rounds, and each round expects exactly one message.
        messages_.clear();
        // The argument gets the player past Form_Load, which would otherwise end before the
        // search.
        auto window = makeWindow(kind, {"package.vh1"});
        QSignalSpy ended(window.get(), &frmLauncher::Ended);
        ASSERT_TRUE(window->Form_Load());
        window->show();
        window->TimerSearch_Timer(); // no record at all
        ASSERT_EQ(messages_.shown().size(), 1);
        const platform::MessageRequest& box = messages_.shown().first();
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
        EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
        // A search without a record fails with an empty description, so the text is the general
        // message with nothing added.
        EXPECT_EQ(box.text, FailureMessage(QString()));
        EXPECT_TRUE(window->isUnloaded());
        EXPECT_EQ(ended.count(), 1);
        EXPECT_TRUE(starter_.started.isEmpty());
    }
}

// A box that stays open while the unload timer fires.
class BoxOpenDuringUnload : public platform::MessageBoxService {
public:
    platform::MessageAnswer show(const platform::MessageRequest&) override
    {
        // Runs the unload handler from inside show, while TimerSearch_Timer is still waiting for
        // the answer, and takes both readings before the box closes.
        window->TimerUnload_Timer();
        unloadedWhileOpen = window->isUnloaded();
        endedWhileOpen = ended->count();
        return platform::AnswerOk;
    }
    frmLauncher* window = nullptr;
    QSignalSpy* ended = nullptr;
    bool unloadedWhileOpen = false;
    // No signal count can be -1, so finding 0 here also proves that show was called.
    qsizetype endedWhileOpen = -1;
};

TEST_F(frmLauncherTest, ProgramEndsOnlyOnceTheFailureMessageIsGone)
{
    auto window = makeWindow(LauncherKind::Editor, {});
    QSignalSpy ended(window.get(), &frmLauncher::Ended);
    BoxOpenDuringUnload box;
    box.window = window.get();
    box.ended = &ended;
    // Replaces the recording box for this search and is swapped back below, so that the service
    // does not keep pointing to a local object.
    platform::SetMessageBoxService(&box);
    ASSERT_TRUE(window->Form_Load());
    window->show();
    window->TimerSearch_Timer();
    platform::SetMessageBoxService(&messages_);
    EXPECT_TRUE(box.unloadedWhileOpen);
    // The window may unload while the box is open, but Ended has to wait for the answer and then
    // come once, although two handlers took part in the unloading.
    EXPECT_EQ(box.endedWhileOpen, 0);
    EXPECT_EQ(ended.count(), 1);
}

} // namespace

/*
 * Runs the editor as a child process and works it from outside, with clicks, key presses and waits
 * on the X session. The constructor prepares one environment that the editor and the xdotool
 * helpers share. Control positions come from the listing file the editor writes, so a click goes
 * to where the control stands now instead of to a fixed pixel. `start` has to come before
 * `loadFirstProject`, and each waits for its window before sending input to it.
 */
#include "EditorSession.h"

#include "GameScreen.h"
#include "SampleGameWalkthrough.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace run_e2e {

// `controls_` reads the same path that `VH_WIDGET_LISTING` gives the editor, so the two must
// change together. `x` is kept by reference and must outlive the session.
EditorSession::EditorSession(const XSession& x, const QString& root)
    : x_(x), root_(root), controls_(x, root + "/widget-listing.txt")
{
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("DISPLAY", x.display());
    environment_.insert("HOME", root + "/home");
    environment_.insert("XDG_CONFIG_HOME", root + "/config");
    environment_.insert("QT_QPA_PLATFORM", "xcb");
    const QString runtime = root + "/runtime";
    QDir().mkpath(runtime);
    // The XDG specification wants this folder accessible to its owner alone, which `mkpath` under
    // an ordinary umask does not ensure.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment_.insert("XDG_RUNTIME_DIR", runtime);
    // The editor lists its windows' controls there when asked.
    environment_.insert("VH_WIDGET_LISTING", root + "/widget-listing.txt");
}

EditorSession::~EditorSession()
{
    stop();
}

void EditorSession::stop()
{
    if (editor_.state() != QProcess::NotRunning) {
        editor_.kill();
        editor_.waitForFinished(5000);
    }
}

void EditorSession::launch(const QStringList& arguments)
{
    // `QProcess` does not start a second program while one is running, so call `stop` before
    // launching again.
    editor_.setProcessEnvironment(environment_);
    editor_.start(QString(VH_BINARY_DIR) + "/apps/Varnholt v4.7.1", arguments);
    EXPECT_TRUE(editor_.waitForStarted(30000)) << editor_.errorString().toStdString();
}

std::optional<QPoint> EditorSession::start(bool firstStart)
{
    // The tip has to go before the menu can be used. A start that shows no tip ends here with
    // nothing, even when `firstStart` is false.
    launch();
    // The welcome notice (first use copies the samples before it).
    if (!dismissTip(firstStart ? FirstStartTimeoutMs : WindowTimeoutMs * 2))
        return std::nullopt;
    XWindow backdrop;
    const ::testing::AssertionResult shown = WaitForSteadyWindow(x_, "^Varnholt$", &backdrop, WindowTimeoutMs);
    EXPECT_TRUE(shown);
    if (!shown)
        return std::nullopt;
    const std::optional<QRect> menu = rectOf(main_menu::Window);
    if (!menu)
        return std::nullopt;
    return menu->topLeft();
}

bool EditorSession::loadFirstProject(QPoint)
{
    // The button is looked up in the listing, so the corner passed in is not needed.
    x_.click(at(LoadProjectButton));
    const std::optional<XWindow> dialog = x_.waitForWindow("^Load Project$", WindowTimeoutMs);
    EXPECT_TRUE(dialog.has_value()) << SaveForDiagnosis(x_.screenshot(), "editor-no-load-dialog").toStdString();
    if (!dialog)
        return false;
    // The dialog starts in the Projects folder: enter its first subfolder.
    x_.pressKey(*dialog, "Down");
    x_.pressKey(*dialog, "Return");
    EXPECT_TRUE(x_.waitForNoWindow("^Load Project$", WindowTimeoutMs));
    if (!dismissTip(WindowTimeoutMs)) // the Project Menu's tip
        return false;
    const ::testing::AssertionResult shown = WaitForSteadyScreen(x_, "the Project Menu");
    EXPECT_TRUE(shown);
    return bool(shown);
}

std::optional<QPoint> EditorSession::startOnTheFirstProject(bool firstStart)
{
    const std::optional<QPoint> menu = start(firstStart);
    if (!menu || !loadFirstProject(*menu))
        return std::nullopt;
    return menu;
}

bool EditorSession::dismissTip(int timeoutMs)
{
    const std::optional<XWindow> tip = x_.waitForWindow("^Tips$", timeoutMs);
    EXPECT_TRUE(tip.has_value()) << "no tip; " << SaveForDiagnosis(x_.screenshot(), "editor-no-tip").toStdString();
    if (!tip)
        return false;
    x_.pressKey(*tip, "Escape");
    // `timeoutMs` limits only the wait for the tip to appear; its closing has its own limit.
    return x_.waitForNoWindow("^Tips$", WindowTimeoutMs);
}

void EditorSession::type(const XWindow& window, const QString& text) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment_);
    // One xdotool call focuses, pauses and types, so the keys reach this window. At 20 ms a
    // character, about 1500 characters would use up the 30 seconds allowed below.
    tool.start("xdotool", {"windowfocus", window.id, "sleep", "0.2", "type", "--delay", "20", text});
    if (!tool.waitForFinished(30000)) {
        tool.kill();
        tool.waitForFinished(2000);
    }
}

QString EditorSession::documents() const
{
    return root_ + "/home/Documents/Varnholt v4.7";
}

QString EditorSession::sampleFolder() const
{
    return documents() + "/Projects/" + sample_game::GameFolder;
}

bool EditorSession::xdotool(const QStringList& arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment_);
    tool.start("xdotool", arguments);
    if (!tool.waitForFinished(30000)) {
        tool.kill();
        tool.waitForFinished(2000);
        return false;
    }
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

void EditorSession::showFramesAsDetails() const
{
    const QPoint link = at(frames_window::ChangeViewStyleLink);
    EXPECT_TRUE(ActAndWaitForChange(x_, "the view style menu", [&] { x_.click(link); }));
    EXPECT_TRUE(ActAndWaitForChange(x_, "the Frames window's list in the Details style", [&] {
        // Up in the newly opened menu wraps round to its last item.
        xdotool({"key", "Up"});
        xdotool({"key", "Return"});
    }));
}

} // namespace run_e2e

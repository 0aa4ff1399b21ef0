// The Frames window in the real editor on a private X server with a temporary home: after first
// use the editor loads the sample through the Load Project dialog; the folders are shown, a folder
// "Upstairs" is created through its input box, Hall is dragged onto it, Courtyard is duplicated
// with F7, the clone renamed with F2 and removed with Del. The project's files then hold the folder
// and the assignment, and every other file of the sample is as it was; started again, the editor
// shows the same folders and frames, and `run` copied into the project plays it.
#include "Controls.h"
#include "EditorSession.h"
#include "EditorWindows.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "Waits.h"
#include "XSession.h"
#include "XSessionTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using run_e2e::XSession;
using run_e2e::XWindow;

constexpr int FirstStartTimeoutMs = run_e2e::EditorSession::FirstStartTimeoutMs;
constexpr int WindowTimeoutMs = run_e2e::EditorSession::WindowTimeoutMs;
// The Frames window's size on the session's screen (its places: EditorWindows.h).
constexpr QSize FramesSize(680, 710);
// The skinned removal question's "Delete" button.
constexpr run_e2e::Target RemovalDeleteButton = run_e2e::message_box::Button("Delete");

void SaveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("VH_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(QDir(folder).filePath(name + ".png"));
}

class FramesWindowEndToEnd : public run_e2e::XSessionTest {
protected:
    void SetUp() override
    {
        XSessionTest::SetUp();
        if (!Ready())
            return;
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", x.display());
        environment.insert("HOME", temp.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", temp.filePath("config"));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        const QString runtime = temp.filePath("runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("VH_WIDGET_LISTING", listing);
    }

    void TearDown() override
    {
        XSessionTest::TearDown();
        if (editor.state() != QProcess::NotRunning) {
            editor.kill();
            editor.waitForFinished(5000);
        }
    }

    bool dismissTip(int timeoutMs)
    {
        const std::optional<XWindow> tip = x.waitForWindow("^Tips$", timeoutMs);
        if (!tip)
            return false;
        x.pressKey(*tip, "Escape");
        return x.waitForNoWindow("^Tips$", WindowTimeoutMs);
    }

    // The main menu's corner once the sample is loaded.
    std::optional<QPoint> startEditorOnTheSample()
    {
        editor.setProcessEnvironment(environment);
        editor.start(QStringLiteral(VH_EDITOR_PROGRAM), QStringList());
        EXPECT_TRUE(editor.waitForStarted(30000)) << editor.errorString().toStdString();
        if (!dismissTip(FirstStartTimeoutMs))
            return std::nullopt;
        const std::optional<XWindow> backdrop = x.waitForWindow("^Varnholt$", WindowTimeoutMs);
        if (!backdrop)
            return std::nullopt;
        const std::optional<QRect> menu = controls.rectOf(run_e2e::main_menu::Window, WindowTimeoutMs);
        if (!menu)
            return std::nullopt;
        x.click(at(run_e2e::main_menu::LoadProjectButton));
        const std::optional<XWindow> dialog = x.waitForWindow("^Load Project$", WindowTimeoutMs);
        if (!dialog)
            return std::nullopt;
        x.pressKey(*dialog, "Down");
        x.pressKey(*dialog, "Return");
        if (!x.waitForNoWindow("^Load Project$", WindowTimeoutMs) || !dismissTip(WindowTimeoutMs))
            return std::nullopt;
        if (!run_e2e::WaitForSteadyScreen(x, "the sample loaded"))
            return std::nullopt;
        return menu->topLeft();
    }

    // Where the editor shows a control (EditorWindows.h).
    QPoint at(const run_e2e::Target& target) const { return controls.at(target, WindowTimeoutMs); }
    // The Frames window's corner.
    QPoint framesCorner() const
    {
        return controls.rectOf(run_e2e::frames_window::Window, WindowTimeoutMs).value_or(QRect()).topLeft();
    }

    // Types text into the window and presses Return.
    void answer(const XWindow& window, const QString& text)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", {"windowfocus", window.id, "sleep", "0.3", "key", "ctrl+a", "type", "--delay", "20", text});
        tool.waitForFinished(run_e2e::EffectTimeoutMs);
        x.pressKey(window, "Return");
    }

    // The list in the "Details" style: the last item of the menu of the "Change View Style" link.
    void showDetails()
    {
        const QPoint link = at(run_e2e::frames_window::ChangeViewStyleLink);
        EXPECT_TRUE(run_e2e::ActAndWaitForChange(x, "the view style menu", [&] { x.click(link); }));
        EXPECT_TRUE(run_e2e::ActAndWaitForChange(x, "the list in the Details style", [&] {
            key("Up");
            key("Return");
        }));
    }

    // Clicks at a place of the Frames window and waits for it to show the click's effect.
    void clickAndWaitForChange(QPoint frames, QPoint at, const QString& what)
    {
        EXPECT_TRUE(run_e2e::ActAndWaitForChange(x, what, [&] { x.click(at); }, QRect(frames, FramesSize)));
    }

    // Clicks at a place of the Frames window, which may already show what the click selects; the
    // window, once still.
    void clickAndSettle(QPoint frames, QPoint at, const QString& what)
    {
        x.click(at);
        EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, what, QRect(frames, FramesSize)));
    }

    // The Frames window as it stands, the pointer away from it, its root node clicked first (the
    // tree then has the focus and the list shows every frame, the first selected).
    QImage framesWindow(QPoint frames)
    {
        clickAndSettle(frames, at(run_e2e::frames_window::TreeRow(0)), "the root node clicked");
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", {"mousemove", "5", "760"});
        tool.waitForFinished(30000);
        QImage screen;
        EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the Frames window, the pointer away", QRect(frames, FramesSize), &screen));
        return screen.copy(QRect(frames, FramesSize));
    }

    // Presses a key in the window that has the focus.
    void key(const QString& keysym)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", {"key", keysym});
        tool.waitForFinished(30000);
    }

    QProcessEnvironment environment;
    // The editor lists its windows' controls there when asked.
    const QString listing = temp.filePath("widget-listing.txt");
    run_e2e::Controls controls{x, listing};
    QProcess editor;
};

} // namespace

TEST_F(FramesWindowEndToEnd, FoldersDragsCopiesAndRenamesReachTheProjectFiles)
{
    const std::optional<QPoint> menu = startEditorOnTheSample();
    ASSERT_TRUE(menu) << run_e2e::SaveForDiagnosis(x.screenshot(), "frames-no-sample").toStdString();
    const QString project = temp.filePath("home") + "/Documents/Varnholt v4.7/Projects/" + sample_game::GameFolder;
    const QMap<QString, QByteArray> before = run_e2e::FolderDigests(project);
    ASSERT_TRUE(before.contains("Frames/Courtyard.fme"));
    const QPoint frames = framesCorner();
    SaveScreenshot(x.screenshot(), "frames-shown");
    showDetails();
    SaveScreenshot(x.screenshot(), "frames-details");

    clickAndWaitForChange(frames, at(run_e2e::frames_window::ShowFoldersLink), "the folders shown");
    const QImage withoutUpstairs = x.screenshot();
    x.click(at(run_e2e::frames_window::CreateNewFolderLink));
    XWindow ask;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Create New Folder$", &ask));
    answer(ask, "Upstairs");
    ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^Create New Folder$"));
    ASSERT_TRUE(run_e2e::WaitForChangedScreen(x, "the folder Upstairs in the tree", withoutUpstairs, QRect(frames, FramesSize)));

    // The root lists every frame; Hall, the third, is dragged onto "Upstairs", the third node.
    clickAndSettle(frames, at(run_e2e::frames_window::TreeRow(0)), "the root node clicked");
    const QPoint hall = at(run_e2e::frames_window::FrameRow("Hall"));
    clickAndSettle(frames, hall, "Hall selected");
    x.drag(hall, at(run_e2e::frames_window::TreeRow(2)));
    run_e2e::WaitFor(x, "Hall assigned to Upstairs", [&] {
        QFile file(project + "/Config/Frames");
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("\"Hall\"\r\n\"Upstairs\"");
    });
    EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the Frames window after the drag", QRect(frames, FramesSize)));
    SaveScreenshot(x.screenshot(), "frames-hall-moved");

    // Courtyard, the first row, copied with F7 (the proposed name taken) and the copy renamed.
    clickAndSettle(frames, at(run_e2e::frames_window::TreeRow(0)), "the root node clicked");
    clickAndSettle(frames, at(run_e2e::frames_window::ListRow(0)), "Courtyard selected");
    key("F7");
    XWindow copy;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Duplicate 'Courtyard'$", &copy));
    x.pressKey(copy, "Return");
    ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^Duplicate 'Courtyard'$"));
    ASSERT_TRUE(run_e2e::WaitForFile(x, project + "/Frames/Courtyard01.fme"));
    EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the Frames window with the copy", QRect(frames, FramesSize)));
    SaveScreenshot(x.screenshot(), "frames-copied");
    EXPECT_TRUE(run_e2e::ActAndWaitForChange(x, "the name's editor after F2", [&] { key("F2"); },
                                             QRect(frames, FramesSize)));
    key("ctrl+a");
    QProcess typing;
    typing.setProcessEnvironment(environment);
    typing.start("xdotool", {"type", "--delay", "20", "Garden"});
    typing.waitForFinished(30000);
    key("Return");
    run_e2e::WaitFor(x, "the copy renamed Garden", [&] {
        return QFileInfo::exists(project + "/Frames/Garden.fme") && QFileInfo::exists(project + "/Frames/Garden.lks")
            && !QFileInfo::exists(project + "/Frames/Courtyard01.fme");
    });
    EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the Frames window with Garden", QRect(frames, FramesSize)));
    SaveScreenshot(x.screenshot(), "frames-copy-renamed");

    QFile folders(project + "/Config/Folders");
    ASSERT_TRUE(folders.open(QIODevice::ReadOnly));
    EXPECT_TRUE(folders.readAll().contains("\"Upstairs\""));
    QFile assignments(project + "/Config/Frames");
    ASSERT_TRUE(assignments.open(QIODevice::ReadOnly));
    const QByteArray pairs = assignments.readAll();
    EXPECT_TRUE(pairs.contains("\"Hall\"\r\n\"Upstairs\"")) << pairs.toStdString();

    const QMap<QString, QByteArray> after = run_e2e::FolderDigests(project);
    EXPECT_EQ(after.value("Frames/Garden.fme"), before.value("Frames/Courtyard.fme"));
    EXPECT_EQ(after.value("Frames/Garden.lks"), before.value("Frames/Courtyard.lks"));
    EXPECT_FALSE(after.contains("Frames/Courtyard01.fme"));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!it.key().startsWith("Config/Fol") && !it.key().startsWith("Config/Frames")) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }

    // The renamed copy, the third row, removed with Del, answered "Delete".
    clickAndSettle(frames, at(run_e2e::frames_window::ListRow(2)), "Garden selected");
    key("Delete");
    XWindow removal;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Warning!$", &removal));
    SaveScreenshot(x.screenshot(), "frames-removal-question");
    x.click(at(RemovalDeleteButton));
    ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^Warning!$"));
    run_e2e::WaitForNoFile(x, project + "/Frames/Garden.fme");
    EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the Frames window without Garden", QRect(frames, FramesSize)));
    const QMap<QString, QByteArray> removed = run_e2e::FolderDigests(project);
    for (auto it = removed.cbegin(); it != removed.cend(); ++it)
        EXPECT_FALSE(QFileInfo(it.key()).completeBaseName().startsWith("Garden")) << it.key().toStdString();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!it.key().startsWith("Config/Fol") && !it.key().startsWith("Config/Frames")) {
            EXPECT_EQ(removed.value(it.key()), it.value()) << it.key().toStdString();
        }
    const QImage shown = framesWindow(frames);
    SaveScreenshot(shown, "frames-before-restart");

    // Started again: the window shows the same folders and frames, in the same style and place.
    editor.kill();
    editor.waitForFinished(5000);
    const std::optional<QPoint> again = startEditorOnTheSample();
    ASSERT_TRUE(again) << run_e2e::SaveForDiagnosis(x.screenshot(), "frames-no-restart").toStdString();
    const QImage restarted = framesWindow(framesCorner());
    SaveScreenshot(restarted, "frames-restarted");
    EXPECT_TRUE(restarted == shown) << run_e2e::SaveForDiagnosis(x.screenshot(), "frames-restarted-differs").toStdString();
    editor.kill();
    editor.waitForFinished(5000);

    // `run` copied into the project plays it: Start, the courtyard, the key, the hall, the library.
    run_e2e::RunningGame game(QStringLiteral(VH_RUN_PROGRAM), project, QString::fromLatin1(sample_game::GameTitle));
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    EXPECT_EQ(run_e2e::PlayFromTheTitleScreen(x, game, 3, QStringLiteral("frames-window-game")), QString());
    game.killGroup();
}

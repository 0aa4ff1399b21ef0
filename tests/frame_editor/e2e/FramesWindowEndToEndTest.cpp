// The Frames window in the real editor on a private X server with a temporary home: after first
// use the editor loads the sample through the Load Project dialog; the folders are shown, a folder
// "Upstairs" is created through its input box, Hall is dragged onto it, Courtyard is duplicated
// with F7, the clone renamed with F2 and removed with Del. The project's files then hold the folder
// and the assignment, and every other file of the sample is as it was; started again, the editor
// shows the same folders and frames, and `run` copied into the project plays it.
#include "EditorSession.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"
#include "XSessionTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using run_e2e::XSession;
using run_e2e::XWindow;

constexpr int FirstStartTimeoutMs = 90000;
constexpr int WindowTimeoutMs = 20000;
// The main menu stands 30 and 18 pixels from the work area's corner; its Load Project button from
// its corner.
constexpr QPoint MenuCorner(30, 18);
constexpr QPoint LoadProjectButton(117, 164);
// The Frames window stands 256 pixels right of the menu's corner. Places in it, from its corner,
// at the size it takes on a 1024 x 768 screen: the status-bar links (folders hidden, then shown),
// the tree's rows (one every 18 pixels) and the list's rows beside them.
constexpr QPoint FramesFromMenu(256, 0);
constexpr QPoint ShowFoldersLink(347, 694);
constexpr QPoint CreateNewFolderLink(282, 694);
constexpr QPoint TreeFirstRow(110, 102);
constexpr QPoint ListFirstRow(240, 120);
constexpr int RowHeight = 18;
// The skinned removal question's "Delete" button, from the box's bottom-right corner.
constexpr QPoint RemovalDeleteButton(-118, -16);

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
    }

    void TearDown() override
    {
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
        EXPECT_TRUE(editor.waitForStarted(5000)) << editor.errorString().toStdString();
        if (!dismissTip(FirstStartTimeoutMs))
            return std::nullopt;
        const std::optional<XWindow> backdrop = x.waitForWindow("^Varnholt$", WindowTimeoutMs);
        if (!backdrop)
            return std::nullopt;
        const QPoint menu = backdrop->geometry.topLeft() + MenuCorner;
        x.click(menu + LoadProjectButton);
        const std::optional<XWindow> dialog = x.waitForWindow("^Load Project$", WindowTimeoutMs);
        if (!dialog)
            return std::nullopt;
        x.pressKey(*dialog, "Down");
        x.pressKey(*dialog, "Return");
        if (!x.waitForNoWindow("^Load Project$", WindowTimeoutMs) || !dismissTip(WindowTimeoutMs))
            return std::nullopt;
        QThread::msleep(800);
        return menu;
    }

    // Types text into the window and presses Return.
    void answer(const XWindow& window, const QString& text)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", {"windowfocus", window.id, "sleep", "0.3", "key", "ctrl+a", "type", "--delay", "20", text});
        tool.waitForFinished(20000);
        x.pressKey(window, "Return");
    }

    // The list in the "Details" style: the last item of the menu of the "Change View Style" link.
    void showDetails(QPoint frames)
    {
        x.click(frames + run_e2e::EditorSession::ChangeViewStyleLink);
        QThread::msleep(600);
        key("Up");
        key("Return");
    }

    // The Frames window as it stands, the pointer away from it, its root node clicked first (the
    // tree then has the focus and the list shows every frame, the first selected).
    QImage framesWindow(QPoint frames)
    {
        x.click(frames + TreeFirstRow);
        QThread::msleep(600);
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", {"mousemove", "5", "760"});
        tool.waitForFinished(10000);
        QThread::msleep(600);
        return x.screenshot().copy(QRect(frames, QSize(680, 710)));
    }

    // Presses a key in the window that has the focus.
    void key(const QString& keysym)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", {"key", keysym});
        tool.waitForFinished(10000);
        QThread::msleep(600);
    }

    QProcessEnvironment environment;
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
    const QPoint frames = *menu + FramesFromMenu;
    SaveScreenshot(x.screenshot(), "frames-shown");
    showDetails(frames);
    SaveScreenshot(x.screenshot(), "frames-details");

    x.click(frames + ShowFoldersLink);
    QThread::msleep(800);
    x.click(frames + CreateNewFolderLink);
    const std::optional<XWindow> ask = x.waitForWindow("^Create New Folder$", WindowTimeoutMs);
    ASSERT_TRUE(ask) << run_e2e::SaveForDiagnosis(x.screenshot(), "frames-no-folder-box").toStdString();
    answer(*ask, "Upstairs");
    ASSERT_TRUE(x.waitForNoWindow("^Create New Folder$", WindowTimeoutMs));
    QThread::msleep(800);

    // The root lists every frame; Hall, the third, is dragged onto "Upstairs", the third node.
    x.click(frames + TreeFirstRow);
    QThread::msleep(600);
    const QPoint hall = frames + ListFirstRow + QPoint(0, 2 * RowHeight);
    x.click(hall);
    QThread::msleep(300);
    x.drag(hall, frames + TreeFirstRow + QPoint(0, 2 * RowHeight));
    QThread::msleep(800);
    SaveScreenshot(x.screenshot(), "frames-hall-moved");

    // Courtyard, the first row, copied with F7 (the proposed name taken) and the copy renamed.
    x.click(frames + TreeFirstRow);
    QThread::msleep(600);
    x.click(frames + ListFirstRow);
    key("F7");
    const std::optional<XWindow> copy = x.waitForWindow("^Duplicate 'Courtyard'$", WindowTimeoutMs);
    ASSERT_TRUE(copy) << run_e2e::SaveForDiagnosis(x.screenshot(), "frames-no-copy-box").toStdString();
    x.pressKey(*copy, "Return");
    ASSERT_TRUE(x.waitForNoWindow("^Duplicate 'Courtyard'$", WindowTimeoutMs));
    QThread::msleep(600);
    SaveScreenshot(x.screenshot(), "frames-copied");
    key("F2");
    key("ctrl+a");
    QProcess typing;
    typing.setProcessEnvironment(environment);
    typing.start("xdotool", {"type", "--delay", "20", "Garden"});
    typing.waitForFinished(10000);
    key("Return");
    QThread::msleep(800);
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
    x.click(frames + ListFirstRow + QPoint(0, 2 * RowHeight));
    QThread::msleep(400);
    key("Delete");
    const std::optional<XWindow> removal = x.waitForWindow("^Warning!$", WindowTimeoutMs);
    ASSERT_TRUE(removal) << run_e2e::SaveForDiagnosis(x.screenshot(), "frames-no-removal-box").toStdString();
    QThread::msleep(500);
    SaveScreenshot(x.screenshot(), "frames-removal-question");
    x.click(removal->geometry.bottomRight() + RemovalDeleteButton);
    ASSERT_TRUE(x.waitForNoWindow("^Warning!$", WindowTimeoutMs))
        << run_e2e::SaveForDiagnosis(x.screenshot(), "frames-removal-box-stays").toStdString();
    QThread::msleep(800);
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
    const QImage restarted = framesWindow(*again + FramesFromMenu);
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

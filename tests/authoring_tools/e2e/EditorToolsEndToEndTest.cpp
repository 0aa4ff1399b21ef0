// Windows of the Project Menu in the real editor on a private X server with a temporary home: after
// first use the editor loads the sample through the Load Project dialog and a link is clicked.
// - "Manage Resources...": a red key picture imported over the sample's hotspot picture (answering
//   Yes to "File Already Listed"), two files imported into "External Files", one renamed with F2
//   and the other deleted; then `run` in the project shows the red key on the first frame after
//   Start.
// - "VBS Procedures (advanced)": a procedure typed and saved with OK is what the game's reader
//   loads, and no other file of the sample changes.
// - "Create/Modify Plugins...": a plugin typed into the plugin dialog is saved as Fog.pl1, edited
//   and saved unchanged but for its date, copied encrypted by "Create Encrypted Copy...", enabled
//   for the sample through the project's plugin list and compiled into the ".cp" that a game loads.
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"

#include "authoring_tools/PluginCompilation.h"
#include "authoring_tools/PluginProjectList.h"
#include "platform/MessageBox.h"
#include "scripting/plugins/PluginFile.h"
#include "scripting/plugins/PluginsModule.h"
#include "storage/ProjectPaths.h"
#include "storage/RunningMode.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using run_e2e::FolderDigests;
using run_e2e::RunningGame;
using run_e2e::XSession;
using run_e2e::XWindow;

constexpr int FirstStartTimeoutMs = 90000;
constexpr int WindowTimeoutMs = 20000;
// The main menu stands 30 and 18 pixels from the work area's corner; its buttons and links, from
// its corner.
constexpr QPoint MenuCorner(30, 18);
constexpr QPoint LoadProjectButton(117, 164);
constexpr QPoint ManageResourcesLink(60, 330);
constexpr QPoint ProceduresLink(60, 415);
constexpr QPoint PluginsLink(60, 432);
// The Plugins screen, from the menu's corner: its buttons, the plugin list's first row and the
// encrypted-copy link; in the plugin dialog, the Startup tab and the frame code box from its
// corner and OK from its bottom right corner.
constexpr QPoint NewPluginButton(117, 260);
constexpr QPoint EditPluginButton(117, 313);
constexpr QPoint PluginsListFirstRow(60, 142);
constexpr QPoint EncryptedCopyLink(79, 370);
constexpr QPoint PluginDialogCorner(244, 21);
constexpr QPoint PluginDialogSize(490, 537);
constexpr QPoint PluginFileNameBox(316, 109);
constexpr QPoint PluginNameBox(316, 137);
constexpr QPoint PluginStartupTab(120, 48);
constexpr QPoint PluginFrameCodeBox(245, 295);
constexpr QPoint PluginOkFromCorner(125, 16);
// The script editor's OK link, from its window's bottom right corner.
constexpr QPoint ScriptEditorOkFromCorner(181, 16);
// The script editor's first text line, from its window's corner.
constexpr QPoint TypedLinesCorner(10, 34);
// Places in the manager window at its default size (pixels from its corner): the tree's rows
// start below the button bar, one row every 18 pixels; the list's first row beside them.
constexpr int TreeRowX = 110;
constexpr int TreeFirstRowY = 103;
constexpr int TreeRowHeight = 18;
constexpr QPoint ListFirstRow(360, 121);
// The editor's questions carry its name and version.
const QString ConfirmPattern = QStringLiteral("^Varnholt v[0-9.]+$");

void SaveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("VH_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(QDir(folder).filePath(name + ".png"));
}

class EditorToolsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QStringList missing = XSession::MissingTools();
        if (!missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.join(", ").toStdString();
        ASSERT_TRUE(temp.isValid());
        QString error;
        ASSERT_TRUE(x.start(&error)) << error.toStdString();
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", x.display());
        environment.insert("HOME", temp.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", temp.filePath("config"));
        environment.insert("QT_QPA_PLATFORM", "xcb");
    }

    void TearDown() override
    {
        if (editor.state() != QProcess::NotRunning) {
            editor.kill();
            editor.waitForFinished(5000);
        }
    }

    // Starts the editor, lets first use copy the samples and loads the sample through the Load
    // Project dialog; the main menu's corner on the screen.
    std::optional<QPoint> startEditorOnTheSample()
    {
        const QString runtime = temp.filePath("runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", runtime);
        editor.setProcessEnvironment(environment);
        editor.start(QStringLiteral(VH_EDITOR_PROGRAM), QStringList());
        EXPECT_TRUE(editor.waitForStarted(5000)) << editor.errorString().toStdString();
        if (!dismissTip(FirstStartTimeoutMs)) // the welcome notice, once first use copied the samples
            return std::nullopt;
        const std::optional<XWindow> backdrop = x.waitForWindow("^Varnholt$", WindowTimeoutMs);
        EXPECT_TRUE(backdrop.has_value());
        if (!backdrop)
            return std::nullopt;
        const QPoint menu = backdrop->geometry.topLeft() + MenuCorner;
        x.click(menu + LoadProjectButton);
        const std::optional<XWindow> dialog = x.waitForWindow("^Load Project$", WindowTimeoutMs);
        EXPECT_TRUE(dialog.has_value()) << run_e2e::SaveForDiagnosis(x.screenshot(), "editor-no-load-dialog").toStdString();
        if (!dialog)
            return std::nullopt;
        // The dialog starts in the Projects folder, whose only subfolder is the sample: enter it.
        x.pressKey(*dialog, "Down");
        x.pressKey(*dialog, "Return");
        EXPECT_TRUE(x.waitForNoWindow("^Load Project$", WindowTimeoutMs));
        if (!dismissTip(WindowTimeoutMs)) // the Project Menu's tip
            return std::nullopt;
        QThread::msleep(500);
        return menu;
    }

    // Answers the skinned tip that opens with a panel.
    bool dismissTip(int timeoutMs)
    {
        const std::optional<XWindow> tip = x.waitForWindow("^Tips$", timeoutMs);
        EXPECT_TRUE(tip.has_value()) << "no tip";
        if (!tip)
            return false;
        x.pressKey(*tip, "Escape");
        return x.waitForNoWindow("^Tips$", WindowTimeoutMs);
    }

    QString sampleFolder() const
    {
        return temp.filePath("home") + "/Documents/Varnholt v4.7/Projects/" + sample_game::GameFolder;
    }

    // Types text into the window with the keyboard.
    void type(const XWindow& window, const QString& text)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", {"windowfocus", window.id, "sleep", "0.2", "type", "--delay", "20", text});
        tool.waitForFinished(20000);
    }

    // F7, the path typed into the open dialog and Return.
    void importByKeyboard(const XWindow& manager, const QString& path)
    {
        x.pressKey(manager, "F7");
        const std::optional<XWindow> dialog = x.waitForWindow("^Open|Open File", WindowTimeoutMs);
        ASSERT_TRUE(dialog) << "no open dialog after F7";
        QThread::msleep(500);
        type(*dialog, path);
        x.pressKey(*dialog, "Return");
        ASSERT_TRUE(x.waitForNoWindow("^Open|Open File", WindowTimeoutMs));
        QThread::msleep(1200); // the import's half-second pause and the new listing
    }

    QPoint treeRow(const XWindow& manager, int row) const
    {
        return manager.geometry.topLeft() + QPoint(TreeRowX, TreeFirstRowY + row * TreeRowHeight);
    }

    XSession x;
    QTemporaryDir temp;
    QProcessEnvironment environment;
    QProcess editor;
};

TEST_F(EditorToolsEndToEnd, ImportedHotspotPictureShowsInTheGame)
{
    const std::optional<QPoint> menu = startEditorOnTheSample();
    ASSERT_TRUE(menu.has_value());
    const QString project = sampleFolder();
    const QImage original(QDir(project).filePath("Areas/Key.bmp"));
    ASSERT_FALSE(original.isNull());
    QImage red(original.size(), QImage::Format_RGB32);
    red.fill(QColor(230, 0, 0));
    const QString redKey = temp.filePath("pictures/Key.bmp");
    QDir().mkpath(temp.filePath("pictures"));
    ASSERT_TRUE(red.save(redKey, "BMP"));
    for (const char* name : {"alpha.txt", "beta.txt"}) {
        QFile file(temp.filePath(QString("pictures/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("notes");
    }

    x.click(*menu + ManageResourcesLink);
    const std::optional<XWindow> manager = x.waitForWindow("^Resources$", WindowTimeoutMs);
    ASSERT_TRUE(manager) << "the manager does not open; "
                         << run_e2e::SaveForDiagnosis(x.screenshot(), "editor-no-manager").toStdString();
    QThread::msleep(800);
    SaveScreenshot(x.screenshot(), "manager-opened");

    // "Hotspot Graphic Files" is the first row under the project root.
    x.click(treeRow(*manager, 1));
    QThread::msleep(500);
    importByKeyboard(*manager, redKey);
    const std::optional<XWindow> question = x.waitForWindow("^File Already Listed$", WindowTimeoutMs);
    ASSERT_TRUE(question) << "no \"File Already Listed\" question";
    x.pressKey(*question, "alt+y");
    ASSERT_TRUE(x.waitForNoWindow("^File Already Listed$", WindowTimeoutMs));
    QThread::msleep(800);
    SaveScreenshot(x.screenshot(), "manager-imported-key");
    EXPECT_EQ(QImage(QDir(project).filePath("Areas/Key.bmp")).pixelColor(0, 0), QColor(230, 0, 0));

    // "External Files" is the seventh row under the root.
    x.click(treeRow(*manager, 7));
    QThread::msleep(500);
    importByKeyboard(*manager, temp.filePath("pictures/alpha.txt"));
    importByKeyboard(*manager, temp.filePath("pictures/beta.txt"));
    SaveScreenshot(x.screenshot(), "manager-two-imported");
    EXPECT_TRUE(QFile::exists(QDir(project).filePath("External/alpha.txt")));
    EXPECT_TRUE(QFile::exists(QDir(project).filePath("External/beta.txt")));
    // The last import is the selected file: rename it with F2.
    x.pressKey(*manager, "F2");
    QThread::msleep(500);
    x.pressKey(*manager, "ctrl+a");
    type(*manager, "gamma.txt");
    x.pressKey(*manager, "Return");
    QThread::msleep(800);
    EXPECT_TRUE(QFile::exists(QDir(project).filePath("External/gamma.txt")));
    EXPECT_FALSE(QFile::exists(QDir(project).filePath("External/beta.txt")));
    // Delete the other one, first in the list.
    x.click(manager->geometry.topLeft() + ListFirstRow);
    QThread::msleep(400);
    x.pressKey(*manager, "Delete");
    const std::optional<XWindow> confirm = x.waitForWindow(ConfirmPattern, WindowTimeoutMs);
    ASSERT_TRUE(confirm) << "no question before deleting";
    QThread::msleep(300);
    x.pressKey(*confirm, "alt+y");
    QThread::msleep(800);
    SaveScreenshot(x.screenshot(), "manager-renamed-deleted");
    EXPECT_FALSE(QFile::exists(QDir(project).filePath("External/alpha.txt")));
    EXPECT_TRUE(QFile::exists(QDir(project).filePath("External/gamma.txt")));

    x.pressKey(*manager, "Escape");
    ASSERT_TRUE(x.waitForNoWindow("^Resources$", WindowTimeoutMs));
    EXPECT_EQ(editor.state(), QProcess::Running);

    // `run` copied into the project: Start, then the key on the first frame is red.
    RunningGame game(QStringLiteral(VH_RUN_PROGRAM), project, QString::fromLatin1(sample_game::GameTitle));
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    const std::optional<XWindow> title = x.waitForWindow(run_e2e::TitleScreenPattern(), WindowTimeoutMs);
    ASSERT_TRUE(title) << game.errorOutput().toStdString();
    QThread::msleep(800);
    x.click(title->geometry.topLeft() + QPoint(sample_game::TitleStart.x, sample_game::TitleStart.y));
    const std::optional<XWindow> window = x.waitForWindow(run_e2e::GameWindowPattern(), WindowTimeoutMs);
    ASSERT_TRUE(window) << game.errorOutput().toStdString();
    const QPoint origin = run_e2e::SceneOrigin(*window);
    QImage screen;
    ASSERT_TRUE(run_e2e::WaitForScene(x, origin, "Courtyard", -1, 15000, &screen));
    const QPoint key = origin + QPoint(164, 414);
    const sample_game::ProbeColour redProbe{230, 0, 0};
    QElapsedTimer clock;
    clock.start();
    do
        screen = x.screenshot();
    while (!run_e2e::ColourMatches(screen, key, redProbe) && clock.elapsed() < 10000);
    SaveScreenshot(screen, "run-red-key");
    EXPECT_TRUE(run_e2e::ColourMatches(screen, key, redProbe))
        << "the key is " << run_e2e::ColourText(screen, key).toStdString() << "; screenshot "
        << run_e2e::SaveForDiagnosis(screen, "ResourceManagerEndToEnd").toStdString();
    game.killGroup();
}

TEST_F(EditorToolsEndToEnd, ProjectProceduresTypedInTheScriptEditorAreWhatTheGameReads)
{
    const std::optional<QPoint> menu = startEditorOnTheSample();
    ASSERT_TRUE(menu.has_value());
    const QString project = sampleFolder();
    QMap<QString, QByteArray> before = FolderDigests(project);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(before.contains("Config/Procedures")) << "the sample has no procedures yet";

    x.click(*menu + ProceduresLink);
    const std::optional<XWindow> scripts = x.waitForWindow("^VBScript Global Procedures$", WindowTimeoutMs);
    ASSERT_TRUE(scripts) << "the script editor does not open; "
                         << run_e2e::SaveForDiagnosis(x.screenshot(), "editor-no-procedures").toStdString();
    QThread::msleep(800);
    for (const char* line : {"Sub Greet", "Action.Message \"Hello\"", "End Sub"}) {
        type(*scripts, QString::fromLatin1(line));
        x.pressKey(*scripts, "Return");
    }
    QThread::msleep(500);
    const QImage typed = x.screenshot();
    SaveScreenshot(typed, "procedures-typed");
    // The keywords are coloured: the typed lines hold a clearly coloured pixel.
    bool coloured = false;
    const QRect typedArea(scripts->geometry.topLeft() + TypedLinesCorner, QSize(290, 50));
    for (int y = typedArea.top(); y <= typedArea.bottom() && !coloured; ++y)
        for (int x0 = typedArea.left(); x0 <= typedArea.right() && !coloured; ++x0) {
            const QColor c = typed.pixelColor(x0, y);
            coloured = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80;
        }
    EXPECT_TRUE(coloured) << run_e2e::SaveForDiagnosis(typed, "procedures-not-coloured").toStdString();
    x.click(scripts->geometry.bottomRight() - ScriptEditorOkFromCorner);
    ASSERT_TRUE(x.waitForNoWindow("^VBScript Global Procedures$", WindowTimeoutMs))
        << run_e2e::SaveForDiagnosis(x.screenshot(), "editor-procedures-not-closed").toStdString();
    EXPECT_EQ(editor.state(), QProcess::Running);

    // The game's reader, on the saved project.
    storage::SetProjectPaths(project);
    ASSERT_FALSE(storage::LoadProjectInformation().has_value());
    const QStringList lines = storage::LoadProjectProcedures().split("\r\n");
    EXPECT_TRUE(lines.contains("Sub Greet")) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("Action.Message \"Hello\"")) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("End Sub")) << lines.join(" | ").toStdString();
    EXPECT_EQ(storage::ReadMoreValue("ProcEncr"), "1");

    // Config/More gains "ProcEncr"; every other file of the sample stays as it was.
    QMap<QString, QByteArray> after = FolderDigests(project);
    EXPECT_TRUE(after.remove("Config/Procedures"));
    before.remove("Config/More");
    after.remove("Config/More");
    EXPECT_EQ(after, before) << "files of the sample changed";
}

TEST_F(EditorToolsEndToEnd, APluginWrittenInThePluginDialogIsSavedEditedEncryptedAndCompiled)
{
    const std::optional<QPoint> menu = startEditorOnTheSample();
    ASSERT_TRUE(menu.has_value());
    const QString plugins = temp.filePath("home") + "/Documents/Varnholt v4.7/Shared/Plugins/";
    x.click(*menu + PluginsLink);
    ASSERT_TRUE(dismissTip(WindowTimeoutMs)); // the Plugins screen's tip
    QThread::msleep(500);

    // The dialog opens inside the full-screen backdrop, beside the menu.
    const std::optional<XWindow> backdrop = x.waitForWindow("^Varnholt$", WindowTimeoutMs);
    ASSERT_TRUE(backdrop);
    const QPoint dialog = *menu + PluginDialogCorner;
    const QPoint ok = dialog + PluginDialogSize - PluginOkFromCorner;
    const auto waitForFile = [](const QString& path, const QByteArray& other = {}) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < WindowTimeoutMs) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.readAll() != other)
                return true;
            QThread::msleep(100);
        }
        return false;
    };

    // Create New Plugin: the file name, the name and the frame code typed, then OK.
    x.click(*menu + NewPluginButton);
    QThread::msleep(1500);
    SaveScreenshot(x.screenshot(), "plugin-new");
    x.click(dialog + PluginFileNameBox);
    type(*backdrop, "Fog");
    x.click(dialog + PluginNameBox);
    type(*backdrop, "Fog");
    x.click(dialog + PluginStartupTab);
    QThread::msleep(400);
    x.click(dialog + PluginFrameCodeBox);
    type(*backdrop, "Action.Message \"Fog\"");
    QThread::msleep(300);
    SaveScreenshot(x.screenshot(), "plugin-typed");
    x.click(ok);
    const QString fog = plugins + "Fog.pl1";
    ASSERT_TRUE(waitForFile(fog)) << run_e2e::SaveForDiagnosis(x.screenshot(), "plugin-not-saved").toStdString();
    QThread::msleep(500);
    const scripting::PluginInfo written = scripting::ReadPluginFile(fog);
    EXPECT_EQ(written.Name, "Fog");
    EXPECT_TRUE(written.InternalName.startsWith("plugin")) << written.InternalName.toStdString();
    EXPECT_EQ(written.OnFrameBeforeCode, "Action.Message \"Fog\"");

    // Edit Selected Plugin and OK unchanged: the same bytes but the date.
    const auto linesBut3 = [](const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QList<QByteArray> lines = file.readAll().split('\n');
        if (lines.size() > 2)
            lines.removeAt(2);
        return lines;
    };
    const QList<QByteArray> before = linesBut3(fog);
    x.click(*menu + PluginsListFirstRow);
    QThread::msleep(300);
    const QFileInfo saved(fog);
    const QDateTime firstSave = saved.lastModified();
    x.click(*menu + EditPluginButton);
    QThread::msleep(1500);
    SaveScreenshot(x.screenshot(), "plugin-edit");
    x.click(ok);
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo(fog).lastModified() == firstSave && clock.elapsed() < WindowTimeoutMs)
        QThread::msleep(100);
    QThread::msleep(300);
    EXPECT_NE(QFileInfo(fog).lastModified(), firstSave) << "not saved again";
    EXPECT_EQ(linesBut3(fog), before);

    // Create Encrypted Copy...: the notice, then the save dialog's proposed name.
    x.click(*menu + PluginsListFirstRow);
    QThread::msleep(300);
    x.click(*menu + EncryptedCopyLink);
    const std::optional<XWindow> notice = x.waitForWindow(ConfirmPattern, WindowTimeoutMs);
    ASSERT_TRUE(notice) << run_e2e::SaveForDiagnosis(x.screenshot(), "plugin-no-notice").toStdString();
    QThread::msleep(300);
    x.pressKey(*notice, "Return");
    const std::optional<XWindow> save = x.waitForWindow("^Save Encrypted Plugin As", WindowTimeoutMs);
    ASSERT_TRUE(save) << run_e2e::SaveForDiagnosis(x.screenshot(), "plugin-no-save-dialog").toStdString();
    QThread::msleep(800);
    x.pressKey(*save, "Return");
    ASSERT_TRUE(x.waitForNoWindow("^Save Encrypted Plugin As", WindowTimeoutMs));
    QThread::msleep(500);
    const QString encrypted = plugins + "Fog_encrypted.pl1";
    ASSERT_TRUE(QFile::exists(encrypted)) << QDir(plugins).entryList().join(", ").toStdString();
    const scripting::PluginInfo copy = scripting::ReadPluginFile(encrypted);
    EXPECT_TRUE(copy.Encrypted);
    EXPECT_FALSE(copy.Compiled);
    EXPECT_EQ(copy.OnFrameBeforeCode, "Action.Message \"Fog\"");
    EXPECT_EQ(editor.state(), QProcess::Running);

    // The sample's list names the plugin (written by the list's model), and the compiled copy is
    // what a game loads.
    const QString project = sampleFolder() + "/";
    platform::ScopedRecordingMessageBox boxes;
    storage::SetProjectPaths(project);
    storage::ApplicationPaths().PluginsPath = plugins;
    authoring::ProjectPluginList list;
    list.ListInstalledPlugins();
    ASSERT_EQ(list.Rows().size(), 1);   // the copy has the same name
    list.Rows()[0].Enabled = true;
    list.SaveEnabledPluginsList();
    ASSERT_TRUE(authoring::CompilePlugins());
    const QString compiled = storage::ProjectPaths().CompiledPluginsPath + written.InternalName + ".cp";
    ASSERT_TRUE(QFile::exists(compiled));
    QDir().mkpath(project + "CPData");
    ASSERT_TRUE(QFile::copy(compiled, project + "CPData/" + written.InternalName + ".cp"));
    storage::ResetProjectPaths();
    storage::SetGamePaths(project, project);
    storage::ApplicationPaths().PluginsPath = storage::ProjectPaths().CompiledPluginsPath;
    storage::RunningMode().RunningCompiledGame = true;
    scripting::LoadPlugins();
    ASSERT_EQ(scripting::LoadedPlugins().PluginsCount(), 1) << (boxes.shown().isEmpty() ? "" : boxes.shown().last().text.toStdString());
    EXPECT_EQ(scripting::PluginsOnFrameCode(false), "Action.Message \"Fog\"\r\n");
    storage::ResetRunningMode();
    storage::ResetProjectPaths();
    storage::ApplicationPaths() = {};
}

} // namespace

// Windows of the Project Menu in the real editor on a private X server with a temporary home: after
// first use the editor loads the sample through the Load Project dialog and a link is clicked.
// - "Manage Resources...": a red key picture imported over the sample's hotspot picture (answering
//   Yes to "File Already Listed"), two files imported into "External Files", one renamed with F2
//   and the other deleted; then `run` in the project shows the red key on the first frame after
//   Start.
// - "Manage Resources...", "Sound Files": two damaged MIDI files, one refused with the preview's box,
//   one previewed whose pipeline stays stuck; the manager still answers, closes and opens again.
// - "VBS Procedures (advanced)" and "VBS Variables (advanced)": a procedure typed and saved with OK
//   is what the game's reader loads, an integer variable "Score" is added; in Run Project the
//   game's "Execute VBS code..." opens the script editor and the typed call shows the
//   procedure's message. After a restart OK in both windows changes no byte, and `run` plays the
//   project without an error.
// - "Create/Modify Plugins...": a plugin typed into the plugin dialog is saved as Fog.pl1, edited
//   and saved unchanged but for its date, copied encrypted by "Create Encrypted Copy...", enabled
//   for the sample through the project's plugin list and compiled into the ".cp" that a game loads;
//   `run` with it in the project shows the plugin's message "Fog" on the first frame.
#include "DamagedMidiFiles.h"
#include "MidiTunes.h"
#include "ProcessThreads.h"
#include "SoundDevice.h"
#include "EditorEndToEndTest.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "Waits.h"
#include "XSession.h"

#include "authoring_tools/PluginCompilation.h"
#include "authoring_tools/PluginProjectList.h"
#include "platform/MessageBox.h"
#include "platform/media/PlayerWatch.h"
#include "scripting/plugins/PluginFile.h"
#include "scripting/plugins/PluginsModule.h"
#include "storage/ProjectPaths.h"
#include "storage/RunningMode.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectVariablesFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <algorithm>
#include <memory>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;
using run_e2e::FolderDigests;
using run_e2e::RunningGame;
using run_e2e::XSession;
using run_e2e::SaveScreenshot;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
constexpr run_e2e::Target ManageResourcesLink = EditorSession::ProjectMenuLink(3);
constexpr run_e2e::Target VariablesLink = EditorSession::ProjectMenuLink(7);
constexpr run_e2e::Target ProceduresLink = EditorSession::ProjectMenuLink(8);
constexpr run_e2e::Target PluginsLink = EditorSession::ProjectMenuLink(9);
namespace plugin = run_e2e::plugin_dialog;
namespace script = run_e2e::script_editor;
namespace variables = run_e2e::variables_window;
namespace resources = run_e2e::resources_window;
// The game's script editor (`run`, started by the editor, lists nothing): its OK link, from its
// window's bottom right corner.
constexpr QPoint ScriptEditorOkFromCorner(138, 16);
// The editor's questions carry its name and version.
const QString ConfirmPattern = QStringLiteral("^Varnholt v[0-9.]+$");
const QString ProceduresTitle = QStringLiteral("^VBScript Global Procedures$");
const QString VariablesTitle = QStringLiteral("^VBScript Variables$");

bool Dark(QRgb pixel)
{
    return qGray(pixel) < 110;
}

// The middle of the last title of the game window's menu bar (the bar lies above the scene).
std::optional<QPoint> LastMenuTitle(const QImage& screen, const XWindow& game, QPoint sceneOrigin)
{
    const int barTop = game.geometry.top();
    const int barBottom = sceneOrigin.y() - 1;
    int right = -1;
    for (int x0 = game.geometry.right(); x0 >= game.geometry.left() && right < 0; --x0)
        for (int y = barTop; y <= barBottom && right < 0; ++y)
            if (Dark(screen.pixel(x0, y)))
                right = x0;
    if (right < 0)
        return std::nullopt;
    // Words of one title are a few pixels apart; titles, more than ten.
    int left = right;
    for (int gap = 0; left > game.geometry.left() && gap < 10;) {
        --left;
        bool ink = false;
        for (int y = barTop; y <= barBottom && !ink; ++y)
            ink = Dark(screen.pixel(left, y));
        gap = ink ? 0 : gap + 1;
    }
    return QPoint((left + 10 + right) / 2, (barTop + barBottom) / 2);
}

// How many pixels of the area differ clearly between two screenshots.
int ChangedPixels(const QImage& a, const QImage& b, const QRect& area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x0 = area.left(); x0 <= area.right(); ++x0)
            if (a.valid(x0, y) && b.valid(x0, y) && std::abs(qGray(a.pixel(x0, y)) - qGray(b.pixel(x0, y))) > 40)
                ++changed;
    return changed;
}

// The game's message bar: black across the scene's full width at its bottom. The box of its white
// text, or nothing while no bar shows.
std::optional<QRect> MessageBarText(const QImage& screen, QPoint sceneOrigin)
{
    const auto black = [&](int x0, int y) { return screen.valid(x0, y) && qGray(screen.pixel(x0, y)) < 24; };
    const auto blackRow = [&](int y) {
        for (int x0 = sceneOrigin.x(); x0 < sceneOrigin.x() + sample_game::SceneWidth; x0 += 4)
            if (!black(x0, y))
                return false;
        return true;
    };
    const int bottom = sceneOrigin.y() + sample_game::SceneHeight - 1;
    if (!blackRow(bottom))
        return std::nullopt;
    // The bar's top: its two ends stay black up to it.
    int top = bottom;
    const int left = sceneOrigin.x() + 1;
    const int right = sceneOrigin.x() + sample_game::SceneWidth - 2;
    while (top > sceneOrigin.y() && black(left, top - 1) && black(right, top - 1))
        --top;
    QRect text;
    for (int y = top; y <= bottom; ++y)
        for (int x0 = left; x0 <= right; ++x0)
            if (qGray(screen.pixel(x0, y)) > 200)
                text |= QRect(x0, y, 1, 1);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

class EditorToolsEndToEnd : public run_e2e::EditorEndToEndTest {
protected:
    std::optional<QPoint> startEditorOnTheSample(bool firstStart = true)
    {
        return editor->startOnTheFirstProject(firstStart);
    }

    QString sampleFolder() const { return editor->sampleFolder(); }
    void type(const XWindow& window, const QString& text) { editor->type(window, text); }

    // F7, the path typed into the open dialog and Return. The manager is disabled for the import's
    // half-second pause, then copies the file and lists it: when a copy is expected (imported), the
    // import is done once it exists and the manager stands still.
    void importByKeyboard(const XWindow& manager, const QString& path, const QString& imported = {})
    {
        x.pressKey(manager, "F7");
        XWindow dialog;
        ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Open|Open File", &dialog)) << "no open dialog after F7";
        type(dialog, path);
        x.pressKey(dialog, "Return");
        ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^Open|Open File"));
        if (!imported.isEmpty()) {
            ASSERT_TRUE(run_e2e::WaitForFile(x, imported, [](const QByteArray&) { return true; }));
            ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the manager after the import of " + path, manager.geometry));
        }
    }

    // Opens a window by its link; the window, or nothing with a screenshot named in the failure.
    std::optional<XWindow> openByLink(const run_e2e::Target& link, const QString& title)
    {
        x.click(editor->at(link));
        return SteadyWindow(title);
    }

    // Clicks a link of a window and waits for the window to close.
    bool closeBy(const run_e2e::Target& link, const QString& title)
    {
        return ClickToClose(editor->at(link), title, "editor-window-not-closed");
    }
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

    x.click(editor->at(ManageResourcesLink));
    XWindow found;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Resources$", &found)) << "the manager does not open";
    const std::optional<XWindow> manager = found;
    SaveScreenshot(x.screenshot(), "manager-opened");

    // "Hotspot Graphic Files" is the first row under the project root.
    ClickAndWaitForChange(editor->at(resources::TreeRow("Hotspot Graphic Files")), manager->geometry,
                          "\"Hotspot Graphic Files\" selected");
    importByKeyboard(*manager, redKey);
    XWindow question;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^File Already Listed$", &question))
        << "no \"File Already Listed\" question";
    x.pressKey(question, "alt+y");
    ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^File Already Listed$"));
    const QString key = QDir(project).filePath("Areas/Key.bmp");
    run_e2e::WaitFor(x, "the red key written", [&] { return QImage(key).pixelColor(0, 0) == QColor(230, 0, 0); });
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the manager after the import", manager->geometry));
    SaveScreenshot(x.screenshot(), "manager-imported-key");
    EXPECT_EQ(QImage(key).pixelColor(0, 0), QColor(230, 0, 0));

    // "External Files" is the seventh row under the root.
    ClickAndWaitForChange(editor->at(resources::TreeRow("External Files")), manager->geometry,
                          "\"External Files\" selected");
    importByKeyboard(*manager, temp.filePath("pictures/alpha.txt"), QDir(project).filePath("External/alpha.txt"));
    importByKeyboard(*manager, temp.filePath("pictures/beta.txt"), QDir(project).filePath("External/beta.txt"));
    SaveScreenshot(x.screenshot(), "manager-two-imported");
    EXPECT_TRUE(QFile::exists(QDir(project).filePath("External/alpha.txt")));
    EXPECT_TRUE(QFile::exists(QDir(project).filePath("External/beta.txt")));
    // The last import is the selected file: rename it with F2.
    EXPECT_TRUE(run_e2e::ActAndWaitForChange(
        x, "the name's editor after F2", [&] { x.pressKey(*manager, "F2"); }, manager->geometry));
    x.pressKey(*manager, "ctrl+a");
    type(*manager, "gamma.txt");
    x.pressKey(*manager, "Return");
    run_e2e::WaitFor(x, "External/beta.txt renamed gamma.txt", [&] {
        return QFile::exists(QDir(project).filePath("External/gamma.txt"))
            && !QFile::exists(QDir(project).filePath("External/beta.txt"));
    });
    EXPECT_TRUE(QFile::exists(QDir(project).filePath("External/gamma.txt")));
    EXPECT_FALSE(QFile::exists(QDir(project).filePath("External/beta.txt")));
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the manager after the rename", manager->geometry));
    // Delete the other one, first in the list.
    ClickAndWaitForChange(editor->at(resources::Row(0)), manager->geometry, "alpha.txt selected");
    x.pressKey(*manager, "Delete");
    XWindow confirm;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, ConfirmPattern, &confirm)) << "no question before deleting";
    x.pressKey(confirm, "alt+y");
    run_e2e::WaitForNoFile(x, QDir(project).filePath("External/alpha.txt"));
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the manager after the deletion", manager->geometry));
    SaveScreenshot(x.screenshot(), "manager-renamed-deleted");
    EXPECT_FALSE(QFile::exists(QDir(project).filePath("External/alpha.txt")));
    EXPECT_TRUE(QFile::exists(QDir(project).filePath("External/gamma.txt")));

    x.pressKey(*manager, "Escape");
    ASSERT_TRUE(x.waitForNoWindow("^Resources$", WindowTimeoutMs));
    EXPECT_EQ(editor->process().state(), QProcess::Running);

    // `run` copied into the project: Start, then the key on the first frame is red.
    RunningGame game(QStringLiteral(VH_RUN_PROGRAM), project, QString::fromLatin1(sample_game::GameTitle));
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    QString failure;
    const std::optional<XWindow> window = run_e2e::StartFromTheTitleScreen(x, &game, &failure);
    ASSERT_TRUE(window) << failure.toStdString();
    const QPoint origin = run_e2e::SceneOrigin(*window);
    QImage screen;
    ASSERT_TRUE(run_e2e::WaitForScene(x, origin, "Courtyard", -1, run_e2e::EffectTimeoutMs, &screen));
    const QPoint keyOnScreen = origin + QPoint(164, 414);
    const sample_game::ProbeColour redProbe{230, 0, 0};
    run_e2e::WaitFor(x, "the red key on the first frame", [&] {
        screen = x.screenshot();
        return run_e2e::ColourMatches(screen, keyOnScreen, redProbe);
    });
    SaveScreenshot(screen, "run-red-key");
    EXPECT_TRUE(run_e2e::ColourMatches(screen, keyOnScreen, redProbe))
        << "the key is " << run_e2e::ColourText(screen, keyOnScreen).toStdString() << "; screenshot "
        << run_e2e::SaveForDiagnosis(screen, "ResourceManagerEndToEnd").toStdString();
    game.killGroup();
}

// "Manage Resources...", "Sound Files": a MIDI file of broken structure gives the preview's box; one
// of random events previews through the MIDI player, and picking another file and closing the
// window still answer; the editor goes on, and the manager opens again.
TEST_F(EditorToolsEndToEnd, DamagedMidiFilesInTheResourceManagerNeverHoldTheEditor)
{
    const std::optional<QPoint> menu = startEditorOnTheSample();
    ASSERT_TRUE(menu.has_value());
    const QString project = sampleFolder();
    for (const auto& [name, bytes] : {std::pair{"broken.mid", fixtures::MidiOfBrokenStructure()},
                                      std::pair{"noise.mid", fixtures::MidiThatHoldsItsParser()}}) {
        QFile file(QDir(project).filePath(QStringLiteral("Areas/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    x.click(editor->at(ManageResourcesLink));
    XWindow manager;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Resources$", &manager)) << "the manager does not open";
    ClickAndWaitForChange(editor->at(resources::TreeRow("Sound Files")), manager.geometry, "\"Sound Files\" selected");
    x.click(editor->at(resources::FileRow("broken.mid")));
    XWindow box;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Unable To Display Preview$", &box)) << "no box for broken.mid";
    SaveScreenshot(x.screenshot(), "damaged-midi-box");
    x.pressKey(box, "Return");
    ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^Unable To Display Preview$"));

    const qint64 editorProcess = editor->process().processId();
    ClickAndWaitForChange(editor->at(resources::FileRow("noise.mid")), manager.geometry, "noise.mid previewed");
    x.click(editor->at(resources::AutoPlay));
    ASSERT_TRUE(run_e2e::WaitUntil([&] { return fixtures::ThreadsNamed("MIDI player", editorProcess) > 0; },
                                   WindowTimeoutMs))
        << "noise.mid reaches no MIDI player";
    ClickAndWaitForChange(editor->at(resources::FileRow("Chime.wav")), manager.geometry, "Chime.wav previewed");
    ClickAndWaitForChange(editor->at(resources::FileRow("noise.mid")), manager.geometry, "noise.mid previewed again");
    SaveScreenshot(x.screenshot(), "random-events-midi-previewed");
    x.pressKey(manager, "Escape");
    ASSERT_TRUE(x.waitForNoWindow("^Resources$", WindowTimeoutMs)) << "the manager does not close";

    x.click(editor->at(ManageResourcesLink));
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Resources$", &manager)) << "the manager does not open again";
    x.pressKey(manager, "Escape");
    ASSERT_TRUE(x.waitForNoWindow("^Resources$", WindowTimeoutMs));
    EXPECT_EQ(editor->process().state(), QProcess::Running);
}

// A MIDI file written into the sample reaches the sound device (an ALSA device that writes what
// it plays to a file) from the resource manager's preview, and from a test run where the sample's
// pick-up plays it in place of its chime. Quitting the editor then leaves no media engine behind
// the application.
TEST_F(EditorToolsEndToEnd, AMidiFileReachesTheSoundDeviceInThePreviewAndInATestRun)
{
    if (!fixtures::HasAlsaSink())
        GTEST_SKIP() << "needs GStreamer's ALSA sink (gstreamer1.0-alsa; scripts/install-deps.sh installs it)";
    const QString home = temp.filePath("home");
    QDir().mkpath(home);
    // One device file for the editor's run: the program reads its sound configuration once.
    const QString played = temp.filePath("played.raw");
    ASSERT_TRUE(fixtures::WriteFileSoundDevice(home, played));
    const std::optional<QPoint> menu = startEditorOnTheSample();
    ASSERT_TRUE(menu.has_value());
    const QString project = sampleFolder();
    {
        QFile tune(QDir(project).filePath("Areas/Tune.mid"));
        ASSERT_TRUE(tune.open(QIODevice::WriteOnly));
        tune.write(fixtures::MidiTune(16));
    }

    x.click(editor->at(ManageResourcesLink));
    XWindow manager;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Resources$", &manager)) << "the manager does not open";
    ClickAndWaitForChange(editor->at(resources::TreeRow("Sound Files")), manager.geometry, "\"Sound Files\" selected");
    ClickAndWaitForChange(editor->at(resources::FileRow("Tune.mid")), manager.geometry, "Tune.mid previewed");
    if (!fixtures::SoundReached(played))
        x.click(editor->at(resources::AutoPlay));
    EXPECT_TRUE(run_e2e::WaitUntil([&] { return fixtures::SoundReached(played); }, WindowTimeoutMs))
        << "the previewed MIDI file reaches no sound device";
    x.pressKey(manager, "Escape");
    ASSERT_TRUE(x.waitForNoWindow("^Resources$", WindowTimeoutMs)) << "the manager does not close";

    // The pick-up of the key plays the tune in place of the chime.
    const QString pack = QDir(project).filePath("FramesData/Courtyard.fm3");
    QFile packFile(pack);
    ASSERT_TRUE(packFile.open(QIODevice::ReadOnly));
    QByteArray records = packFile.readAll();
    packFile.close();
    ASSERT_TRUE(records.contains("\"Chime.wav\""));
    records.replace("\"Chime.wav\"", "\"Tune.mid\"");
    ASSERT_TRUE(packFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    packFile.write(records);
    packFile.close();

    x.click(editor->at(EditorSession::RunProjectButton));
    XWindow title;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, run_e2e::TitleScreenPattern(), &title)) << "no title screen";
    run_e2e::PressStart(x, title);
    const std::optional<XWindow> game = x.waitForWindow(run_e2e::GameWindowPattern(), WindowTimeoutMs);
    ASSERT_TRUE(game.has_value());
    const QPoint origin = run_e2e::SceneOrigin(*game);
    QImage screen;
    ASSERT_TRUE(run_e2e::WaitForScene(x, origin, "Courtyard", -1, run_e2e::EffectTimeoutMs, &screen));
    // The courtyard plays nothing until the pick-up: what the device gets from here on is its tune.
    QFile::remove(played);
    run_e2e::PerformStep(x, origin, sample_game::Walkthrough[0]);
    EXPECT_TRUE(run_e2e::WaitUntil([&] { return fixtures::SoundReached(played); }, WindowTimeoutMs))
        << "the pick-up's MIDI file reaches no sound device in the test run";

    // Quit the game (Ctrl+Q, answered Yes), leave the title screen, then quit the editor.
    x.pressKey(*game, "ctrl+q");
    XWindow question;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, run_e2e::TitleScreenPattern(), &question));
    x.pressKey(question, "Return");
    ASSERT_TRUE(x.waitForNoWindow(run_e2e::GameWindowPattern(), WindowTimeoutMs));
    XWindow titleAgain;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, run_e2e::TitleScreenPattern(), &titleAgain));
    x.pressKey(titleAgain, "Escape");
    ASSERT_TRUE(x.waitForWindow("^Varnholt$", WindowTimeoutMs).has_value());
    x.click(editor->at(run_e2e::main_menu::CloseButton));
    ASSERT_TRUE(editor->process().waitForFinished(run_e2e::EffectTimeoutMs)) << "the editor did not end";
    const QByteArray said = editor->process().readAllStandardError();
    EXPECT_FALSE(said.contains(platform::media::EnginesOutliveTheApplication)) << said.toStdString();
}

TEST_F(EditorToolsEndToEnd, ProceduresAndVariablesServeTheTestRunAndSurviveARestart)
{
    std::optional<QPoint> menu = startEditorOnTheSample();
    ASSERT_TRUE(menu.has_value());
    const QString project = sampleFolder();
    QMap<QString, QByteArray> before = FolderDigests(project);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(before.contains("Config/Procedures")) << "the sample has no procedures yet";

    // The procedures, typed and coloured, saved with OK.
    const std::optional<XWindow> scripts = openByLink(ProceduresLink, ProceduresTitle);
    ASSERT_TRUE(scripts);
    for (const char* line : {"Sub Greet", "Action.Message \"Hello\"", "End Sub"}) {
        type(*scripts, QString::fromLatin1(line));
        x.pressKey(*scripts, "Return");
    }
    // The keywords are coloured: the typed lines hold a clearly coloured pixel.
    const std::optional<QRect> text = editor->rectOf(script::Text);
    ASSERT_TRUE(text);
    const QRect typedArea(text->topLeft(), QSize(290, 50));
    const auto colouredIn = [&](const QImage& typed) {
        for (int y = typedArea.top(); y <= typedArea.bottom(); ++y)
            for (int x0 = typedArea.left(); x0 <= typedArea.right(); ++x0) {
                const QColor c = typed.pixelColor(x0, y);
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80)
                    return true;
            }
        return false;
    };
    run_e2e::WaitFor(x, "a coloured keyword in the typed lines", [&] { return colouredIn(x.screenshot()); });
    QImage typed;
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the typed procedures", scripts->geometry, &typed));
    SaveScreenshot(typed, "procedures-typed");
    const bool coloured = colouredIn(typed);
    EXPECT_TRUE(coloured) << run_e2e::SaveForDiagnosis(typed, "procedures-not-coloured").toStdString();
    ASSERT_TRUE(closeBy(script::OkLink, ProceduresTitle));

    // The game's reader, on the saved project.
    storage::SetProjectPaths(project);
    platform::MessageRequests problems;
    ASSERT_FALSE(storage::LoadProjectInformation(problems).has_value());
    const QStringList lines = storage::LoadProjectProcedures(problems).split("\r\n");
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(lines.contains("Sub Greet")) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("Action.Message \"Hello\"")) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("End Sub")) << lines.join(" | ").toStdString();
    EXPECT_EQ(storage::ReadMoreValue("ProcEncr"), "1");

    // The integer variable "Score", through the window's button and the name's input box.
    const std::optional<XWindow> variables = openByLink(VariablesLink, VariablesTitle);
    ASSERT_TRUE(variables);
    SaveScreenshot(x.screenshot(), "variables-opened");
    x.click(editor->at(variables::NewIntegerButton));
    XWindow name;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^NEW VARIABLE$", &name));
    type(name, "Score");
    x.pressKey(name, "Return");
    ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^NEW VARIABLE$"));
    QImage withScore;
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the variables with Score", variables->geometry, &withScore));
    SaveScreenshot(withScore, "variables-score");
    ASSERT_TRUE(closeBy(variables::OkLink, VariablesTitle));
    QStringList integers;
    QStringList variants;
    storage::ReadVariablesList(QDir(project).filePath("Config/Variables"), [&](const QString& variable, bool variant) {
        (variant ? variants : integers).append(variable);
    });
    EXPECT_EQ(integers, QStringList({"ChestOpen", "LampLit", "Score"}));
    EXPECT_TRUE(variants.isEmpty());

    // Config/More gains "ProcEncr"; every other file of the sample but the two saved stays.
    QMap<QString, QByteArray> after = FolderDigests(project);
    EXPECT_TRUE(after.remove("Config/Procedures"));
    for (const char* changed : {"Config/More", "Config/Variables"}) {
        before.remove(changed);
        after.remove(changed);
    }
    EXPECT_EQ(after, before) << "files of the sample changed";

    // Run Project: the game's Debug menu, "Execute VBS code...", the call typed in the script
    // editor; the procedure's message shows in the bar at the bottom of the scene.
    x.click(editor->at(EditorSession::RunProjectButton));
    QString failure;
    const std::optional<XWindow> game = run_e2e::StartFromTheTitleScreen(x, nullptr, &failure);
    ASSERT_TRUE(game) << failure.toStdString() << " "
                      << run_e2e::SaveForDiagnosis(x.screenshot(), "tools-no-game").toStdString();
    const QPoint origin = run_e2e::SceneOrigin(*game);
    QImage scene;
    ASSERT_TRUE(run_e2e::WaitForScene(x, origin, "Courtyard", -1, run_e2e::EffectTimeoutMs, &scene))
        << run_e2e::SaveForDiagnosis(scene, "tools-run-no-scene").toStdString();
    const std::optional<QPoint> debug = LastMenuTitle(scene, *game, origin);
    ASSERT_TRUE(debug) << "no menu bar; " << run_e2e::SaveForDiagnosis(scene, "tools-run-no-bar").toStdString();
    QImage debugMenu;
    ASSERT_TRUE(run_e2e::ActAndWaitForChange(x, "the Debug menu open", [&] { x.click(*debug); }, {}, &debugMenu));
    SaveScreenshot(debugMenu, "run-debug-menu");
    // "Go to another frame", "View variables status...", "Execute VBS code...".
    for (int i = 0; i < 3; ++i)
        x.pressKey("Down");
    x.pressKey("Return");
    const QString executeTitle = QStringLiteral("^Enter the VBScript code that you want to execute and click OK\\.$");
    XWindow execute;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, executeTitle, &execute)) << "no script editor";
    QImage quiet;
    ASSERT_TRUE(run_e2e::ActAndWaitForChange(
        x, "Greet typed in the script editor", [&] { type(execute, "Greet"); }, execute.geometry, &quiet));
    SaveScreenshot(quiet, "run-execute-typed");
    // The bar shows for a little over a second: the screen is watched from before the click.
    const QRect bar(origin + QPoint(0, sample_game::SceneHeight - 30), QSize(sample_game::SceneWidth, 25));
    int changed = 0;
    QImage message;
    run_e2e::SampleUntilShown(
        x, "the procedure's message in the bar",
        [&] { x.click(execute.geometry.bottomRight() - ScriptEditorOkFromCorner); },
        [&](const QImage& now) { return (changed = ChangedPixels(quiet, now, bar)) >= 200; }, &message);
    ASSERT_TRUE(x.waitForNoWindow(executeTitle, WindowTimeoutMs));
    SaveScreenshot(message, "run-message");
    EXPECT_GE(changed, 200) << "no message bar; " << run_e2e::SaveForDiagnosis(message, "tools-run-no-message").toStdString();
    EXPECT_TRUE(x.visibleWindows("Error").isEmpty()) << run_e2e::SaveForDiagnosis(message, "tools-run-error").toStdString();

    // Quit the game (Ctrl+Q, answered Yes), then leave the title screen.
    x.pressKey(*game, "ctrl+q");
    const std::optional<XWindow> question = x.waitForWindow(run_e2e::TitleScreenPattern(), WindowTimeoutMs);
    ASSERT_TRUE(question);
    x.pressKey(*question, "Return");
    ASSERT_TRUE(x.waitForNoWindow(run_e2e::GameWindowPattern(), WindowTimeoutMs));
    const std::optional<XWindow> titleAgain = x.waitForWindow(run_e2e::TitleScreenPattern(), WindowTimeoutMs);
    ASSERT_TRUE(titleAgain);
    x.pressKey(*titleAgain, "Escape");
    ASSERT_TRUE(x.waitForWindow("^Varnholt$", WindowTimeoutMs));

    // A restart: OK in both windows without a change rewrites nothing.
    editor->stop();
    menu = startEditorOnTheSample(false);
    ASSERT_TRUE(menu.has_value());
    const QStringList kept = {"Config/Procedures", "Config/More", "Config/Variables"};
    const QMap<QString, QByteArray> saved = FolderDigests(project);
    const std::optional<XWindow> scriptsAgain = openByLink(ProceduresLink, ProceduresTitle);
    ASSERT_TRUE(scriptsAgain);
    SaveScreenshot(x.screenshot(), "procedures-reopened");
    ASSERT_TRUE(closeBy(script::OkLink, ProceduresTitle));
    const std::optional<XWindow> variablesAgain = openByLink(VariablesLink, VariablesTitle);
    ASSERT_TRUE(variablesAgain);
    ASSERT_TRUE(closeBy(variables::OkLink, VariablesTitle));
    const QMap<QString, QByteArray> resaved = FolderDigests(project);
    for (const QString& file : kept)
        EXPECT_EQ(resaved.value(file), saved.value(file)) << file.toStdString() << " changed";
    editor->stop();

    // `run` copied into the project plays it without a script or variables error.
    RunningGame player(QStringLiteral(VH_RUN_PROGRAM), project, QString::fromLatin1(sample_game::GameTitle));
    ASSERT_TRUE(player.ok()) << player.error().toStdString();
    ASSERT_TRUE(player.start(x.display()));
    const QString played = run_e2e::PlayFromTheTitleScreen(x, player, 1, "tools-run-after-restart");
    EXPECT_TRUE(played.isEmpty()) << played.toStdString() << player.errorOutput().toStdString();
    EXPECT_TRUE(x.visibleWindows("Error").isEmpty())
        << run_e2e::SaveForDiagnosis(x.screenshot(), "tools-run-after-restart-error").toStdString();
    player.killGroup();
}

TEST_F(EditorToolsEndToEnd, APluginWrittenInThePluginDialogIsSavedEditedEncryptedAndCompiled)
{
    const std::optional<QPoint> menu = startEditorOnTheSample();
    ASSERT_TRUE(menu.has_value());
    const QString plugins = temp.filePath("home") + "/Documents/Varnholt v4.7/Shared/Plugins/";
    x.click(editor->at(PluginsLink));
    ASSERT_TRUE(editor->dismissTip(WindowTimeoutMs)); // the Plugins screen's tip
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the Plugins screen"));

    // The dialog opens inside the full-screen backdrop, beside the menu.
    const std::optional<XWindow> backdrop = x.waitForWindow("^Varnholt$", WindowTimeoutMs);
    ASSERT_TRUE(backdrop);
    // Opens the dialog by the button; its rectangle once it shows and stands still, or an empty
    // one (with a failure recorded).
    QImage shown;
    const auto openDialog = [&](const run_e2e::Target& button, const QString& what) {
        x.click(editor->at(button));
        const QRect area = editor->windowRect(plugin::Window);
        if (area.isEmpty() || !run_e2e::WaitForSteadyScreen(x, what, area, &shown))
            return QRect();
        return area;
    };

    // Create New Plugin: the file name, the name and the frame code typed, then OK.
    const QRect dialogArea = openDialog(run_e2e::main_menu::NewPluginButton, "the plugin dialog open");
    ASSERT_FALSE(dialogArea.isEmpty());
    SaveScreenshot(shown, "plugin-new");
    x.click(editor->at(plugin::FileNameBox));
    type(*backdrop, "Fog");
    x.click(editor->at(plugin::NameBox));
    type(*backdrop, "Fog");
    const QPoint startupTab = editor->at(plugin::Tab("Startup"));
    ASSERT_TRUE(run_e2e::ActAndWaitForChange(
        x, "the Startup tab shown", [&] { x.click(startupTab); }, dialogArea));
    x.click(editor->at(plugin::FrameCodeBox));
    type(*backdrop, "Action.Message \"Fog\"");
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the typed plugin", dialogArea, &shown));
    SaveScreenshot(shown, "plugin-typed");
    x.click(editor->at(plugin::OkLink));
    const QString fog = plugins + "Fog.pl1";
    ASSERT_TRUE(run_e2e::WaitForFile(x, fog));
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
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the Plugins screen with Fog listed"));
    x.click(editor->at(run_e2e::main_menu::PluginsRow(0)));
    const QFileInfo saved(fog);
    const QDateTime firstSave = saved.lastModified();
    ASSERT_FALSE(openDialog(run_e2e::main_menu::EditPluginButton, "the plugin dialog open on Fog").isEmpty());
    SaveScreenshot(shown, "plugin-edit");
    x.click(editor->at(plugin::OkLink));
    run_e2e::WaitForFile(x, fog, [&](const QByteArray&) { return QFileInfo(fog).lastModified() != firstSave; });
    EXPECT_NE(QFileInfo(fog).lastModified(), firstSave) << "not saved again";
    EXPECT_EQ(linesBut3(fog), before);

    // Create Encrypted Copy...: the notice, then the save dialog's proposed name.
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the Plugins screen after the edit"));
    x.click(editor->at(run_e2e::main_menu::PluginsRow(0)));
    x.click(editor->at(run_e2e::main_menu::EncryptedCopyLink));
    XWindow notice;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, ConfirmPattern, &notice));
    x.pressKey(notice, "Return");
    XWindow save;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Save Encrypted Plugin As", &save));
    x.pressKey(save, "Return");
    ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^Save Encrypted Plugin As"));
    const QString encrypted = plugins + "Fog_encrypted.pl1";
    run_e2e::WaitForFile(x, encrypted);
    ASSERT_TRUE(QFile::exists(encrypted)) << QDir(plugins).entryList().join(", ").toStdString();
    const scripting::PluginInfo copy = scripting::ReadPluginFile(encrypted);
    EXPECT_TRUE(copy.Encrypted);
    EXPECT_FALSE(copy.Compiled);
    EXPECT_EQ(copy.OnFrameBeforeCode, "Action.Message \"Fog\"");
    EXPECT_EQ(editor->process().state(), QProcess::Running);

    // The sample's list names the plugin (written by the list's model), and the compiled copy is
    // what a game loads.
    const QString project = sampleFolder() + "/";
    platform::ScopedRecordingMessageBox boxes;
    storage::SetProjectPaths(project);
    storage::ApplicationPaths().PluginsPath = plugins;
    authoring::ProjectPluginList list;
    platform::MessageRequests listProblems;   // the warning that the copy has the same internal name
    list.ListInstalledPlugins(listProblems);
    ASSERT_EQ(list.Rows().size(), 1);   // the copy has the same name
    list.Rows()[0].Enabled = true;
    list.SaveEnabledPluginsList(listProblems);
    platform::MessageRequests compileProblems;
    ASSERT_TRUE(authoring::CompilePlugins(compileProblems));
    ASSERT_TRUE(compileProblems.isEmpty()) << compileProblems.first().text.toStdString();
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

    // `run` copied into the project with the compiled plugin in "CPData": after Start the
    // plugin's frame code shows "Fog" in the message bar of the first frame.
    editor->stop();
    RunningGame game(QStringLiteral(VH_RUN_PROGRAM), project, QString::fromLatin1(sample_game::GameTitle));
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    const std::optional<XWindow> title = SteadyWindow(run_e2e::TitleScreenPattern());
    ASSERT_TRUE(title) << "no title screen; " << game.errorOutput().toStdString();
    // The bar shows for a little over a second on the first frame: the screen is watched from
    // before Start is pressed, the game window looked for until it shows.
    QImage screen;
    std::optional<QRect> text;
    std::optional<XWindow> window;
    QPoint origin;
    run_e2e::SampleUntilShown(
        x, "the plugin's message on the first frame", [&] { run_e2e::PressStart(x, *title); },
        [&](const QImage& now) {
            if (!window) {
                const QList<XWindow> windows = x.visibleWindows(run_e2e::GameWindowPattern());
                if (windows.isEmpty())
                    return false;
                window = windows.last();
                origin = run_e2e::SceneOrigin(*window);
            }
            // The first frame shows (the title screen has gone) with the bar.
            if (run_e2e::FrameShown(now, origin) != "Courtyard")
                return false;
            text = MessageBarText(now, origin);
            return text.has_value();
        },
        &screen);
    ASSERT_TRUE(window) << "no game window after Start; " << game.errorOutput().toStdString();
    SaveScreenshot(screen, "run-plugin-message");
    ASSERT_TRUE(text) << "no message bar; "
                      << run_e2e::SaveForDiagnosis(screen, "plugin-run-no-message").toStdString() << " "
                      << game.errorOutput().toStdString();
    // The bar's white text is the three letters of "Fog" in the bar's font, centred in the scene.
    QFont barFont(QStringLiteral("MS Sans Serif"));
    barFont.setPointSize(12);
    barFont.setBold(true);
    const QRect letters = QFontMetrics(barFont).tightBoundingRect(QStringLiteral("Fog"));
    EXPECT_NEAR(text->width(), letters.width(), letters.width() / 4 + 2)
        << run_e2e::SaveForDiagnosis(screen, "plugin-run-message-text").toStdString();
    EXPECT_NEAR(text->height(), letters.height(), letters.height() / 4 + 2);
    EXPECT_NEAR(text->center().x(), origin.x() + sample_game::SceneWidth / 2, 4);
    EXPECT_TRUE(x.visibleWindows("Error").isEmpty())
        << run_e2e::SaveForDiagnosis(screen, "plugin-run-error").toStdString();
    game.killGroup();
}

} // namespace

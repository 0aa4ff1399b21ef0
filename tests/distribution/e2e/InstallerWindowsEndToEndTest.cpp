// The installer windows through the real editor on a private X server with a temporary home: the
// sample loaded, Distribution Options set to parts of one megabyte with a README and saved;
// reopened and confirmed, the options file stays byte for byte the same but its date; then
// " Start EXE Compilation..." builds SETUP and its parts, none above 1,000,000 bytes, which a
// silent install takes from separate folders, and the installed game plays to its second frame.
// Without an options file the same button opens Distribution Options first; OK there keeps the
// single setup file, which the build puts on the desktop under the game's title.
// A CD set: the builder's location is the desktop; in the file locations window the first frame's
// background goes to CD 1; the set installs from "Write_this_on_CD#1", and the installed game asks
// for the disc once, remembers the folder the player typed and, started again, shows that
// background from the disc without asking.
#include "../../fixtures_support/InstallerProcess.h"
#include "../../fixtures_support/PictureComparison.h"
#include "../../fixtures_support/TempFolder.h"
#include "EditorEndToEndTest.h"
#include "EditorSession.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "Waits.h"
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using run_e2e::EditorSession;
using run_e2e::SaveForDiagnosis;
using run_e2e::SaveScreenshot;
using run_e2e::XSession;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
// A system box without a title of its own carries the program's name.
const QString ProgramBox = "^Varnholt( v[0-9.]+)?$";
namespace options = run_e2e::distribution_options;
// In Distribution Options: the second mode button, "Installation split into several parts".
constexpr run_e2e::Target SplitModeButton = options::ModeButton(1);

// The options file's lines without item 5, the date it was saved.
QList<QByteArray> WithoutDate(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() > 4)
        lines.removeAt(4);
    return lines;
}

class InstallerWindowsEndToEnd : public run_e2e::EditorEndToEndTest {
protected:
    // A system box with this title that is not the backdrop (which is titled "Varnholt" too),
    // nor the box of that id.
    std::optional<XWindow> waitForBox(const QString& titlePattern, int timeoutMs, const QString& notId = QString())
    {
        std::optional<XWindow> found;
        run_e2e::WaitUntil(
            [&] {
                for (const XWindow& window : x.visibleWindows(titlePattern)) {
                    if (window.geometry.width() < XSession::ScreenWidth - 100 && window.id != notId) {
                        found = window;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs, 200);
        return found;
    }

    // Opens Distribution Options from the panel; the window, after a picture of it.
    std::optional<XWindow> openOptions(QPoint, const QString& picture)
    {
        x.click(editor->at(run_e2e::main_menu::DistributionOptionsButton));
        return SteadyWindow("^Distribution Options$", picture);
    }

    bool clickOk(const run_e2e::Target& ok, const QString& title)
    {
        return ClickToClose(editor->at(ok), title, "window-stays");
    }

    // OK in the open builder, Return on the confirmation, then answer on the box that reports the
    // build; true once the builder has closed. Pictures go under name-confirmation and name-built.
    bool confirmBuild(const XWindow&, const QString& name, const QString& answer)
    {
        x.click(editor->at(run_e2e::installation_builder::OkLink));
        std::optional<XWindow> box = waitForBox(ProgramBox, WindowTimeoutMs);
        EXPECT_TRUE(box) << SaveForDiagnosis(x.screenshot(), name + "-no-confirmation").toStdString();
        if (!box)
            return false;
        PictureOnceSteady(box->geometry, name + "-confirmation");
        x.pressKey(*box, "Return");
        box = waitForBox(ProgramBox, 120000, box->id);
        EXPECT_TRUE(box) << SaveForDiagnosis(x.screenshot(), name + "-no-result").toStdString();
        if (!box)
            return false;
        PictureOnceSteady(box->geometry, name + "-built");
        x.pressKey(*box, answer);
        const bool closed = x.waitForNoWindow("^Create Installation$", WindowTimeoutMs);
        EXPECT_TRUE(closed) << SaveForDiagnosis(x.screenshot(), name + "-builder-stays").toStdString();
        return closed;
    }

    int install(const QString& setup, const QStringList& arguments, QString* log)
    {
        return RunInstaller(setup, arguments, editor->environment(), temp.filePath("xdg"), log);
    }
};

} // namespace

TEST_F(InstallerWindowsEndToEnd, PartsOfOneMegabyteWithAReadmeBuildInstallAndPlay)
{
    const std::optional<QPoint> menu = editor->startOnTheFirstProject(true);
    ASSERT_TRUE(menu.has_value());
    const QString options = editor->sampleFolder() + "/Config/Distribution";
    QFile::remove(options);

    // The Distribution panel, then its options.
    ClickAndWaitForChange(editor->at(EditorSession::ProjectMenuLink(0)), {}, "the Distribution panel");
    SaveScreenshot(x.screenshot(), "installer-panel");
    std::optional<XWindow> window = openOptions(*menu, "installer-options-general");
    ASSERT_TRUE(window);
    ClickAndWaitForChange(editor->at(SplitModeButton), window->geometry, "the parts mode chosen");
    // The part size follows the mode buttons.
    x.pressKey(*window, "Tab");
    x.pressKey(*window, "ctrl+a");
    editor->type(*window, "1");
    PictureOnceSteady(window->geometry, "installer-options-parts");
    ClickAndWaitForChange(editor->at(options::Tab("Text Files")), window->geometry, "the Text Files tab");
    x.click(editor->at(options::ReadmePicker));
    const std::optional<XWindow> picker = SteadyWindow("^Resources$", "installer-picker");
    ASSERT_TRUE(picker);
    ClickAndWaitForChange(editor->at(run_e2e::resources_window::Row(0)), picker->geometry, "the first file selected");
    SaveScreenshot(x.screenshot(), "installer-readme-picker");
    x.click(editor->at(run_e2e::resources_window::UseSelectedFile));
    ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^Resources$"));
    PictureOnceSteady(window->geometry, "installer-options-texts");
    ASSERT_TRUE(clickOk(options::OkLink, "^Distribution Options$"));
    run_e2e::WaitForFile(x, options);
    const QByteArray saved = FileBytes(options);
    ASSERT_FALSE(saved.isEmpty()) << "no options file";
    const QList<QByteArray> lines = saved.split('\n');
    ASSERT_GT(lines.size(), 24);
    EXPECT_EQ(lines[10], "\"Information.txt\"\r");
    EXPECT_TRUE(saved.endsWith("\r\n1\r\n1\r\n#FALSE#\r\n")) << saved.toStdString();

    // Reopened, it shows what was saved; OK writes it again unchanged but for the date.
    window = openOptions(*menu, "installer-options-reopened");
    ASSERT_TRUE(window);
    ASSERT_TRUE(clickOk(options::OkLink, "^Distribution Options$"));
    EXPECT_EQ(WithoutDate(FileBytes(options)), WithoutDate(saved));

    // The build: OK in the builder, the confirmation, then the question about the folder.
    x.click(editor->at(run_e2e::main_menu::StartCompilationButton));
    window = SteadyWindow("^Create Installation$", "installer-builder");
    ASSERT_TRUE(window);
    // The question names the Output folder; No opens nothing.
    ASSERT_TRUE(confirmBuild(*window, "installer", "Escape"));
    editor->stop();

    // SETUP and SETUP.1 on the first "disk", each further part on one of its own.
    const QString output = editor->documents() + "/Output/";
    const QStringList files = QDir(output).entryList(QDir::Files);
    ASSERT_TRUE(files.contains("SETUP") && files.contains("SETUP.2")) << files.join(", ").toStdString();
    QStringList arguments{"--silent", "--dir", temp.filePath("installed")};
    for (const QString& file : files) {
        EXPECT_LE(QFileInfo(output + file).size(), 1'000'000) << file.toStdString();
        const QString suffix = QFileInfo(file).suffix();
        const bool first = suffix.isEmpty() || suffix == "1";
        const QString disk = temp.filePath("disk" + (first ? QString("1") : suffix)) + "/";
        QDir().mkpath(disk);
        ASSERT_TRUE(QFile::copy(output + file, disk + file));
        if (!first)
            arguments << "--parts" << disk;
    }
    QString log;
    ASSERT_EQ(install(temp.filePath("disk1/SETUP"), arguments, &log), 0) << log.toStdString();
    const QString installed = temp.filePath("installed");
    EXPECT_EQ(FileBytes(installed + "/ReadMe.txt"), FileBytes(editor->documents() + "/Shared/Messages/Information.txt"));

    // The installed program plays the title screen and the first two frames.
    const QString title = sample_game::GameTitle;
    ASSERT_TRUE(QFileInfo(installed + "/" + title).isExecutable()) << QDir(installed).entryList().join(", ").toStdString();
    run_e2e::RunningGame game(installed + "/" + title, installed, title);
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    const QString failure = run_e2e::PlayFromTheTitleScreen(x, game, 1, "installer-windows-parts");
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    game.killGroup();
}

TEST_F(InstallerWindowsEndToEnd, WithoutOptionsTheSingleSetupFileLandsOnTheDesktop)
{
    const QString desktop = temp.filePath("home/Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    const bool rootHadTheTitle = QFileInfo::exists(QDir::rootPath() + sample_game::GameTitle);
    const std::optional<QPoint> menu = editor->startOnTheFirstProject(true);
    ASSERT_TRUE(menu.has_value());
    const QString options = editor->sampleFolder() + "/Config/Distribution";
    QFile::remove(options);

    ClickAndWaitForChange(editor->at(EditorSession::ProjectMenuLink(0)), {}, "the Distribution panel");
    x.click(editor->at(run_e2e::main_menu::StartCompilationButton));
    std::optional<XWindow> window = SteadyWindow("^Distribution Options$", "installer-options-first");
    ASSERT_TRUE(window);
    ASSERT_TRUE(clickOk(options::OkLink, "^Distribution Options$"));
    ASSERT_TRUE(QFileInfo::exists(options));

    window = SteadyWindow("^Create Installation$", "installer-builder-desktop");
    ASSERT_TRUE(window);
    ASSERT_TRUE(confirmBuild(*window, "installer-single", "Return"));
    editor->stop();

    const QString setup = desktop + "/" + sample_game::GameTitle;
    // Had the builder not started on the desktop, the file went to the folder it showed.
    if (!QFileInfo::exists(setup) && !rootHadTheTitle)
        QFile::remove(QDir::rootPath() + sample_game::GameTitle);
    ASSERT_TRUE(QFileInfo(setup).isExecutable()) << QDir(desktop).entryList().join(", ").toStdString();
    QString log;
    ASSERT_EQ(install(setup, {"--silent", "--dir", temp.filePath("installed")}, &log), 0) << log.toStdString();
    EXPECT_TRUE(QFileInfo(temp.filePath("installed") + "/" + sample_game::GameTitle).isExecutable());
}

namespace {

// The file locations window: the list's first row, the panel's "Assign" under its drop-down and
// its OK link.
constexpr run_e2e::Target LocationsFirstRow = run_e2e::frames_operations::ListRow(0);
constexpr run_e2e::Target AssignButton = run_e2e::frames_operations::LocationAssign;
constexpr run_e2e::Target LocationsOk = run_e2e::frames_operations::OkLink;
// The game's insert-disc dialog has no title of its own, which leaves its window's plain name
// empty.
const QString InsertDiscDialog = "^$";

// The scene of a screenshot, at the scene's size.
QImage SceneOf(const QImage& screen, QPoint origin)
{
    return screen.copy(QRect(origin, QSize(sample_game::SceneWidth, sample_game::SceneHeight)));
}

} // namespace

TEST_F(InstallerWindowsEndToEnd, CdSetInstallsFromTheFirstDiscAndShowsABackgroundFromTheRememberedDisc)
{
    const QString desktop = temp.filePath("home/Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    const std::optional<QPoint> menu = editor->startOnTheFirstProject(true);
    ASSERT_TRUE(menu.has_value());
    const QString options = editor->sampleFolder() + "/Config/Distribution";
    QFile::remove(options);
    QFile::remove(editor->sampleFolder() + "/Config/CDContents");

    // Distribution Options: the last mode button, two below the second.
    ClickAndWaitForChange(editor->at(EditorSession::ProjectMenuLink(0)), {}, "the Distribution panel");
    std::optional<XWindow> window = openOptions(*menu, "installer-cd-options-general");
    ASSERT_TRUE(window);
    ClickAndWaitForChange(editor->at(SplitModeButton), window->geometry, "the parts mode chosen");
    QImage mode;
    EXPECT_TRUE(run_e2e::ActAndWaitForChange(
        x, "the CD mode chosen",
        [&] {
            x.pressKey(*window, "Down");
            x.pressKey(*window, "Down");
        },
        window->geometry, &mode));
    SaveScreenshot(mode, "installer-cd-options-mode");
    ASSERT_TRUE(clickOk(options::OkLink, "^Distribution Options$"));
    EXPECT_TRUE(FileBytes(options).endsWith("\r\n3\r\n10\r\n#FALSE#\r\n")) << FileBytes(options).toStdString();

    // The builder starts at the desktop, the location of the set.
    x.click(editor->at(run_e2e::main_menu::StartCompilationButton));
    window = SteadyWindow("^Create Installation$", "installer-cd-builder");
    ASSERT_TRUE(window);
    x.click(editor->at(run_e2e::installation_builder::OkLink));

    // File locations: the first frame's background on CD 1, the drop-down's first choice.
    const std::optional<XWindow> locations = SteadyWindow("^File Location$", "installer-cd-locations");
    ASSERT_TRUE(locations);
    x.click(editor->at(LocationsFirstRow));
    editor->type(*locations, "Courtyard.jpg");
    EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "Courtyard.jpg selected", locations->geometry));
    ClickAndWaitForChange(editor->at(AssignButton), locations->geometry,
                          "Courtyard.jpg assigned to CD 1");
    SaveScreenshot(x.screenshot(), "installer-cd-locations-assigned");
    x.click(editor->at(LocationsOk));
    ASSERT_TRUE(x.waitForNoWindow("^File Location$", WindowTimeoutMs))
        << SaveForDiagnosis(x.screenshot(), "installer-cd-locations-stay").toStdString();

    // The two instructions, then the box before the copy and the one naming the discs.
    std::optional<XWindow> box;
    for (const char* name : {"installer-cd-instructions", "installer-cd-notes"}) {
        box = waitForBox("^Instructions$", WindowTimeoutMs, box ? box->id : QString());
        ASSERT_TRUE(box) << name << ": " << SaveForDiagnosis(x.screenshot(), name).toStdString();
        PictureOnceSteady(box->geometry, name);
        x.pressKey(*box, "Return");
    }
    for (const char* name : {"installer-cd-copy", "installer-cd-built"}) {
        box = waitForBox(ProgramBox, 120000, box->id);
        ASSERT_TRUE(box) << name << ": " << SaveForDiagnosis(x.screenshot(), name).toStdString();
        PictureOnceSteady(box->geometry, name);
        x.pressKey(*box, "Return");
    }
    ASSERT_TRUE(x.waitForNoWindow("^Create Installation$", WindowTimeoutMs))
        << SaveForDiagnosis(x.screenshot(), "installer-cd-builder-stays").toStdString();
    editor->stop();

    // The set installs from the first disc; the background stays there.
    const QString title = sample_game::GameTitle;
    const QString disc = desktop + "/Write_this_on_CD#1";
    ASSERT_TRUE(QFileInfo(disc + "/" + title).isExecutable()) << QDir(desktop).entryList().join(", ").toStdString();
    QString log;
    ASSERT_EQ(install(disc + "/" + title, {"--silent", "--dir", temp.filePath("installed")}, &log), 0) << log.toStdString();
    const QString installed = temp.filePath("installed");
    EXPECT_TRUE(QFileInfo::exists(installed + "/RunFromCD.dat"));
    EXPECT_EQ(QDir(installed + "/Frames").entryList({"Courtyard.*"}, QDir::Files),
              QStringList({"Courtyard.fme", "Courtyard.lks"}));
    const QStringList onDisc = QDir(disc + "/Data/" + title + "/Frames").entryList(QDir::Files);
    ASSERT_EQ(onDisc.size(), 1) << onDisc.join(", ").toStdString();
    EXPECT_EQ(FileBytes(disc + "/Data/" + title + "/Frames/" + onDisc[0]),
              FileBytes(editor->sampleFolder() + "/Frames/Courtyard.jpg"));

    // First play: no disc where the game looks, so it asks; the player types the disc folder.
    run_e2e::RunningGame game(installed + "/" + title, installed, title);
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    const std::optional<XWindow> titleScreen = x.waitForWindow(run_e2e::TitleScreenPattern(), WindowTimeoutMs);
    ASSERT_TRUE(titleScreen) << game.errorOutput().toStdString();
    run_e2e::PressStart(x, *titleScreen);
    const std::optional<XWindow> insertDisc = waitForBox(InsertDiscDialog, WindowTimeoutMs);
    ASSERT_TRUE(insertDisc) << SaveForDiagnosis(x.screenshot(), "installer-cd-no-insert-disc").toStdString();
    PictureOnceSteady(insertDisc->geometry, "installer-cd-insert-disc");
    x.pressKey(*insertDisc, "ctrl+a");
    editor->type(*insertDisc, disc);
    x.pressKey(*insertDisc, "Return");
    std::optional<XWindow> gameWindow = x.waitForWindow(run_e2e::GameWindowPattern(), WindowTimeoutMs);
    ASSERT_TRUE(gameWindow) << SaveForDiagnosis(x.screenshot(), "installer-cd-no-game").toStdString();
    QImage screen;
    EXPECT_TRUE(run_e2e::WaitForScene(x, run_e2e::SceneOrigin(*gameWindow), "Courtyard", -1, run_e2e::EffectTimeoutMs, &screen))
        << SaveForDiagnosis(screen, "installer-cd-first-play").toStdString();
    game.killGroup();

    // Started again, the game finds the disc where the player put it and asks nothing.
    ASSERT_TRUE(game.start(x.display()));
    const QString failure = run_e2e::PlayFromTheTitleScreen(x, game, 0, "installer-cd-remembered");
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(run_e2e::ExpectNothingFor(x, "the disc asked for again", 1000, [&] {
        const QList<XWindow> boxes = x.visibleWindows(InsertDiscDialog);
        return std::any_of(boxes.cbegin(), boxes.cend(), [](const XWindow& window) {
            return window.geometry.width() < XSession::ScreenWidth - 100; // not the backdrop
        });
    }));
    gameWindow = x.waitForWindow(run_e2e::GameWindowPattern(), WindowTimeoutMs);
    ASSERT_TRUE(gameWindow);
    screen = x.screenshot();
    SaveScreenshot(screen, "installer-cd-remembered");
    const QImage background =
        QImage(editor->sampleFolder() + "/Frames/Courtyard.jpg").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(background.isNull());
    const QImage scene = SceneOf(screen, run_e2e::SceneOrigin(*gameWindow)).convertToFormat(QImage::Format_RGB32);
    const double psnr = picture_comparison::Psnr(scene, background);
    // Another frame's background gives about 10 dB; the hotspot pictures drawn over this one keep
    // it below equal.
    EXPECT_GT(psnr, 25) << SaveForDiagnosis(screen, "installer-cd-background").toStdString();
    game.killGroup();
}

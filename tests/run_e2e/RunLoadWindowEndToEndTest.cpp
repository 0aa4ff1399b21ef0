// The game's Load window on a private X server under a window manager (openbox), opened from the
// title screen's load button and during the game: one click on a saved game selects it, in a game
// shown in a window and in one shown full screen under the project's display mode.
#include "Controls.h"
#include "FrameFixtures.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "Waits.h"
#include "XSessionTest.h"

#include "storage/ProjectPaths.h"
#include "storage/StoredColour.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <optional>

namespace {

using run_e2e::RunningGame;

// WriteGameWithSaves turns the value into project settings; the test bodies themselves are the
// same for both.
enum class Display { Window, ScaledFullScreen };

// The porch frame is filled with this one colour, so seeing it on the screen tells that the game
// has left the title screen.
const QColor PorchColour(40, 120, 60);

class RunLoadWindow : public run_e2e::XSessionTest, public ::testing::WithParamInterface<Display> {
protected:
    static constexpr const char* Title = "Loading Porch";

    void SetUp() override
    {
        // A skip here returns before the base's SetUp, yet GoogleTest still calls TearDown, so
        // TearDown has to cope with no game and no running window manager.
        if (QStandardPaths::findExecutable("openbox").isEmpty())
            GTEST_SKIP() << "needs openbox";
        XSessionTest::SetUp();
        if (!Ready())
            return;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", x.display());
        // Home and configuration folders inside the test's temporary folder keep the user's own
        // openbox settings from changing how windows behave.
        environment.insert("HOME", temp.filePath("wm-home"));
        environment.insert("XDG_CONFIG_HOME", temp.filePath("wm-config"));
        windowManager.setProcessEnvironment(environment);
        windowManager.start("openbox", {});
        ASSERT_TRUE(windowManager.waitForStarted(30000));
        // A started process does not yet manage windows, so this second wait comes before any game
        // window can open.
        ASSERT_TRUE(run_e2e::WaitForWindowManager(x));
        project.emplace(temp.path(), QStringLiteral("Porch"));
    }
    void TearDown() override
    {
        XSessionTest::TearDown();
        if (game)
            game->killGroup();
        if (windowManager.state() != QProcess::NotRunning) {
            // kill() only sends the signal; the wait after it, five seconds at most, lets the
            // process end before its QProcess is destroyed.
            windowManager.kill();
            windowManager.waitForFinished(5000);
        }
        storage::ResetProjectPaths();
    }

    // A game with a title screen and two saved games beside it.
    void WriteGameWithSaves()
    {
        WriteGameStartingOn(*project, QStringLiteral("Porch"), QString::fromLatin1(Title));
        storage::ProjectSettingsState& settings = project->settings();
        settings.RunInWindow = GetParam() == Display::Window;
        // Both tests begin by clicking a button of the title screen, so it must not be bypassed.
        settings.BypassInitialScreen = false;
        settings.ShowChangeResolutionOption = GetParam() == Display::ScaledFullScreen ? 1 : 0;
        settings.DisplayResolution = 0;
        project->writeGeneral();
        project->writeVariables({});
        WriteNewFrame(*project, QStringLiteral("Porch"), 0, QString::number(storage::StoredColourNumber(PorchColour)));
        // The content is a mere placeholder: the tests select a row and never load the game behind
        // it.
        for (const char* name : {"Evening", "Morning"})
            project->writeFile(QString::fromLatin1(name) + QStringLiteral(".sav"), QByteArray("saved\r\n"));
    }

    void StartGame()
    {
        game = std::make_unique<RunningGame>(QStringLiteral(VH_RUN_PROGRAM), QDir::cleanPath(project->path()),
                                             QString::fromLatin1(Title));
        ASSERT_TRUE(game->ok()) << game->error().toStdString();
        listing = temp.filePath(QStringLiteral("widget-listing.txt"));
        // The variable is set in the test's own environment for the game to inherit, and the guard
        // removes it on every way out, a failed assertion included, so that it does not leak into
        // later tests.
        qputenv("VH_WIDGET_LISTING", listing.toLocal8Bit());
        const auto noListing = qScopeGuard([] { qunsetenv("VH_WIDGET_LISTING"); });
        ASSERT_TRUE(game->start(x.display())) << game->error().toStdString();
    }

    // In the Load window that opens: one click on the second saved game shows it selected.
    void ExpectTheFirstClickSelects(const run_e2e::Controls& controls)
    {
        const std::optional<QRect> row = controls.rectOf(
            run_e2e::RowCalled("frmLoadGame", "lstSavedGames", "Morning"), run_e2e::EffectTimeoutMs);
        ASSERT_TRUE(row) << game->errorOutput().toStdString();
        QImage before;
        // The picture to compare with must be of the fully drawn window. Taken earlier, it could
        // differ from a later one through painting alone, and the check would pass without any
        // selection.
        ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, QStringLiteral("the Load window"), {}, &before));
        // Right of the short name the row shows only its background: the list's, or the selection's.
        const QPoint blank(row->right() - 4, row->center().y());
        const QRgb unselected = before.pixel(blank);
        // The click is given once and not repeated while waiting, so a first click that selects
        // nothing lets the wait run out and fails the test.
        x.click(row->center());
        // Any change of the blank pixel counts as the selection, which spares the test from
        // knowing the highlight's colour.
        EXPECT_TRUE(run_e2e::WaitFor(x, QStringLiteral("the clicked saved game shown selected"),
                                     [&] { return x.screenshot().pixel(blank) != unselected; }))
            << game->errorOutput().toStdString();
    }

    QProcess windowManager;
    // Empty until SetUp has found the session ready; the helpers dereference it unchecked.
    std::optional<ProjectFixture> project;
    std::unique_ptr<RunningGame> game;
    // StartGame sets this path, so a Controls that reads it must be made afterwards.
    QString listing;
};

// The title screen's button of one of the captions; nothing when it shows none.
std::optional<QPoint> TitleButton(const run_e2e::Controls& controls, const QStringList& captions)
{
    const std::optional<QList<run_e2e::ListedControl>> listed = controls.list(run_e2e::EffectTimeoutMs);
    if (!listed)
        return std::nullopt;
    // The first match wins. Captions are compared whole after trimming, so " Start " matches
    // "Start" but "Start New Game" needs its own entry in the list.
    for (const run_e2e::ListedControl& control : *listed)
        if (control.window == QLatin1String("frmWelcome") && control.kind == QLatin1String("widget")
            && captions.contains(control.text.trimmed()))
            return control.geometry.center();
    return std::nullopt;
}

TEST_P(RunLoadWindow, TheFirstClickOnASavedGameFromTheTitleScreenSelectsIt)
{
    // A failed ASSERT inside a helper leaves only that helper; this wrapper makes the test stop
    // too.
    ASSERT_NO_FATAL_FAILURE(WriteGameWithSaves());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, QStringLiteral("^") + Title + u'$'))
        << "no title screen: " << game->errorOutput().toStdString();
    const run_e2e::Controls controls(x, listing);
    const std::optional<QPoint> load = TitleButton(controls, {QStringLiteral("Load..."), QStringLiteral("Load Game...")});
    ASSERT_TRUE(load) << "no load button on the title screen";
    x.click(*load);
    ExpectTheFirstClickSelects(controls);
}

TEST_P(RunLoadWindow, TheFirstClickOnASavedGameDuringTheGameSelectsIt)
{
    ASSERT_NO_FATAL_FAILURE(WriteGameWithSaves());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, QStringLiteral("^") + Title + u'$'))
        << "no title screen: " << game->errorOutput().toStdString();
    const run_e2e::Controls controls(x, listing);
    const std::optional<QPoint> start = TitleButton(controls, {QStringLiteral("Start"), QStringLiteral("Start New Game")});
    ASSERT_TRUE(start) << "no Start on the title screen";
    x.click(*start);
    // A flat colour stays exact when the scene is scaled, so the centre pixel is compared without
    // tolerance in both displays. Waiting for it also keeps the shortcut from being sent before
    // the frame shows.
    ASSERT_TRUE(run_e2e::WaitFor(x, QStringLiteral("the porch"), [&] {
        const QImage screen = x.screenshot();
        return !screen.isNull() && screen.pixel(screen.rect().center()) == PorchColour.rgb();
    })) << game->errorOutput().toStdString();
    const QList<run_e2e::XWindow> windows = x.visibleWindows(QString::fromLatin1(Title) + u'$');
    // Guards last() below, which must not be called on an empty list.
    ASSERT_FALSE(windows.isEmpty());
    // Ctrl+L, as the game's menu's "Load game...".
    x.pressKey(windows.last(), QStringLiteral("ctrl+l"));
    ExpectTheFirstClickSelects(controls);
}

INSTANTIATE_TEST_SUITE_P(Displays, RunLoadWindow, ::testing::Values(Display::Window, Display::ScaledFullScreen),
                         [](const auto& info) {
                             // GoogleTest needs these suffixes to be unique and made of letters,
                             // digits and underscores.
                             return std::string(info.param == Display::Window ? "InAWindow" : "ScaledFullScreen");
                         });

} // namespace

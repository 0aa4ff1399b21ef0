// `run` as a player meets it: copied under the game's title into a copy of the sample game's
// folder and started on a private X server, driven with pointer clicks and key presses, and
// watched through screenshots whose probe pixels tell the frames apart.
#include "GameScreen.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"
#include "XSessionTest.h"

#include "storage/FrameSettingsFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using run_e2e::RunningGame;
using run_e2e::XSession;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = run_e2e::EffectTimeoutMs;
constexpr int SceneTimeoutMs = run_e2e::EffectTimeoutMs;
constexpr int ExitTimeoutMs = run_e2e::EffectTimeoutMs;
// Playing the sample must stay well below 150 MB of peak resident memory.
constexpr qint64 MemoryBoundKiB = 100 * 1024;

QString SampleFolder()
{
    return QStringLiteral(VH_SAMPLES_DIR "/") + QString::fromLatin1(sample_game::GameFolder);
}

QString TestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(info->test_suite_name()).replace(u'/', u'_') + u'.' +
           QString::fromLatin1(info->name()).replace(u'/', u'_');
}

class RunEndToEnd : public run_e2e::XSessionTest {
protected:

    std::unique_ptr<RunningGame> StartRun(const QString& folder, const QStringList& arguments = {})
    {
        auto game = std::make_unique<RunningGame>(QStringLiteral(VH_RUN_PROGRAM), folder,
                                                  QString::fromLatin1(sample_game::GameTitle));
        if (game->ok())
            game->start(x.display(), arguments);
        return game;
    }

    // The title screen once it stands still (a click before it is drawn is lost).
    std::optional<XWindow> WaitForTitleScreen() const
    {
        XWindow title;
        if (!run_e2e::WaitForSteadyWindow(x, run_e2e::TitleScreenPattern(), &title))
            return std::nullopt;
        return title;
    }

    QPoint On(const XWindow& window, const sample_game::WalkthroughStep& step) const
    {
        return window.geometry.topLeft() + QPoint(step.x, step.y);
    }

    bool WaitForScene(QPoint origin, const QString& frame, int afterStep, QImage* screen) const
    {
        return run_e2e::WaitForScene(x, origin, frame, afterStep, SceneTimeoutMs, screen);
    }

    std::string SceneFailure(const QImage& screen, QPoint origin, const QString& expected, const QString& step) const
    {
        const sample_game::FrameProbe& probe = sample_game::FrameProbes[0];
        return QStringLiteral("after \"%1\": expected %2, the screen shows \"%3\" (probe pixel %4); screenshot %5")
            .arg(step, expected, run_e2e::FrameShown(screen, origin),
                 run_e2e::ColourText(screen, origin + QPoint(probe.x, probe.y)),
                 run_e2e::SaveForDiagnosis(screen, TestName()))
            .toStdString();
    }

    // The program ended by itself with exit code 0 and left no process of its group behind.
    void ExpectEndedCleanly(RunningGame& game)
    {
        const std::optional<int> exitCode = game.waitForExit(ExitTimeoutMs);
        ASSERT_TRUE(exitCode.has_value()) << "the program is still running or crashed: "
                                          << game.errorOutput().toStdString();
        EXPECT_EQ(*exitCode, 0);
        run_e2e::WaitUntil([&] { return game.livingProcessesInGroup() == 0; }, run_e2e::EffectTimeoutMs);
        EXPECT_EQ(game.livingProcessesInGroup(), 0) << "processes of the program outlived it";
    }

};

// ---- Start: title screen to the first frame ----

struct CommandLineCase {
    const char* name;
    QStringList arguments;
};

void PrintTo(const CommandLineCase& c, std::ostream* out)
{
    *out << c.name;
}

class RunStarts : public RunEndToEnd, public ::testing::WithParamInterface<CommandLineCase> {};

// The player starts the program without arguments; anything given anyway changes nothing.
TEST_P(RunStarts, AtTheTitleScreenWhoseStartOpensTheFirstFrame)
{
    auto game = StartRun(SampleFolder(), GetParam().arguments);
    ASSERT_TRUE(game->ok()) << game->error().toStdString();
    const std::optional<XWindow> title = WaitForTitleScreen();
    ASSERT_TRUE(title) << "no title screen: " << game->errorOutput().toStdString();
    EXPECT_EQ(title->geometry.width(), 320) << "the title screen is 4800 twips wide";
    const sample_game::FrameProbe& probe = sample_game::TitleScreenProbe;
    const QPoint probePoint = title->geometry.topLeft() + QPoint(probe.x, probe.y);
    QImage screen;
    QElapsedTimer clock;
    clock.start();
    do
        screen = x.screenshot();
    while (!run_e2e::ColourMatches(screen, probePoint, probe.colour) && clock.elapsed() < SceneTimeoutMs);
    EXPECT_TRUE(run_e2e::ColourMatches(screen, probePoint, probe.colour))
        << "the Start picture is not drawn: " << run_e2e::ColourText(screen, probePoint).toStdString()
        << "; screenshot " << run_e2e::SaveForDiagnosis(screen, TestName()).toStdString();

    x.click(On(*title, sample_game::TitleStart));
    const std::optional<XWindow> window = x.waitForWindow(run_e2e::GameWindowPattern(), WindowTimeoutMs);
    ASSERT_TRUE(window) << "no game window after Start: " << game->errorOutput().toStdString();
    const QPoint origin = run_e2e::SceneOrigin(*window);
    EXPECT_TRUE(WaitForScene(origin, QString::fromLatin1(sample_game::TitleStart.frameAfter), -1, &screen))
        << SceneFailure(screen, origin, QString::fromLatin1(sample_game::TitleStart.frameAfter),
                        QString::fromLatin1(sample_game::TitleStart.what));
    EXPECT_TRUE(x.waitForNoWindow(run_e2e::TitleScreenPattern(), WindowTimeoutMs)) << "the title screen stays up";

    const qint64 peak = game->peakMemoryKiB();
    ::testing::Test::RecordProperty("peak_resident_kib", int(peak));
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, MemoryBoundKiB) << "peak resident memory " << peak << " KiB";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, RunStarts,
    ::testing::Values(CommandLineCase{"NoArguments", {}},
                      CommandLineCase{"ExtraArgumentsIgnored",
                                      {QStringLiteral("--help"), QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                       QStringLiteral("C:\\Games\\Another Game\\"),
                                       QStringLiteral("saved game.sav"), QStringLiteral("package.vh1")}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- End: closing the title screen ----

enum class CloseBy { ExitButton, EscapeKey };

void PrintTo(CloseBy way, std::ostream* out)
{
    *out << (way == CloseBy::ExitButton ? "Exit button" : "Esc key");
}

class ClosingTheTitleScreen : public RunEndToEnd, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(ClosingTheTitleScreen, EndsTheProgram)
{
    auto game = StartRun(SampleFolder());
    ASSERT_TRUE(game->ok()) << game->error().toStdString();
    const std::optional<XWindow> title = WaitForTitleScreen();
    ASSERT_TRUE(title) << "no title screen: " << game->errorOutput().toStdString();

    if (GetParam() == CloseBy::ExitButton)
        x.click(On(*title, sample_game::TitleExit));
    else
        x.pressKey(*title, QStringLiteral("Escape"));
    ExpectEndedCleanly(*game);
    EXPECT_TRUE(x.visibleWindows(run_e2e::GameWindowPattern()).isEmpty()) << "a game window was opened";
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingTheTitleScreen, ::testing::Values(CloseBy::ExitButton, CloseBy::EscapeKey),
                         [](const auto& info) {
                             return std::string(info.param == CloseBy::ExitButton ? "ExitButton" : "EscapeKey");
                         });

// ---- A game that runs in a window ----

// `run` copied into a game's folder plays that game: with the title screen bypassed its window
// opens at once with the game's title, the project's size below the menu bar, centred on the
// screen.
TEST_F(RunEndToEnd, PlaysTheGameInItsOwnFolderInACentredWindow)
{
    ProjectFixture project(temp.path(), QStringLiteral("Hall"));
    project.settings().SoftwareTitle = QStringLiteral("The Hall");
    project.settings().ProjectWidth = 320;
    project.settings().ProjectHeight = 200;
    project.settings().RunInWindow = true;
    project.settings().InitialFrame = QStringLiteral("Hall");
    project.settings().BypassInitialScreen = true;
    project.writeGeneral();
    project.writeVariables({});
    ASSERT_TRUE(QDir().mkpath(project.file(QStringLiteral("Frames"))));
    storage::SaveNewFrameSettingsFile(project.file(QStringLiteral("Frames/Hall.fme")), 0, QStringLiteral("0"), false);
    RunningGame game(QStringLiteral(VH_RUN_PROGRAM), QDir::cleanPath(project.path()), QStringLiteral("run"));
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));

    XWindow window;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, QStringLiteral("^ The Hall$"), &window))
        << game.errorOutput().toStdString();
    EXPECT_EQ(window.geometry.width(), 320);
    EXPECT_GT(window.geometry.height(), 200); // the menu bar above the scene
    EXPECT_EQ(window.geometry.x(), XSession::ScreenWidth / 2 - window.geometry.width() / 2);
    EXPECT_EQ(window.geometry.y(), XSession::ScreenHeight / 2 - window.geometry.height() / 2);
}

// ---- A folder without a game ----

// The warning names the missing settings file under the title "Error"; once it is answered the
// program ends without a title screen.
TEST_F(RunEndToEnd, FolderWithoutAGameWarnsAndEnds)
{
    auto game = StartRun(QString());
    ASSERT_TRUE(game->ok()) << game->error().toStdString();
    const std::optional<XWindow> warning = x.waitForWindow(QStringLiteral("^Error$"), WindowTimeoutMs);
    ASSERT_TRUE(warning) << "no warning: " << game->errorOutput().toStdString();
    EXPECT_TRUE(x.visibleWindows(run_e2e::TitleScreenPattern()).isEmpty());

    x.pressKey(*warning, QStringLiteral("Return"));
    ExpectEndedCleanly(*game);
}

// ---- The whole game ----

// Title screen to the end and back: every step of the walkthrough, a screenshot after each, the
// frame it leads to and the changes it makes checked at their probe pixels; then Exit ends the
// program.
TEST_F(RunEndToEnd, PlaysTheSampleFromItsTitleScreenToItsEnd)
{
    auto game = StartRun(SampleFolder());
    ASSERT_TRUE(game->ok()) << game->error().toStdString();
    std::optional<XWindow> title = WaitForTitleScreen();
    ASSERT_TRUE(title) << "no title screen: " << game->errorOutput().toStdString();
    x.click(On(*title, sample_game::TitleStart));
    const std::optional<XWindow> window = x.waitForWindow(run_e2e::GameWindowPattern(), WindowTimeoutMs);
    ASSERT_TRUE(window) << "no game window after Start";
    const QPoint origin = run_e2e::SceneOrigin(*window);
    QImage screen;
    ASSERT_TRUE(WaitForScene(origin, QString::fromLatin1(sample_game::TitleStart.frameAfter), -1, &screen))
        << SceneFailure(screen, origin, QStringLiteral("the first frame"), QStringLiteral("Start"));

    int index = 0;
    for (const sample_game::WalkthroughStep& step : sample_game::Walkthrough) {
        SCOPED_TRACE(step.what);
        run_e2e::PerformStep(x, origin, step);
        const QString after = QString::fromLatin1(step.frameAfter);
        if (after.isEmpty()) {
            EXPECT_TRUE(x.waitForNoWindow(run_e2e::GameWindowPattern(), WindowTimeoutMs)) << "the game window stays";
            title = WaitForTitleScreen();
            ASSERT_TRUE(title) << "the title screen does not return";
        } else {
            ASSERT_TRUE(WaitForScene(origin, after, index, &screen))
                << SceneFailure(screen, origin, after, QString::fromLatin1(step.what));
        }
        ++index;
    }

    const qint64 peak = game->peakMemoryKiB();
    ::testing::Test::RecordProperty("peak_resident_kib", int(peak));
    EXPECT_LT(peak, MemoryBoundKiB) << "peak resident memory " << peak << " KiB";
    x.click(On(*title, sample_game::TitleExit));
    ExpectEndedCleanly(*game);
}

} // namespace

// The editor end to end on a private X server with a temporary home: after first use it loads
// the sample through the Load Project dialog, runs it from its title screen to its second frame,
// quits the game, and shows its main window again; then it builds the sample's package, which the
// editor started with it plays to the same frame. The sample's files stay as they were.
#include "EditorEndToEndTest.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;
using run_e2e::FolderDigests;
using run_e2e::XSession;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
constexpr int SceneTimeoutMs = run_e2e::EffectTimeoutMs;

class EditorRunProjectEndToEnd : public run_e2e::EditorEndToEndTest {
protected:
    // Plays from the title screen to the walkthrough's second frame; the game window.
    std::optional<XWindow> PlayToTheSecondFrame(const XWindow& title, const QString& name)
    {
        run_e2e::PressStart(x, title);
        const std::optional<XWindow> game = x.waitForWindow(run_e2e::GameWindowPattern(), WindowTimeoutMs);
        EXPECT_TRUE(game.has_value());
        if (!game)
            return game;
        const QPoint origin = run_e2e::SceneOrigin(*game);
        QImage screen;
        EXPECT_TRUE(run_e2e::WaitForScene(x, origin, "Courtyard", -1, SceneTimeoutMs, &screen))
            << run_e2e::SaveForDiagnosis(screen, name + "-start").toStdString();
        for (int step = 0; step < 2; ++step) {
            run_e2e::PerformStep(x, origin, sample_game::Walkthrough[step]);
            EXPECT_TRUE(run_e2e::WaitForScene(x, origin, sample_game::Walkthrough[step].frameAfter, step, SceneTimeoutMs,
                                              &screen))
                << sample_game::Walkthrough[step].what << " "
                << run_e2e::SaveForDiagnosis(screen, name + "-step").toStdString();
        }
        return game;
    }
};

} // namespace

TEST_F(EditorRunProjectEndToEnd, LoadsRunsAndPackagesTheSample)
{
    const std::optional<QPoint> menu = editor->start(true); // first use copies the samples
    ASSERT_TRUE(menu.has_value());
    const QMap<QString, QByteArray> before = FolderDigests(editor->sampleFolder());
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(editor->loadFirstProject(*menu));

    x.click(editor->at(EditorSession::RunProjectButton));
    // The title screen takes the click on Start once it stands still.
    const std::optional<XWindow> title = SteadyWindow(run_e2e::TitleScreenPattern(), "editor-title");
    ASSERT_TRUE(title.has_value());
    EXPECT_TRUE(x.visibleWindows("^Varnholt$").isEmpty()) << "the editor steps aside";

    const std::optional<XWindow> game = PlayToTheSecondFrame(*title, "editor-run");
    ASSERT_TRUE(game.has_value());

    // Quit the game (Ctrl+Q, answered Yes), then leave the title screen.
    x.pressKey(*game, "ctrl+q");
    const std::optional<XWindow> question = SteadyWindow(run_e2e::TitleScreenPattern());
    ASSERT_TRUE(question.has_value());
    x.pressKey(*question, "Return");
    ASSERT_TRUE(x.waitForNoWindow(run_e2e::GameWindowPattern(), WindowTimeoutMs));
    const std::optional<XWindow> titleAgain = SteadyWindow(run_e2e::TitleScreenPattern());
    ASSERT_TRUE(titleAgain.has_value());
    x.pressKey(*titleAgain, "Escape");

    const std::optional<XWindow> back = x.waitForWindow("^Varnholt$", WindowTimeoutMs);
    ASSERT_TRUE(back.has_value()) << run_e2e::SaveForDiagnosis(x.screenshot(), "editor-not-back").toStdString();
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the editor back after the run"));
    const QString shot = run_e2e::SaveForDiagnosis(x.screenshot(), "editor-back-after-run");
    EXPECT_TRUE(x.visibleWindows(run_e2e::TitleScreenPattern()).isEmpty()) << shot.toStdString();
    EXPECT_EQ(editor->process().state(), QProcess::Running);

    // The package: its button, the save dialog typed into, the compiler window.
    const QString package = temp.filePath("Key.vh1");
    x.click(editor->at(EditorSession::CreatePackageButton));
    // The sample's scripts are asked about first.
    ASSERT_TRUE(SteadyWindow("^Warning!$", "package-scripting"));
    ASSERT_TRUE(ClickToClose(BoxButton("Continue"), "^Warning!$", "package-scripting-stays"));
    const std::optional<XWindow> save = x.waitForWindow("^Save Compiled Project As", WindowTimeoutMs);
    ASSERT_TRUE(save.has_value()) << run_e2e::SaveForDiagnosis(x.screenshot(), "editor-no-save-dialog").toStdString();
    x.pressKey(*save, "ctrl+a");
    editor->type(*save, package);
    x.pressKey(*save, "Return");
    const std::optional<XWindow> done = x.waitForWindow("^Compilation Completed$", 120000);
    ASSERT_TRUE(done.has_value()) << run_e2e::SaveForDiagnosis(x.screenshot(), "editor-no-package").toStdString();
    x.pressKey(*done, "Escape"); // do not open the folder
    ASSERT_TRUE(x.waitForNoWindow("^Compilation Completed$", WindowTimeoutMs));
    EXPECT_GT(QFileInfo(package).size(), 0);
    // The Frames window makes the frames' thumbnails when it shows them; every other file stays.
    QMap<QString, QByteArray> after = FolderDigests(editor->sampleFolder());
    for (auto it = after.begin(); it != after.end();)
        it = it.key().startsWith(QLatin1String("Thumbnails/")) && !before.contains(it.key()) ? after.erase(it) : std::next(it);
    EXPECT_EQ(after, before) << "the sample's files changed";
    editor->stop();

    // The editor started with the package plays it to the same second frame.
    editor->launch({package});
    const std::optional<XWindow> packageTitle = SteadyWindow(run_e2e::TitleScreenPattern(), "editor-package-title");
    ASSERT_TRUE(packageTitle.has_value());
    EXPECT_TRUE(PlayToTheSecondFrame(*packageTitle, "editor-package").has_value());
}

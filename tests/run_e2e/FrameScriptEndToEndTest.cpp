// A frame whose script runs "immediately after the frame has appeared": `run` on a private X
// server, without a title screen, shows the script's box while the frame's colour already stands
// on the screen beside the box.
#include "EditorEndToEndTest.h"
#include "FrameFixtures.h"
#include "GameScreen.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "XSessionTest.h"

#include "storage/StoredColour.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using run_e2e::RunningGame;
using run_e2e::XSession;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = run_e2e::EffectTimeoutMs;
const QColor FrameColour(200, 40, 40);
const QString BoxTitle = QStringLiteral("Frame Script");

bool IsFrameColour(QRgb pixel)
{
    return std::abs(qRed(pixel) - FrameColour.red()) < 12 && std::abs(qGreen(pixel) - FrameColour.green()) < 12
           && std::abs(qBlue(pixel) - FrameColour.blue()) < 12;
}

class FrameScriptEndToEnd : public run_e2e::XSessionTest {};

} // namespace

TEST_F(FrameScriptEndToEnd, TheFrameIsOnScreenWhenItsScriptShowsABox)
{
    ProjectFixture project(temp.path(), QStringLiteral("Porch"));
    WriteGameStartingOn(project, QStringLiteral("Porch"));
    storage::FrameSettings frame;
    frame.FrameStyle = 0;
    frame.FrameBackground = QString::number(storage::StoredColourNumber(FrameColour));
    frame.RunScript = true;
    frame.Script = QStringLiteral("MsgBox |The frame has appeared.|, 0, |") + BoxTitle + u'|';
    WriteFrameSettings(project, QStringLiteral("Porch"), frame);

    RunningGame game(QStringLiteral(VH_RUN_PROGRAM), QDir::cleanPath(project.path()), QStringLiteral("Porch"));
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    const std::optional<XWindow> box = x.waitForWindow(QLatin1Char('^') + BoxTitle + QLatin1Char('$'), WindowTimeoutMs);
    ASSERT_TRUE(box.has_value()) << "no box from the frame's script: " << game.errorOutput().toStdString()
                                 << "; screenshot "
                                 << run_e2e::SaveForDiagnosis(x.screenshot(), "frame-script-no-box").toStdString();

    // The scene's top-left corner, centred on the screen, lies beside the box, which stays open.
    const QPoint corner((XSession::ScreenWidth - 320) / 2 + 6, (XSession::ScreenHeight - 200) / 2 + 6);
    ASSERT_FALSE(box->geometry.contains(corner));
    QImage screen;
    const bool drawn = run_e2e::WaitUntil(
        [&] {
            screen = x.screenshot();
            return IsFrameColour(screen.pixel(corner));
        },
        WindowTimeoutMs);
    EXPECT_TRUE(drawn) << "beside the box the screen shows " << QColor(screen.pixel(corner)).name().toStdString()
                       << "; screenshot " << run_e2e::SaveForDiagnosis(screen, "frame-script-box").toStdString();
    EXPECT_TRUE(x.waitForWindow(QLatin1Char('^') + BoxTitle + QLatin1Char('$'), 1000).has_value())
        << "the box closed by itself";
    game.killGroup();
}

// A frame script that loads controls on the game window of `run` (a text box, a list, a check box,
// a line, a shape and a picture box) on a private X server: they show where it placed them,
// typing reaches the text box and a click picks a list row, and a hotspot's script reads them
// back into an INI file and unloads them, after which the scene shows through again.
#include "Controls.h"
#include "FrameFixtures.h"
#include "GameScreen.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "Waits.h"
#include "XSessionTest.h"

#include "platform/IniFile.h"
#include "storage/StoredColour.h"

#include <QDir>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

using run_e2e::RunningGame;

// Each wait below gets this whole allowance for itself; it is not a budget for the test as a
// whole.
constexpr int TimeoutMs = run_e2e::EffectTimeoutMs;
const QColor FrameColour(40, 40, 90);
const QString Title = QStringLiteral("Desk");

// Each channel may differ by up to 23. That keeps the probed colours apart: the frame (40, 40, 90)
// and the box's blue (0, 0, 255) already differ by 40 in red and in green, so bare scene cannot
// pass for a control.
bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

// The frame's script; "|" stands for a double quote in the frame's file.
const char* const FrameScript =
    "Action.LoadControl TextBoxObject(0)\r\n"
    "Set T = TextBoxObject(1)\r\n"
    "T.Move 150, 150, 1800, 360 : T.Text = || : T.Visible = True\r\n"
    "Action.LoadControl ListBoxObject(0)\r\n"
    "Set L = ListBoxObject(1)\r\n"
    "L.Move 150, 750, 1800, 900 : L.AddItem |Apple| : L.AddItem |Pear| : L.AddItem |Plum| : L.Visible = True\r\n"
    "Action.LoadControl CheckBoxObject(0)\r\n"
    "Set C = CheckBoxObject(1)\r\n"
    "C.Move 2400, 150, 1500, 300 : C.Caption = |Lit| : C.Value = 1 : C.Visible = True\r\n"
    "Action.LoadControl LineObject(0)\r\n"
    "Set N = LineObject(1)\r\n"
    "N.X1 = 2400 : N.Y1 = 900 : N.X2 = 4500 : N.Y2 = 900 : N.BorderWidth = 4 : N.BorderColor = RGB(255, 0, 0) : N.Visible = True\r\n"
    "Action.LoadControl ShapeObject(0)\r\n"
    "Set S = ShapeObject(1)\r\n"
    "S.Move 2400, 1200, 900, 600 : S.FillStyle = 0 : S.FillColor = RGB(0, 255, 0) : S.BorderColor = RGB(0, 255, 0) : S.Visible = True\r\n"
    "Action.LoadControl PictureBoxObject(0)\r\n"
    "Set P = PictureBoxObject(1)\r\n"
    "P.Move 3600, 1200, 900, 600 : P.BackColor = RGB(0, 0, 255) : P.Visible = True\r\n"
    "T.SetFocus\r\n";

// The hotspot's script: what the controls hold, then every one unloaded.
const char* const ReadBackScript =
    "Action.WriteINI |Result.ini|, |R|, |Text|, TextBoxObject(1).Text\r\n"
    "Action.WriteINI |Result.ini|, |R|, |ListIndex|, ListBoxObject(1).ListIndex & |,| & ListBoxObject(1).Text\r\n"
    "Action.WriteINI |Result.ini|, |R|, |Check|, CheckBoxObject(1).Value\r\n"
    "Action.WriteINI |Result.ini|, |R|, |Line|, LineObject(1).X2 & |,| & LineObject(1).BorderWidth\r\n"
    "Action.WriteINI |Result.ini|, |R|, |Shape|, ShapeObject(1).Left & |,| & Hex(ShapeObject(1).FillColor)\r\n"
    "Action.WriteINI |Result.ini|, |R|, |Picture|, PictureBoxObject(1).Width & |,| & Hex(PictureBoxObject(1).BackColor)\r\n"
    "For Each o In Array(TextBoxObject(1), ListBoxObject(1), CheckBoxObject(1), LineObject(1), ShapeObject(1), PictureBoxObject(1))\r\n"
    "  Action.UnloadControl o\r\n"
    "Next\r\n"
    "Action.WriteINI |Result.ini|, |R|, |Counts|, TextBoxObject.Count & ListBoxObject.Count & CheckBoxObject.Count & "
    "LineObject.Count & ShapeObject.Count & PictureBoxObject.Count\r\n";

class ScriptControlsEndToEnd : public run_e2e::XSessionTest {};

} // namespace

// ASSERT guards what later steps build on, such as the window, the rectangles and the finished
// script; EXPECT is used where the rest can still tell something after a mismatch.
TEST_F(ScriptControlsEndToEnd, AFrameScriptsControlsShowTakeInputAndUnload)
{
    ProjectFixture project(temp.path(), Title);
    WriteGameStartingOn(project, QStringLiteral("Desk"), Title);
    WriteScriptedFrame(project, QStringLiteral("Desk"), FrameColour, QString::fromLatin1(FrameScript),
                       QString::fromLatin1(ReadBackScript));

    // The project has to be complete here, because its folder is copied now; the program then
    // works in the copy.
    RunningGame game(QStringLiteral(VH_RUN_PROGRAM), QDir::cleanPath(project.path()), Title);
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    const QString listing = temp.filePath(QStringLiteral("widget-listing.txt"));
    // Set before the start, since a child process gets its environment when it is launched.
    qputenv("VH_WIDGET_LISTING", listing.toLocal8Bit());
    // Unset on every way out, including a failed ASSERT, so that later tests in this process do
    // not pass the variable on.
    const auto noListing = qScopeGuard([] { qunsetenv("VH_WIDGET_LISTING"); });
    ASSERT_TRUE(game.start(x.display()));
    const std::optional<run_e2e::XWindow> window = x.waitForWindow(Title + QStringLiteral("$"), TimeoutMs);
    ASSERT_TRUE(window.has_value()) << "no game window: " << game.errorOutput().toStdString();

    const run_e2e::Controls controls(x, listing);
    const std::optional<QRect> scene = controls.rectOf(run_e2e::ControlNamed("", "PictureBox"), TimeoutMs);
    ASSERT_TRUE(scene.has_value());
    // Probes and clicks are given relative to the scene, so this is added to reach screen pixels
    // and subtracted to get back.
    const QPoint origin = scene->topLeft();

    // Each control where the script placed it (twips / 15 pixels into the scene).
    struct Probe {
        QPoint at;
        QColor colour;
        const char* what;
    };
    // The points lie in the middle of what they test. The line runs from 2400 to 4500 twips at
    // 900, so from pixel 160 to 300 at 60, with its middle at (230, 60). The shape starts at (160,
    // 80) and is 60 by 40, which puts its centre at (190, 100). The last point is right of the
    // check box, which ends at 260.
    const Probe shown[] = {{{230, 60}, QColor(255, 0, 0), "the line"},
                           {{190, 100}, QColor(0, 255, 0), "the shape"},
                           {{270, 100}, QColor(0, 0, 255), "the picture box"},
                           {{300, 20}, FrameColour, "the scene beside them"}};
    // Kept outside the lambda so that the last screenshot is still there for the messages after a
    // timeout.
    QImage screen;
    // All the points must match in one and the same screenshot.
    const bool allShown = run_e2e::WaitUntil(
        [&] {
            screen = x.screenshot();
            return std::all_of(std::begin(shown), std::end(shown),
                               [&](const Probe& probe) { return Near(screen.pixelColor(origin + probe.at), probe.colour); });
        },
        TimeoutMs);
    // Names each point that is wrong before the ASSERT below ends the test.
    for (const Probe& probe : shown)
        EXPECT_TRUE(Near(screen.pixelColor(origin + probe.at), probe.colour))
            << probe.what << " shows " << run_e2e::ColourText(screen, origin + probe.at).toStdString();
    ASSERT_TRUE(allShown) << "screenshot " << run_e2e::SaveForDiagnosis(screen, "script-controls-shown").toStdString();
    const std::optional<QRect> textBox = controls.rectOf(run_e2e::ControlNamed("", "TextBox"), TimeoutMs);
    const std::optional<QRect> list = controls.rectOf(run_e2e::ControlNamed("", "ListBox"), TimeoutMs);
    const std::optional<QRect> check = controls.rectOf(run_e2e::ControlNamed("", "CheckBox"), TimeoutMs);
    // The rectangles are dereferenced from here on, so all three must have been found.
    ASSERT_TRUE(textBox && list && check);
    // Positions are compared exactly: 150 / 15 = 10, 750 / 15 = 50 and 2400 / 15 = 160.
    EXPECT_EQ(textBox->topLeft() - origin, QPoint(10, 10));
    EXPECT_EQ(list->topLeft() - origin, QPoint(10, 50));
    EXPECT_EQ(check->topLeft() - origin, QPoint(160, 10));

    // The player types into the text box and picks the second row of the list.
    x.click(textBox->center());
    for (const char* key : {"H", "i"})
        x.pressKey(*window, QString::fromLatin1(key));
    // Rows count from 0, so row 1 is Pear, which the script reads back as "1,Pear".
    x.click(controls.at(run_e2e::RowOf("", "ListBox", 1), TimeoutMs));

    // The hotspot's script reads them back and unloads them.
    const QString result = QDir(game.gameFolder()).filePath(QStringLiteral("External/Result.ini"));
    // The point is below every control: the list ends at pixel 110 and the shape and picture box
    // at 120, so the click reaches the hotspot.
    x.click(origin + QPoint(60, 175));
    // Counts is the last value the script writes, so once it is there the others are written and
    // the controls unloaded.
    ASSERT_TRUE(run_e2e::WaitUntil([&] { return !platform::ReadINIValue(result, "R", "Counts").isEmpty(); }, TimeoutMs))
        << "no result from the hotspot's script: " << game.errorOutput().toStdString();
    EXPECT_EQ(platform::ReadINIValue(result, "R", "Text"), "Hi");
    EXPECT_EQ(platform::ReadINIValue(result, "R", "ListIndex"), "1,Pear");
    EXPECT_EQ(platform::ReadINIValue(result, "R", "Check"), "1");
    EXPECT_EQ(platform::ReadINIValue(result, "R", "Line"), "4500,4");
    // Positions read back in twips. Hex drops leading zeros, so RGB(0, 255, 0) gives FF00.
    EXPECT_EQ(platform::ReadINIValue(result, "R", "Shape"), "2400,FF00");
    // RGB keeps blue in the highest byte, so pure blue reads FF0000.
    EXPECT_EQ(platform::ReadINIValue(result, "R", "Picture"), "900,FF0000");
    // Six counts joined as text: each collection is down to one element after its element 1 was
    // unloaded. A picture box left loaded would give 111112.
    EXPECT_EQ(platform::ReadINIValue(result, "R", "Counts"), "111111");

    // Unloaded, they are gone from the scene.
    const bool allGone = run_e2e::WaitUntil(
        [&] {
            screen = x.screenshot();
            // The same points must now show the frame's colour. They cover the line, the shape and
            // the picture box; the other three controls are checked through the counts.
            return std::all_of(std::begin(shown), std::end(shown),
                               [&](const Probe& probe) { return Near(screen.pixelColor(origin + probe.at), FrameColour); });
        },
        TimeoutMs);
    EXPECT_TRUE(allGone) << "screenshot " << run_e2e::SaveForDiagnosis(screen, "script-controls-unloaded").toStdString();
    game.killGroup();
}

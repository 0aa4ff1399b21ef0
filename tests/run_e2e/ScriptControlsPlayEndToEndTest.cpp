// Controls that a frame script loads, with no colour set, as a player meets them on a dark scene,
// in the two programs that play games: `run` in a game's folder and the editor started with a
// package. Typed text and list rows are dark on a light field, a check box is readable and one
// click ticks it (Value 1, its mark shown) and a second clears it, and LoadControl on an element
// that is loaded already answers False and adds nothing.
#include "Controls.h"
#include "FrameFixtures.h"
#include "GameInstaller.h"
#include "GameScreen.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "Waits.h"
#include "XSessionTest.h"

#include "platform/MessageBox.h"
#include "storage/StoredColour.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <gtest/gtest.h>


namespace {

constexpr int TimeoutMs = 30000;
const QString Title = QStringLiteral("Porch");
const QColor SceneColour(30, 30, 60);

// The frame's script; "|" stands for a double quote in the frame's file. The list's second row
// tells what the two loads of the text box answered and how many text boxes there are then.
const char* const FrameScript =
    "Loads = Action.LoadControl(TextBoxObject(0)) & Action.LoadControl(TextBoxObject(1)) & TextBoxObject.Count\r\n"
    "Set T = TextBoxObject(1)\r\n"
    "T.Move 150, 150, 2400, 420 : T.Text = || : T.Visible = True\r\n"
    "Action.LoadControl ListBoxObject(0)\r\n"
    "Set L = ListBoxObject(1)\r\n"
    "L.Move 2850, 150, 1500, 900 : L.AddItem |MMMM| : L.AddItem |Loads | & Loads : L.Visible = True\r\n"
    "Action.LoadControl CheckBoxObject(0)\r\n"
    "Set C = CheckBoxObject(1)\r\n"
    "C.Move 150, 900, 1800, 360 : C.Caption = |MMMM| : C.Visible = True\r\n"
    "T.SetFocus\r\n";

// The hotspot's script: the check box's caption tells its value.
const char* const ReadBackScript = "CheckBoxObject(1).Caption = |Value | & CheckBoxObject(1).Value\r\n";

// Pixels of the area darker than a text colour may be, and lighter than a field is.
int DarkPixels(const QImage& screen, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += screen.valid(x, y) && qGray(screen.pixel(x, y)) < 100;
    return count;
}
int LightPixels(const QImage& screen, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += screen.valid(x, y) && qGray(screen.pixel(x, y)) > 200;
    return count;
}

// Dark writing on a light field: most of the area light, some of it dark.
::testing::AssertionResult ReadableOnLightField(const QImage& screen, const QRect& area)
{
    const int all = area.width() * area.height();
    const int light = LightPixels(screen, area);
    const int dark = DarkPixels(screen, area);
    if (light * 2 > all && dark >= 10)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << light << " light and " << dark << " dark of " << all << " pixels";
}

class ScriptControlsPlay : public run_e2e::XSessionTest {
protected:
    // The game: one frame on a dark colour whose script loads the controls, and a hotspot along
    // its bottom that reads the check box back.
    void WriteGame(ProjectFixture& project)
    {
        WriteGameStartingOn(project, QStringLiteral("Porch"), Title);
        WriteScriptedFrame(project, QStringLiteral("Porch"), SceneColour, QString::fromLatin1(FrameScript),
                           QString::fromLatin1(ReadBackScript));
    }

    // Plays the game on the screen; listing is the file the program lists its controls in.
    void Play(const QString& listing, const QString& name)
    {
        const std::optional<run_e2e::XWindow> window = x.waitForWindow(Title + QStringLiteral("$"), TimeoutMs);
        ASSERT_TRUE(window.has_value()) << "no game window " << run_e2e::SaveForDiagnosis(x.screenshot(), name).toStdString();
        const run_e2e::Controls controls(x, listing);
        const std::optional<QRect> scene = controls.rectOf(run_e2e::ControlNamed("", "PictureBox"), TimeoutMs);
        const std::optional<QRect> textBox = controls.rectOf(run_e2e::ControlNamed("", "TextBox"), TimeoutMs);
        const std::optional<QRect> list = controls.rectOf(run_e2e::ControlNamed("", "ListBox"), TimeoutMs);
        const std::optional<QRect> check = controls.rectOf(run_e2e::ControlNamed("", "CheckBox"), TimeoutMs);
        ASSERT_TRUE(scene && textBox && list && check);
        // The second load of element 1 failed and added nothing.
        EXPECT_TRUE(controls.rectOf(run_e2e::RowCalled("", "ListBox", "Loads TrueFalse2"), TimeoutMs).has_value());

        // The player types into the text box; the text shows dark on a light field.
        x.click(textBox->center());
        for (const char* key : {"M", "M", "M", "M"})
            x.pressKey(*window, QString::fromLatin1(key));
        const QRect inside = textBox->adjusted(3, 3, -3, -3);
        QImage screen;
        EXPECT_TRUE(run_e2e::WaitUntil([&] { return bool(ReadableOnLightField(screen = x.screenshot(), inside)); }, TimeoutMs))
            << "text box: " << ReadableOnLightField(screen, inside).message() << " "
            << run_e2e::SaveForDiagnosis(screen, name + "-text").toStdString();
        // The list's rows, and the check box with its caption, likewise.
        const QRect rows = list->adjusted(3, 3, -3, -3);
        EXPECT_TRUE(ReadableOnLightField(screen, rows)) << "list box " << run_e2e::SaveForDiagnosis(screen, name + "-list").toStdString();
        const QRect caption = check->adjusted(check->height(), 0, 0, 0);
        EXPECT_TRUE(ReadableOnLightField(screen, caption))
            << "check box " << run_e2e::SaveForDiagnosis(screen, name + "-check").toStdString();

        // One click on the box ticks it and shows its mark; a second clears it.
        const QPoint box = controls.at(run_e2e::ControlNamed("", "CheckBox"), TimeoutMs);
        const QRect square(box - QPoint(8, 8), QSize(17, 17));
        const int darkBefore = DarkPixels(screen, square);
        const QPoint hotspot = scene->topLeft() + QPoint(60, 175);
        for (const char* value : {"Value 1", "Value 0"}) {
            x.click(box);
            if (QLatin1String(value) == QLatin1String("Value 1")) {
                EXPECT_TRUE(run_e2e::WaitUntil([&] { return DarkPixels(screen = x.screenshot(), square) >= darkBefore + 6; }, TimeoutMs))
                    << "no check mark: " << DarkPixels(screen, square) << " dark pixels, " << darkBefore << " before "
                    << run_e2e::SaveForDiagnosis(screen, name + "-mark").toStdString();
            }
            x.click(hotspot);
            EXPECT_TRUE(controls.rectOf(run_e2e::ControlNamedCaptioned("", "CheckBox", value), TimeoutMs).has_value())
                << "the check box does not read " << value;
        }
    }
};

} // namespace

TEST_F(ScriptControlsPlay, InRunFromTheGamesFolder)
{
    ProjectFixture project(temp.path(), Title);
    WriteGame(project);
    run_e2e::RunningGame game(QStringLiteral(VH_RUN_PROGRAM), QDir::cleanPath(project.path()), Title);
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    const QString listing = temp.filePath(QStringLiteral("widget-listing.txt"));
    qputenv("VH_WIDGET_LISTING", listing.toLocal8Bit());
    const auto noListing = qScopeGuard([] { qunsetenv("VH_WIDGET_LISTING"); });
    ASSERT_TRUE(game.start(x.display()));
    Play(listing, QStringLiteral("script-controls-run"));
    game.killGroup();
}

// A package is played by the editor program that it is handed to.
TEST_F(ScriptControlsPlay, InThePackagePlayedByTheEditor)
{
    const QString root = temp.path() + u'/';
    const QString package = temp.filePath("Porch.vh1");
    {
        ProjectFixture project(temp.filePath("Projects"), Title);
        project.createAsEditor();
        WriteGame(project);
        const QString failure = run_e2e::BuildPackage(project.path(), root, package, Title, Title);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    const QString listing = temp.filePath(QStringLiteral("widget-listing.txt"));
    QProcess editor;
    QProcessEnvironment environment;
    environment.insert("VH_WIDGET_LISTING", listing);
    ASSERT_TRUE(run_e2e::StartEditorOnPackage(editor, QString(VH_BINARY_DIR) + "/apps/Varnholt v4.7.1", package, root,
                                              x.display(), environment))
        << editor.errorString().toStdString();
    const auto stop = qScopeGuard([&] {
        editor.kill();
        editor.waitForFinished(5000);
    });
    Play(listing, QStringLiteral("script-controls-package"));
}

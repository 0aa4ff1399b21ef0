// The hotspot properties dialog in the real editor on a private X server with a temporary home.
// A hotspot is drawn on Hall of the three-frame game, and in its dialog "Go to another frame" is
// ticked, Cellar picked in the Frames window, the transition ticked and a message typed. The
// working files are read back with the game's readers, reopening the dialog and pressing OK
// leaves them byte for byte, and `run`, copied beside the game, shows the message for a click on
// the new hotspot and then Cellar. The game's Key, dragged from the items window onto a new
// hotspot, opens the dialog for that item: its drop goes to Attic and removes the Key from the
// inventory, which `run` plays when the player drags the Key there.
#include "../../fixtures_support/TempFolder.h"
#include "EditorSession.h"
#include "FrameEditorScreen.h"
#include "PropertyDialogScreen.h"
#include "RunningGame.h"
#include "ThreeFrameGame.h"
#include "XSession.h"
#include "storage/FramePacking.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;
using run_e2e::XWindow;
namespace game3 = three_frame_game;
using frame_editor_e2e::ColourBox;
using frame_editor_e2e::Near;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
const QString ProjectName = QStringLiteral("Manor");
// The new hotspot, on a part of Hall that no hotspot covers, in scene pixels. Hall has three
// hotspots: this one is number 4.
constexpr QRect NewSpot(270, 20, 40, 60);
const QString Message = QStringLiteral("The way down.");
// The Key's inventory icon is of one colour.
const QColor KeyIconColour(255, 215, 0);

// The dialog's controls (EditorWindows.h); its tab captions and status bar's OK
// (PropertyDialogScreen.h).
namespace hp = run_e2e::hotspot_properties;
constexpr int PageCount = 7;
// The first box of the "Action" page, for an item drop ("Hide and disable this hotspot
// (permanently)." for a click).
constexpr run_e2e::Target FirstActionBox = hp::ActionBox("Remove the dragged item from the inventory.");
// The rows of the Frames window as the destination picker.
constexpr int AtticPickerRow = 0;
constexpr int CellarPickerRow = 1;

// The Frame Editor panel's "Manage Inventory Items...", and the first row of the items window's
// list beside the main menu.
constexpr run_e2e::Target ManageItemsButton = run_e2e::main_menu::ManageItemsButton;
constexpr run_e2e::Target FirstItemRow = run_e2e::items_window::Row(0);

class HotspotPropertiesEndToEnd : public frame_editor_e2e::EditorEndToEndTest {
protected:
    // The three-frame game in place of the sample, loaded, its Frames window as details and Hall
    // open in the frame editor; Hall's surface on the screen, or an empty rectangle.
    QRect OpenHall(QString* project, std::optional<QPoint>* menu)
    {
        *menu = StartOnProject(
            ProjectName, [](ProjectFixture& fixture) {
                game3::Write(fixture);
                fixture.sign();
            },
            project);
        if (!menu->has_value())
            return QRect();
        editor->showFramesAsDetails();
        return frame_editor_e2e::OpenFrame(x, *editor, 2, game3::HallColour);
    }
    // Draws NewSpot with the left button held; the dialog that opens for the new hotspot.
    std::optional<XWindow> DrawNewSpot(QPoint origin)
    {
        const QPoint from = origin + NewSpot.topLeft();
        const QPoint to = origin + NewSpot.topLeft() + QPoint(NewSpot.width(), NewSpot.height());
        if (!editor->xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "sleep", "0.2",
                              "mousedown", "1"}))
            return std::nullopt;
        for (int i = 1; i <= 6; ++i) {
            const QPoint step = from + (to - from) * i / 6;
            editor->xdotool({"mousemove", QString::number(step.x()), QString::number(step.y()), "sleep", "0.05"});
        }
        if (!editor->xdotool({"mouseup", "1"}))
            return std::nullopt;
        return SteadyWindow(DialogTitle);
    }
    struct NewSpotOnHall {
        QString project;
        QPoint menu;
        QRect surface;   // Hall's surface on the screen
        XWindow dialog;  // the new hotspot's dialog
    };
    // OpenHall, then DrawNewSpot; nothing (with a failure recorded and the screen saved under
    // name) when either fails.
    std::optional<NewSpotOnHall> OpenHallAndDrawNewSpot(const QString& name)
    {
        NewSpotOnHall opened;
        std::optional<QPoint> menu;
        const QRect hall = OpenHall(&opened.project, &menu);
        if (!menu || hall.isNull()) {
            ADD_FAILURE() << "Hall not open; " << Shot(name + "-no-hall");
            return std::nullopt;
        }
        opened.menu = *menu;
        opened.surface = hall;
        const std::optional<XWindow> dialog = DrawNewSpot(hall.topLeft());
        if (!dialog) {
            ADD_FAILURE() << "no dialog for the new hotspot; " << Shot(name + "-no-dialog");
            return std::nullopt;
        }
        opened.dialog = *dialog;
        return opened;
    }
    // The dialog of the hotspot at point, opened with the first entry of its menu.
    std::optional<XWindow> OpenFromMenu(QPoint point)
    {
        EXPECT_TRUE(run_e2e::ActAndWaitForChange(x, "the hotspot's menu open", [&] {
            editor->xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "sleep", "0.2", "click", "3"});
        }));
        x.pressKey("Down");
        x.pressKey("Return");
        return SteadyWindow(DialogTitle);
    }
    // The tab captions of the shown dialog; every page shown in turn for a look at its texts.
    QList<QPoint> ShowEveryPage(const XWindow& dialog, const QString& pictures)
    {
        const QList<QPoint> tabs = properties_e2e::TabCaptions(*editor, hp::Window);
        for (qsizetype n = tabs.size(); n >= 1; --n) {
            ClickAndWaitForChange(tabs[n - 1], dialog.geometry, QStringLiteral("page %1 shown").arg(n));
            run_e2e::SaveScreenshot(x.screenshot(), pictures.arg(n));
        }
        return tabs;
    }
    // Ticks "Go to another frame", which opens the Frames window as the picker at once, and picks
    // its row; false when no picker opened or it stayed.
    bool PickDestination(int row, const QString& picture)
    {
        const qsizetype framesWindows = x.visibleWindows("^Frames$").size();
        x.click(editor->at(hp::GoToAnotherFrameBox));
        if (!run_e2e::WaitFor(x, "the Frames window as the picker",
                              [&] { return x.visibleWindows("^Frames$").size() > framesWindows; }))
            return false;
        const QList<XWindow> frames = x.visibleWindows("^Frames$");
        if (!run_e2e::WaitForSteadyScreen(x, "the picker", frames.last().geometry))
            return false;
        run_e2e::SaveScreenshot(x.screenshot(), picture);
        x.click(editor->at(run_e2e::frames_window::ListRow(row)));
        if (!run_e2e::WaitFor(x, "the picker closed",
                              [&] { return x.visibleWindows("^Frames$").size() <= framesWindows; }))
            return false;
        EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the dialog with the destination"));
        return x.visibleWindows("^Frames$").size() == framesWindows;
    }
    bool PressOk(const XWindow&) { return properties_e2e::PressOk(x, *editor, hp::Window, DialogTitle, WindowTimeoutMs); }
    // `run` on the project, started from its title screen; Hall's scene on the screen, or an empty
    // rectangle.
    QRect StartOnHall(run_e2e::RunningGame& game)
    {
        if (!StartGame(game, ProjectName))
            return QRect();
        QRect scene;
        QImage screen;
        run_e2e::WaitUntil(
            [&] {
                screen = x.screenshot();
                scene = ColourBox(screen, screen.rect(), game3::HallColour);
                return scene.width() >= 300 && scene.height() >= 150;
            },
            run_e2e::EffectTimeoutMs);
        if (scene.width() < 300) {
            ADD_FAILURE() << run_e2e::SaveForDiagnosis(screen, "hotspot-properties-game-no-hall").toStdString();
            return QRect();
        }
        // The scene takes clicks once it stands still.
        const QRect shown(scene.topLeft(), QSize(320, 200));
        EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "Hall's scene in the game", shown));
        return shown;
    }

    // Clicks a box of the dialog and waits for it to show ticked.
    void tick(const XWindow& dialog, QPoint at, const QString& what) { ClickAndWaitForChange(at, dialog.geometry, what); }
    void tick(const XWindow& dialog, const run_e2e::Target& box, const QString& what)
    {
        tick(dialog, editor->at(box), what);
    }

    const QString DialogTitle = QStringLiteral("^Hotspot Properties$");
};

} // namespace

TEST_F(HotspotPropertiesEndToEnd, ANewHotspotsMessageAndDestinationPlayInTheGame)
{
    const std::optional<NewSpotOnHall> hall = OpenHallAndDrawNewSpot("hotspot-properties");
    ASSERT_TRUE(hall.has_value());
    const QString& project = hall->project;
    const QPoint origin = hall->surface.topLeft();
    std::optional<XWindow> dialog = hall->dialog;
    const QList<QPoint> tabs = ShowEveryPage(*dialog, QStringLiteral("hotspot-properties-page-%1"));
    ASSERT_EQ(tabs.size(), PageCount) << Shot("hotspot-properties-tabs");

    // Cellar is the picker's second row.
    ASSERT_TRUE(PickDestination(CellarPickerRow, "hotspot-properties-picker"))
        << Shot("hotspot-properties-no-picker");
    tick(*dialog, hp::TransitionBox, "the transition ticked");
    run_e2e::SaveScreenshot(x.screenshot(), "hotspot-properties-general");
    tick(*dialog, tabs[1], "the second page shown");
    tick(*dialog, hp::ShowMessageBox, "the message ticked");
    x.click(editor->at(hp::MessageText));
    EXPECT_TRUE(run_e2e::ActAndWaitForChange(
        x, "the message typed", [&] { editor->type(*dialog, Message); }, dialog->geometry));
    PictureOnceSteady(dialog->geometry, "hotspot-properties-action");
    ASSERT_TRUE(PressOk(*dialog)) << Shot("hotspot-properties-ok-refused");

    // The working files as the game reads them.
    const QString working = project + "/Temp/";
    run_e2e::WaitForFile(x, working + "4a.dat");
    run_e2e::WaitForFile(x, working + "4b.dat");
    const QByteArray appearance = FileBytes(working + "4a.dat");
    const QByteArray action = FileBytes(working + "4b.dat");
    ASSERT_FALSE(appearance.isEmpty());
    ASSERT_FALSE(action.isEmpty());
    {
        const storage::HotspotAppearance look = storage::LoadHotspotAppearanceFile(working + "4a.dat");
        EXPECT_EQ(QRect(int(look.Left / 15), int(look.Top / 15), int(look.Width / 15), int(look.Height / 15)), NewSpot);
        const storage::HotspotAction click = storage::LoadHotspotActionFile(working + "4b.dat");
        EXPECT_EQ(click.GoToFrame, 1);
        EXPECT_EQ(click.TargetFrame, "Cellar");
        EXPECT_EQ(click.UseTransition, 1);
        EXPECT_EQ(click.ShowMessage, 1);
        EXPECT_EQ(click.MessageText, Message);
    }

    // Reopened from the hotspot's menu, OK changes no byte.
    dialog = OpenFromMenu(origin + NewSpot.center());
    ASSERT_TRUE(dialog.has_value()) << Shot("hotspot-properties-no-reopen");
    run_e2e::SaveScreenshot(x.screenshot(), "hotspot-properties-reopened");
    ASSERT_TRUE(PressOk(*dialog));
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the frame editor after OK"));
    EXPECT_EQ(FileBytes(working + "4a.dat"), appearance);
    EXPECT_EQ(FileBytes(working + "4b.dat"), action);

    ASSERT_TRUE(frame_editor_e2e::LeaveFrame(x, *editor, hall->surface, game3::HallColour)) << Shot("hotspot-properties-hall-stays");
    editor->stop();

    // `run`: the message for a click on the new hotspot, then Cellar.
    run_e2e::RunningGame game(QStringLiteral(VH_RUN_PROGRAM), project, ProjectName);
    const QRect scene = StartOnHall(game);
    ASSERT_FALSE(scene.isNull());
    x.click(scene.topLeft() + NewSpot.center());
    // The message bar covers the scene's lower part while the transition to Cellar (green) runs.
    const QPoint bar = scene.topLeft() + QPoint(160, 175);
    const QPoint middle = scene.topLeft() + QPoint(160, 100);
    bool messageShown = false;
    bool cellar = false;
    bool clickedAway = false;
    QImage screen;
    QElapsedTimer clock;
    clock.start();
    run_e2e::WaitUntil(
        [&] {
            screen = x.screenshot();
            cellar = Near(screen.pixel(middle), game3::CellarColour, 8);
            // The bar stands out from the scene above it, Hall's, Cellar's or a blend of both.
            if (!messageShown && !Near(screen.pixel(bar), QColor::fromRgb(screen.pixel(middle)), 8)) {
                messageShown = true;
                run_e2e::SaveScreenshot(screen, "hotspot-properties-game-message");
            }
            // A message that waits for the player is answered with a click once.
            if (messageShown && !clickedAway && clock.elapsed() > 8000) {
                x.click(bar);
                clickedAway = true;
            }
            return cellar;
        },
        run_e2e::EffectTimeoutMs, run_e2e::FrameMs);
    run_e2e::SaveScreenshot(screen, "hotspot-properties-game-end");
    EXPECT_TRUE(messageShown) << run_e2e::SaveForDiagnosis(screen, "hotspot-properties-game-no-message").toStdString();
    EXPECT_TRUE(cellar) << run_e2e::SaveForDiagnosis(screen, "hotspot-properties-game-no-cellar").toStdString();
    game.killGroup();
}

TEST_F(HotspotPropertiesEndToEnd, AnItemDroppedOnAHotspotPlaysItsActionAndLeavesTheInventory)
{
    // A new hotspot that does nothing when clicked.
    const std::optional<NewSpotOnHall> hall = OpenHallAndDrawNewSpot("item-drop");
    ASSERT_TRUE(hall.has_value());
    const QString& project = hall->project;
    std::optional<XWindow> dialog = hall->dialog;
    ASSERT_TRUE(PressOk(*dialog)) << Shot("item-drop-new-hotspot-refused");
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the frame editor after OK"));

    // The Key dragged from the items window onto it opens the dialog for the drop. The items
    // window covers no part of the surface, which may have moved to make room for it.
    x.click(editor->at(ManageItemsButton));
    const std::optional<QRect> key = editor->rectOf(FirstItemRow);
    ASSERT_TRUE(key.has_value()) << Shot("item-drop-no-items-window");
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the items window"));
    run_e2e::SaveScreenshot(x.screenshot(), "item-drop-items-window");
    const QRect items = editor->windowRect(run_e2e::items_window::Window);
    const QRect surface = frame_editor_e2e::ColourBox(x.screenshot(), frame_editor_e2e::WorkArea, game3::HallColour, 2);
    ASSERT_GE(surface.width(), 250) << Shot("item-drop-surface-hidden");
    EXPECT_FALSE(items.intersects(surface)) << Shot("item-drop-surface-covered");
    const QPoint origin = surface.topLeft();
    x.drag(key->center(), origin + NewSpot.center());
    dialog = SteadyWindow(DialogTitle);
    ASSERT_TRUE(dialog.has_value()) << Shot("item-drop-no-dialog");
    const QList<QPoint> tabs = ShowEveryPage(*dialog, QStringLiteral("item-drop-page-%1"));
    ASSERT_EQ(tabs.size(), PageCount) << Shot("item-drop-tabs");

    // The drop goes to Attic, the picker's first row, and takes the Key out of the inventory.
    ASSERT_TRUE(PickDestination(AtticPickerRow, "item-drop-picker")) << Shot("item-drop-no-picker");
    tick(*dialog, tabs[1], "the second page shown");
    tick(*dialog, FirstActionBox, "the first action ticked");
    run_e2e::SaveScreenshot(x.screenshot(), "item-drop-action");
    ASSERT_TRUE(PressOk(*dialog)) << Shot("item-drop-ok-refused");

    const QString drop = project + "/Temp/4_Key.drg";
    run_e2e::WaitForFile(x, drop);
    const QByteArray written = FileBytes(drop);
    ASSERT_FALSE(written.isEmpty()) << "no item-drop file";
    {
        const storage::HotspotAction action = storage::LoadHotspotActionFile(drop);
        EXPECT_EQ(action.GoToFrame, 1);
        EXPECT_EQ(action.TargetFrame, "Attic");
        EXPECT_EQ(action.HideHotspot, 1); // for a drop: the dragged item is removed
    }
    // Dropped again, the dialog shows the drop as written and OK changes no byte.
    x.drag(editor->at(FirstItemRow), origin + NewSpot.center());
    dialog = SteadyWindow(DialogTitle);
    ASSERT_TRUE(dialog.has_value()) << Shot("item-drop-no-second-dialog");
    ASSERT_TRUE(PressOk(*dialog)) << Shot("item-drop-second-ok-refused");
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the frame editor after OK"));
    EXPECT_EQ(FileBytes(drop), written);

    ASSERT_TRUE(ClickAndWaitForChange(editor->at(run_e2e::main_menu::BackToFrameEditorLink), {}, "the Frame Editor panel"));
    ASSERT_TRUE(frame_editor_e2e::LeaveFrame(x, *editor, surface, game3::HallColour)) << Shot("item-drop-hall-stays");
    editor->stop();

    // `run`: the Key picked up, its icon in the bar that the pointer brings down, dragged onto the
    // new hotspot: Attic, and the bar without the Key.
    run_e2e::RunningGame game(QStringLiteral(VH_RUN_PROGRAM), project, ProjectName);
    const QRect scene = StartOnHall(game);
    ASSERT_FALSE(scene.isNull());
    x.click(scene.topLeft() + game3::KeySpot);
    const QPoint tab = scene.topLeft() + QPoint(5, 5);
    const QRect bar(scene.topLeft(), QSize(scene.width(), 60));
    QImage screen;
    QRect icon;
    // The pointer brought to the bar's tab until the bar is down with the Key's icon.
    run_e2e::WaitUntil(
        [&] {
            editor->xdotool({"mousemove", QString::number(tab.x()), QString::number(tab.y())});
            screen = x.screenshot();
            icon = ColourBox(screen, bar, KeyIconColour, 8);
            return icon.width() >= 20;
        },
        run_e2e::EffectTimeoutMs, 300);
    ASSERT_GE(icon.width(), 20) << run_e2e::SaveForDiagnosis(screen, "item-drop-game-no-key").toStdString();
    run_e2e::SaveScreenshot(screen, "item-drop-game-inventory");
    x.drag(icon.center(), scene.topLeft() + NewSpot.center());
    const QPoint middle = scene.topLeft() + QPoint(160, 100);
    const bool attic = run_e2e::WaitUntil(
        [&] {
            screen = x.screenshot();
            return Near(screen.pixel(middle), game3::AtticColour, 8);
        },
        run_e2e::EffectTimeoutMs);
    ASSERT_TRUE(attic) << run_e2e::SaveForDiagnosis(screen, "item-drop-game-no-attic").toStdString();
    // The bar comes down again (it covers Attic's blue at its top) without the Key.
    const bool barDown = run_e2e::WaitUntil(
        [&] {
            editor->xdotool({"mousemove", QString::number(tab.x()), QString::number(tab.y())});
            screen = x.screenshot();
            return !Near(screen.pixel(scene.topLeft() + QPoint(160, 20)), game3::AtticColour, 8);
        },
        run_e2e::EffectTimeoutMs, 300);
    run_e2e::SaveScreenshot(screen, "item-drop-game-attic");
    EXPECT_TRUE(barDown) << run_e2e::SaveForDiagnosis(screen, "item-drop-game-no-bar").toStdString();
    EXPECT_TRUE(ColourBox(screen, bar, KeyIconColour, 8).isEmpty())
        << run_e2e::SaveForDiagnosis(screen, "item-drop-game-key-stays").toStdString();
    game.killGroup();
}

// A small game played from its title screen on the offscreen platform with the game's own scene,
// inventory, dialogues and hotspot actions: clicks and an item drag at pixel positions of the
// window move it from frame to frame and change its variable and inventory.
#include "GameTestFixture.h"
#include "ThreeFrameGame.h"

#include "player/windows/GameInventory.h"
#include "player/windows/HotspotActions.h"
#include "player/windows/SavedGamesWindows.h"
#include "player/windows/SceneBuilder.h"
#include "player/windows/frmWelcome.h"
#include "storage/ProjectVariables.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QWindow>

namespace {

namespace game3 = three_frame_game;

class GamePlayEndToEnd : public GameTestBase {
protected:
    void SetUp() override
    {
        GameTestBase::SetUp();
        game3::Write(*project);
        player::ResetGameServices(); // the game's own services below, null media and scripts
    }
    void TearDown() override
    {
        actions.reset();
        inventory.reset();
        dialogs.reset();
        welcome.reset();
        GameTestBase::TearDown();
        scene.reset();
    }

    // Initialises the game as `run` does and presses Start on its title screen.
    void startFromTitleScreen()
    {
        storage::ResetProjectPaths();
        ASSERT_TRUE(storage::InitializeProject(project->path()).ready());
        scene = std::make_unique<player::SceneBuilder>();
        welcome = std::make_unique<player::frmWelcome>([this]() -> player::Game& {
            actions.reset();
            inventory.reset();
            dialogs.reset();
            game = std::make_unique<player::Game>();
            dialogs = player::InstallGamePlayerDialogs(*game);
            inventory = player::InstallGameInventory(*game);
            actions = player::InstallHotspotActions(*game, dialogs->dialogue, inventory->inventory.get());
            return *game;
        });
        welcome->Form_Load();
        ASSERT_TRUE(welcome->isVisible());
        QTest::mouseClick(welcome->lblButton[0], Qt::LeftButton);
        ASSERT_TRUE(game && game->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(game.get()));
    }

    QPoint windowPoint(const QPoint& scenePoint) const
    {
        return game->mapFromGlobal(game->PictureBox->mapToGlobal(scenePoint));
    }
    void click(const QPoint& scenePoint)
    {
        QTest::mouseClick(game->windowHandle(), Qt::LeftButton, {}, windowPoint(scenePoint));
        settle();
    }
    // Lets the queued click or drop and what it started run to their end.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A point of the background that no hotspot, the bar or the message bar covers.
    QColor sceneColour() const { return game->PictureBox->grab().toImage().pixelColor(300, 70); }
    int doorOpen() const { return storage::GetVariableValue("DoorOpen"); }
    bool shown(int hotspot) const { return game->Area[size_t(hotspot)]->isVisible(); }

    std::unique_ptr<player::SceneBuilder> scene;
    std::unique_ptr<player::frmWelcome> welcome;
    std::unique_ptr<player::GamePlayerDialogs> dialogs;
    std::unique_ptr<player::GameInventoryInstall> inventory;
    std::unique_ptr<player::HotspotActionsInstall> actions;
};

} // namespace

TEST_F(GamePlayEndToEnd, ClicksAndAnItemDragWalkThroughTheGame)
{
    ASSERT_NO_FATAL_FAILURE(startFromTitleScreen());
    EXPECT_EQ(sceneColour(), game3::HallColour);
    EXPECT_FALSE(shown(3)); // the stairs wait for the open door

    click(game3::StairsSpot); // the hidden stairs: only the background is there
    EXPECT_EQ(sceneColour(), game3::HallColour);

    click(game3::KeySpot);
    ASSERT_EQ(game->ObjectsCount, 1);
    EXPECT_EQ(inventory->inventory->names(), QStringList({"Key"}));
    EXPECT_FALSE(shown(1)); // picked up for good

    click(game3::DoorSpot);
    EXPECT_TRUE(game->LabelMessageBox->isVisible());
    EXPECT_EQ(game->LabelMessageBox->text(), "Locked");
    EXPECT_EQ(sceneColour(), game3::HallColour);

    // The pointer on the bar's tab brings the bar down; the key is dragged onto the door.
    QTest::mouseMove(game->windowHandle(), windowPoint(game->Inventory2->geometry().center()));
    settle();
    ASSERT_EQ(game->Inventory1->y(), 0);
    const QPoint keyIcon = game->PickedObject[1]->mapTo(game->PictureBox, QPoint(16, 16));
    QTest::mousePress(game->windowHandle(), Qt::LeftButton, {}, windowPoint(keyIcon));
    QTest::mouseMove(game->windowHandle(), windowPoint(game3::DoorSpot));
    QTest::mouseRelease(game->windowHandle(), Qt::LeftButton, {}, windowPoint(game3::DoorSpot));
    settle();
    EXPECT_EQ(doorOpen(), 1);
    EXPECT_EQ(game->ObjectsCount, 0);
    EXPECT_EQ(sceneColour(), game3::CellarColour);
    EXPECT_EQ(player::GameModule().ClickPosX, game3::DoorSpot.x());
    EXPECT_EQ(player::GameModule().ClickPosY, game3::DoorSpot.y());

    click(game3::BackSpot);
    EXPECT_EQ(sceneColour(), game3::HallColour);
    EXPECT_TRUE(shown(3));
    EXPECT_FALSE(shown(1));

    click(game3::StairsSpot);
    EXPECT_EQ(sceneColour(), game3::AtticColour);

    click(game3::AtticSpot);
    EXPECT_EQ(sceneColour(), game3::HallColour);
    EXPECT_EQ(doorOpen(), 0);
    EXPECT_FALSE(shown(3));
    // Going back took Cellar off the visited frames.
    EXPECT_EQ(game->FramesHistory, QStringList({"Hall", "Attic", "Hall"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// An item whose file is gone cannot be picked up: the game says so and goes on.
TEST_F(GamePlayEndToEnd, ItemWithoutItsFileIsReportedAndTheGameGoesOn)
{
    ASSERT_TRUE(QFile::remove(project->file("Areas/Key.obj")));
    ASSERT_NO_FATAL_FAILURE(startFromTitleScreen());
    click(game3::KeySpot);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(" Unable to pick up the item named 'Key'."))
        << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(game->ObjectsCount, 0);
    click(game3::DoorSpot);
    EXPECT_EQ(game->LabelMessageBox->text(), "Locked");
}

// A right click on a hotspot opens the menus or the inventory but never performs its action.
TEST_F(GamePlayEndToEnd, RightClickNeverActs)
{
    ASSERT_NO_FATAL_FAILURE(startFromTitleScreen());
    QTest::mouseClick(game->windowHandle(), Qt::RightButton, {}, windowPoint(game3::KeySpot));
    settle();
    EXPECT_EQ(game->ObjectsCount, 0);
    EXPECT_TRUE(shown(1));
}

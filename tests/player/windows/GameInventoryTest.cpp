#include "InventoryTestFixture.h"

#include "platform/Clock.h"
#include "player/windows/GameTimer.h"
#include "player/windows/SavedGameLinks.h"
#include "storage/ProjectPaths.h"

#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

const QString SampleAreas = QStringLiteral(VH_FIXTURES_DIR "/../../samples/VarnholtKey/Areas/");

class GameInventoryTest : public InventoryTestBase {
protected:
    void SetUp() override
    {
        InventoryTestBase::SetUp();
        ASSERT_TRUE(QFile::copy(SampleAreas + "Key.obj", project->file("Areas/Key.obj")));
        ASSERT_TRUE(QFile::copy(SampleAreas + "Key.ico", project->file("Areas/Key.ico")));
        writeFile("Areas/Lamp.obj", "\"Key.ico\"\r\n");
        writeFile("Areas/Broken.obj", "\"Missing.ico\"\r\n");
        auto& s = project->settings();
        s.InventorySpacingH = 10;
        s.InventorySpacingV = 10;
        s.InventoryInvisibleWhenEmpty = true;
        s.RightClickOpensInventory = false;
    }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(project->file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

} // namespace

TEST_F(GameInventoryTest, PickedItemsSitInTheBarAndGrowItByRows)
{
    project->settings().ProjectWidth = 120; // two icons a row: 120 / 42
    player::GameInventory& inventory = start();
    EXPECT_FALSE(game->Inventory2->isVisibleTo(game->PictureBox)); // invisible while empty
    for (const char* name : {"Key", "Lamp", "KEY"})
        inventory.AddPickedObject(name, false);
    ASSERT_EQ(game->ObjectsCount, 3);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(game->Inventory2->isVisibleTo(game->PictureBox));
    EXPECT_EQ(game->PickedObject[2]->geometry(), QRect(52, 10, 32, 32));
    EXPECT_EQ(game->PickedObject[3]->geometry(), QRect(10, 52, 32, 32));
    EXPECT_EQ(game->PickedObject[3]->parentWidget(), game->Inventory1);
    EXPECT_EQ(game->Inventory1->height(), 94);
    EXPECT_EQ(game->Inventory1->y(), -94); // still hidden: no pop-up
    EXPECT_EQ(player::SavedGamePlayerLinks().inventoryNames(), QStringList({"Key", "Lamp", "KEY"}));
    EXPECT_EQ(game->PickedObject[3]->toolTip(), "KEY");

    // The icon is drawn: the bar shown has pixels other than black at the first item.
    inventory.ShowInventory();
    EXPECT_EQ(game->Inventory1->y(), 0);
    const QImage bar = game->Inventory1->grab().toImage();
    bool drawn = false;
    for (int y = 10; y < 42 && !drawn; ++y)
        for (int x = 10; x < 42 && !drawn; ++x)
            drawn = bar.pixelColor(x, y) != QColor(Qt::black);
    EXPECT_TRUE(drawn);

    inventory.RemovePickedObject(1);
    EXPECT_EQ(inventory.names(), QStringList({"Lamp", "KEY"}));
    EXPECT_EQ(game->PickedObject.size(), 3u);
    EXPECT_EQ(game->Inventory1->height(), 52);
    inventory.RemovePickedObject(1);
    inventory.RemovePickedObject(1);
    EXPECT_EQ(game->ObjectsCount, 0);
    EXPECT_FALSE(game->Inventory2->isVisibleTo(game->PictureBox));
    EXPECT_EQ(game->Inventory1->height(), 52); // keeps its height when the last item goes
}

TEST_F(GameInventoryTest, FailedPickUpsShowTheMessageAndTheGameGoesOn)
{
    player::GameInventory& inventory = start();
    boxes.clear();
    for (const char* name : {"Rope", "Broken", "..\\..\\Key"})
        inventory.AddPickedObject(name, false);
    // The missing icon is named by the media lookup's own box first.
    ASSERT_EQ(boxes.shown().size(), 4);
    EXPECT_TRUE(boxes.shown()[0].text.contains("Unable to pick up the item named 'Rope'. The item may be unavailable, "
                                               "or the icon '' associated to the item may be corrupt."));
    EXPECT_TRUE(boxes.shown()[1].text.contains("Missing.ico"));
    EXPECT_TRUE(boxes.shown()[2].text.contains("or the icon 'Missing.ico' associated"));
    EXPECT_TRUE(boxes.shown()[3].text.contains("Unable to pick up the item named '..\\..\\Key'"));
    // What was done stays: the broken icon counts, with an empty picture.
    EXPECT_EQ(game->ObjectsCount, 1);
    inventory.RemovePickedObject(5);
    EXPECT_TRUE(boxes.shown().last().text.contains("Unable to remove the item from the inventory."));
    inventory.AddPickedObject("Key", false);
    EXPECT_EQ(inventory.names(), QStringList({"Broken", "Key"}));
    // Saved games pick up through the link.
    player::SavedGamePlayerLinks().addPickedObject("Lamp");
    EXPECT_EQ(game->ObjectsCount, 3);
}

TEST_F(GameInventoryTest, ItemOnItemFilesCombineItems)
{
    writeFile("Areas/Key_on_Lamp.drg",
              "1\r\n1\r\n1\r\n\"Key\"\r\n#FALSE#\r\n0\r\n\"\"\r\n#TRUE#\r\n\"Door = |open|\"\r\n");
    writeFile("Areas/Lamp_on_Key.drg", "0\r\n1\r\n0\r\n\"\"\r\n"); // an older file: no script
    writeFile("Areas/Key_on_Key.drg", "1\r\n");                    // damaged
    player::GameInventory& inventory = start();
    for (const char* name : {"Key", "Broken", "Lamp"})
        inventory.AddPickedObject(name, true);
    boxes.clear();

    inventory.DropItemOnItem(1, 1); // on itself: nothing
    inventory.DropItemOnItem(2, 1); // no file: nothing, no message
    EXPECT_EQ(game->ObjectsCount, 3);
    EXPECT_TRUE(boxes.shown().isEmpty());

    inventory.DropItemOnItem(1, 3); // removes Key and then the Lamp now at place 2
    EXPECT_EQ(inventory.names(), QStringList({"Broken", "Key"}));
    EXPECT_EQ(services.count("script:Door = \"open\""), 1);

    inventory.AddPickedObject("Lamp", true);
    inventory.DropItemOnItem(3, 2); // Lamp on Key removes Key only
    EXPECT_EQ(inventory.names(), QStringList({"Broken", "Lamp"}));

    inventory.AddPickedObject("Key", true);
    inventory.AddPickedObject("Key", true);
    inventory.DropItemOnItem(3, 4);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains("Unable to combine items."));
    EXPECT_EQ(game->ObjectsCount, 4);
}

TEST_F(GameInventoryTest, AutoPopUpStaysUntilTheTimerEndsIt)
{
    project->settings().InventoryAutoPopUp = true;
    project->settings().InventoryDisappearProgressively = true;
    project->settings().InventoryAppearProgressively = true;
    player::GameInventory& inventory = start();
    inventory.AddPickedObject("Key", false);
    EXPECT_EQ(game->Inventory1->y(), 0);
    EXPECT_TRUE(inventory.slide().poppedUp);
    EXPECT_TRUE(game->TimerInventory->isCounting());
    EXPECT_EQ(game->TimerInventory->Interval(), 2000);
    inventory.RequestHideInventory(); // the mouse over the scene does not hide a popped-up bar
    EXPECT_EQ(game->Inventory1->y(), 0);
    inventory.TimerInventory_Timer();
    EXPECT_FALSE(game->TimerInventory->Enabled());
    EXPECT_EQ(game->Inventory1->y(), -52);
    EXPECT_FALSE(inventory.InventoryShown());
}

TEST_F(GameInventoryTest, RightClickBarIsNotHiddenByTheMouseAndStaticItemsSitOnTheScene)
{
    project->settings().RightClickOpensInventory = true;
    player::GameInventory& inventory = start();
    inventory.AddPickedObject("Key", true);
    inventory.ShowInventory();
    inventory.RequestHideInventory();
    EXPECT_EQ(game->Inventory1->y(), 0);
    EXPECT_TRUE(game->imgShowMenus->isVisibleTo(game->Inventory1));
    inventory.HideInventory();
    EXPECT_EQ(game->Inventory1->y(), -52);
    install.reset();

    project->settings().UseDropDownInventory = false;
    player::GameInventory& flat = start();
    flat.AddPickedObject("Key", false);
    EXPECT_EQ(game->PickedObject[1]->parentWidget(), game->PictureBox);
    EXPECT_EQ(game->PickedObject[1]->pos(), QPoint(10, 10));
    EXPECT_FALSE(game->Inventory1->isVisibleTo(game->PictureBox));
}

TEST_F(GameInventoryTest, DraggingAnIconOntoAnotherCombinesThem)
{
    writeFile("Areas/Key_on_Lamp.drg", "0\r\n1\r\n0\r\n\"\"\r\n");
    player::GameInventory& inventory = start();
    game->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game.get()));
    inventory.AddPickedObject("Key", true);
    inventory.AddPickedObject("Lamp", true);
    inventory.ShowInventory();
    QWindow* window = game->windowHandle();
    const auto at = [this](QLabel* item) { return game->mapFromGlobal(item->mapToGlobal(QPoint(16, 16))); };
    const QPoint overKey = at(game->PickedObject[1]);
    const QPoint overLamp = at(game->PickedObject[2]);
    // Pressing an item sends the bar up; dragging over its tab brings it down again.
    QTest::mousePress(window, Qt::LeftButton, {}, overKey);
    EXPECT_EQ(inventory.DraggedItemIndex(), 1);
    QTest::mouseRelease(window, Qt::LeftButton, {}, overKey); // let go on itself: nothing
    QCoreApplication::processEvents();
    EXPECT_EQ(game->ObjectsCount, 2);
    inventory.ShowInventory();
    QTest::mousePress(window, Qt::LeftButton, {}, overKey);
    EXPECT_EQ(game->Inventory1->y(), -52);
    QTest::mouseMove(window, game->mapFromGlobal(game->Inventory2->mapToGlobal(QPoint(1, 1))));
    EXPECT_EQ(game->Inventory1->y(), 0);
    QTest::mouseMove(window, overLamp);
    QTest::mouseRelease(window, Qt::LeftButton, {}, overLamp);
    QCoreApplication::processEvents();
    EXPECT_EQ(inventory.names(), QStringList({"Key"}));
    EXPECT_EQ(inventory.DraggedItemIndex(), 0);
}

namespace {

// Counts the moves of a control while it lives.
class MoveCount : public QObject {
public:
    explicit MoveCount(QWidget* control) : control_(control) { control->installEventFilter(this); }
    ~MoveCount() override { control_->removeEventFilter(this); }
    int moves = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move)
            ++moves;
        return false;
    }

private:
    QWidget* control_;
};

} // namespace

// The pointer over the tab brings the bar down; a click on the tab or on the bar then belongs to
// them and leaves the bar where the pointer asked for it, not even sending it up for a moment,
// whatever the button, also in a game whose right button opens and closes the bar (and whose bar
// shows the menu button).
TEST_F(GameInventoryTest, AClickOnTheTabOrTheBarLeavesTheBarOpen)
{
    // A background picture along the bar's left half, under its one item.
    QImage background(160, 52, QImage::Format_RGB32);
    background.fill(Qt::darkBlue);
    ASSERT_TRUE(background.save(project->file("Areas/back.bmp"), "BMP"));
    project->settings().InventoryCustomGraphics = true;
    project->settings().InventoryBackgroundPicture = "back.bmp";
    player::GameInventory& inventory = start();
    const QString graphics = storage::ApplicationPaths().InventoryGraphicsPath;
    storage::ApplicationPaths().InventoryGraphicsPath = project->file("Areas/");
    const auto restorePath = qScopeGuard([graphics] { storage::ApplicationPaths().InventoryGraphicsPath = graphics; });
    inventory.Load_InventoryBackground();
    ASSERT_TRUE(game->Inventory_Background->isVisibleTo(game->Inventory1));
    game->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game.get()));
    inventory.AddPickedObject("Key", true);
    ASSERT_EQ(game->Inventory1->y(), -52);
    QWindow* window = game->windowHandle();
    const auto inWindow = [this](QWidget* control, QPoint point) {
        return game->mapFromGlobal(control->mapToGlobal(point));
    };
    const QPoint overTab = inWindow(game->Inventory2, QPoint(2, 2));
    QTest::mouseMove(window, overTab);
    QCoreApplication::processEvents();
    ASSERT_EQ(game->Inventory1->y(), 0) << "the pointer over the tab brings the bar down";
    ASSERT_TRUE(inventory.InventoryShown());

    // The bar's own ground: right of the background picture and the only item, left of the menu
    // button, under nothing else.
    const auto controlAt = [this](QPoint inWindowPoint) {
        return game->PictureBox->childAt(game->PictureBox->mapFromGlobal(game->mapToGlobal(inWindowPoint)));
    };
    const QPoint overBar = inWindow(game->Inventory1, QPoint(background.width() + 40, 26));
    ASSERT_EQ(controlAt(overBar), game->Inventory1);
    const QPoint overBackground = inWindow(game->Inventory_Background, QPoint(120, 40));
    ASSERT_EQ(controlAt(overBackground), game->Inventory_Background);
    const struct {
        const char* where;
        QPoint point;
        Qt::MouseButton button;
        bool twice;
        bool rightClickOpensInventory;
    } clicks[] = {
        {"the tab", overTab, Qt::LeftButton, false, false},
        {"the tab, double", overTab, Qt::LeftButton, true, false},
        {"the tab, middle button", overTab, Qt::MiddleButton, false, false},
        {"the tab, right button", overTab, Qt::RightButton, false, false},
        {"the bar", overBar, Qt::LeftButton, false, false},
        {"the bar, double", overBar, Qt::LeftButton, true, false},
        {"the bar, right button", overBar, Qt::RightButton, false, false},
        {"the background picture", overBackground, Qt::LeftButton, false, false},
        {"the tab, right button opening the bar", overTab, Qt::RightButton, false, true},
        {"the tab, double right button opening the bar", overTab, Qt::RightButton, true, true},
        {"the bar, right button opening the bar", overBar, Qt::RightButton, false, true},
        {"the background picture, right button opening the bar", overBackground, Qt::RightButton, false, true},
        {"the bar, left button, right button opening the bar", overBar, Qt::LeftButton, false, true},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.where);
        inventory.ShowInventory(); // every click finds the bar open
        if (storage::ProjectSettings().RightClickOpensInventory != click.rightClickOpensInventory) {
            storage::ProjectSettings().RightClickOpensInventory = click.rightClickOpensInventory;
            inventory.Load_InventoryBackground();
            ASSERT_EQ(game->imgShowMenus->isVisibleTo(game->Inventory1), click.rightClickOpensInventory);
            ASSERT_EQ(controlAt(overBar), game->Inventory1);
        }
        QTest::mouseMove(window, click.point);
        const MoveCount bar(game->Inventory1);
        if (click.twice)
            QTest::mouseDClick(window, click.button, {}, click.point);
        else
            QTest::mouseClick(window, click.button, {}, click.point);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar.moves, 0);
        EXPECT_EQ(game->Inventory1->y(), 0);
        EXPECT_TRUE(inventory.InventoryShown());
    }
}

TEST_F(GameInventoryTest, TheSlideAndThePopUpTimerRunOnTheFakeClock)
{
    platform::FakeClock clock;
    platform::SetClock(&clock);
    project->settings().InventoryAutoPopUp = true;
    project->settings().InventoryDisappearProgressively = true;
    project->settings().InventoryAppearProgressively = true;
    player::GameInventory& inventory = start();
    QSignalSpy ticks(game->TimerInventory, &player::GameTimer::Timer);

    // The bar slides in through the wait helper: 52 pixels in 0.3 seconds of the clock.
    const qint64 before = clock.totalWaited();
    inventory.AddPickedObject("Key", false);
    EXPECT_EQ(game->Inventory1->y(), 0);
    EXPECT_GE(clock.totalWaited() - before, 200);
    EXPECT_LE(clock.totalWaited() - before, 400);

    // The pop-up timer ticks once its two seconds have passed on the clock, and the bar slides out.
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_TRUE(inventory.slide().poppedUp);
    platform::Wait(2000);
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_FALSE(inventory.InventoryShown());
    EXPECT_EQ(game->Inventory1->y(), -52);
    platform::SetClock(nullptr);
}

TEST(GameTimerOnTheClock, TicksOnlyWhenItsIntervalHasPassedAndNotWhenOff)
{
    platform::FakeClock clock;
    platform::SetClock(&clock);
    {
        player::GameTimer timer;
        QSignalSpy ticks(&timer, &player::GameTimer::Timer);
        timer.set(true, 100);
        clock.advance(99);
        EXPECT_EQ(ticks.count(), 0);
        clock.advance(1);
        EXPECT_EQ(ticks.count(), 1);
        clock.advance(250); // ticks missed while busy come as one
        EXPECT_EQ(ticks.count(), 2);
        clock.advance(50);
        EXPECT_EQ(ticks.count(), 3);
        timer.setInterval(0);
        clock.advance(1000);
        EXPECT_EQ(ticks.count(), 3);
        EXPECT_FALSE(timer.isCounting());
        timer.set(true, 10);
        timer.setEnabled(false);
        clock.advance(1000);
        EXPECT_EQ(ticks.count(), 3);
    }
    clock.advance(1000); // a destroyed timer is no longer told
    platform::SetClock(nullptr);
}

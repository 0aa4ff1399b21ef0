// What clicks and scripts ask of the inventory: the older per-hotspot pick-up of the ".fm4" pack,
// removing items by name, a press on an item during a video or a transition, and a game reset.
#include "FrameFixtures.h"
#include "InventoryTestFixture.h"

#include "platform/Clock.h"
#include "player/windows/GameTimer.h"
#include "player/windows/HotspotActions.h"
#include "storage/FramePacks.h"
#include "storage/ProjectPaths.h"
#include "storage/windows/MediaFileWarning.h"

#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

namespace {

class InventoryActions : public InventoryTestBase {
protected:
    void SetUp() override
    {
        InventoryTestBase::SetUp();
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::yellow);
        ASSERT_TRUE(icon.save(project->file("Areas/Key.ico"), "ICO"));
        for (const char* item : {"Key", "Lamp"})
            project->writeLines(QStringLiteral("Areas/%1.obj").arg(item), {"\"Key.ico\""});
    }
    // Frame "Hall" with one hotspot that picks up "Key" with the inventory's pop-up, sliding in
    // steps on the fake clock, plays video when one is named and says "You found a key." in the
    // bar or in a box; the game is shown on that frame.
    player::GameInventory& startPickUpGame(bool messageInBar, const QString& video = QString())
    {
        platform::SetClock(&clock);
        storage::ProjectSettingsState& settings = project->settings();
        settings.InventoryAutoPopUp = true;
        settings.InventoryAppearProgressively = true;
        settings.InventoryDisappearProgressively = true;
        storage::HotspotAction pickUp;
        pickUp.AddItem = true;
        pickUp.ItemToAdd = "Key";
        pickUp.ShowMessage = 1;
        pickUp.MessageInBar = messageInBar ? 1 : 0;
        pickUp.MessageText = "You found a key.";
        pickUp.PlayVideo = video.isEmpty() ? 0 : 1;
        pickUp.VideoFile = video;
        WriteFramePacks(*project, "Hall", {{HotspotRect(10, 10, 40, 40), pickUp, {}}});
        player::GameInventory& inventory = start();
        game->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(game.get()));
        storage::CurrentFrame().CurrentFrameName = "Hall";
        return inventory;
    }
    void TearDown() override
    {
        platform::SetClock(nullptr);
        InventoryTestBase::TearDown();
    }

    platform::FakeClock clock;
};

} // namespace

TEST_F(InventoryActions, OlderPickUpRecordOfTheHotspotAddsItsItem)
{
    project->writeFile("FramesData/Hall.fm4",
                       storage::PackRecordBytes("1", "0\r\n\"Lamp\"\r\n") + storage::PackRecordBytes("2", "1\r\n\"Key\"\r\n"));
    player::GameInventory& inventory = start();
    storage::CurrentFrame().CurrentFrameName = "Hall";
    inventory.PickOrNotPickObject(1); // its record says no
    inventory.PickOrNotPickObject(3); // no record
    EXPECT_EQ(game->ObjectsCount, 0);
    inventory.PickOrNotPickObject(2);
    EXPECT_EQ(inventory.names(), QStringList({"Key"}));
    storage::CurrentFrame().CurrentFrameName = "Cellar"; // no pack
    inventory.PickOrNotPickObject(2);
    EXPECT_EQ(game->ObjectsCount, 1);
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A record cut inside its header is reported; the game goes on.
    project->writeFile("FramesData/Cellar.fm4", "\"Version 4.7.1\"\r\n2\r\n\"----- SEPARATOR -----\"\r\n");
    inventory.PickOrNotPickObject(2);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(" Error in the \"PickOrNotPickObject\" procedure.\r\n\r\n"))
        << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(game->ObjectsCount, 1);
}

TEST_F(InventoryActions, ScriptsRemoveTheLastItemOfANameOrEveryItem)
{
    player::GameInventory& inventory = start();
    for (const char* item : {"Key", "Lamp", "KEY"})
        inventory.AddPickedObject(item, true);
    EXPECT_EQ(inventory.PickedObjectName(2), "Lamp");
    EXPECT_EQ(inventory.PickedObjectName(4), "");
    EXPECT_TRUE(inventory.RemoveItem("key"));
    EXPECT_EQ(inventory.names(), QStringList({"Key", "Lamp"}));
    EXPECT_FALSE(inventory.RemoveItem("Ghost"));
    inventory.RemoveAllItems();
    EXPECT_EQ(game->ObjectsCount, 0);
    EXPECT_EQ(game->PickedObject.size(), 1u);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(InventoryActions, PressOnAnItemEndsAVideoWaitAndDragsOnlyWithoutAVideo)
{
    player::GameInventory& inventory = start();
    inventory.AddPickedObject("Key", true);
    QLabel* key = game->PickedObject[1];

    game->StopMovie = false;
    player::GameModule().SkipTransition = false;
    services.videoPlaying = true;
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(game->StopMovie);
    EXPECT_TRUE(player::GameModule().SkipTransition);
    EXPECT_EQ(inventory.DraggedItemIndex(), 0);
    QTest::mouseRelease(key, Qt::LeftButton, {}, QPoint(5, 5));

    services.videoPlaying = false;
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(inventory.DraggedItemIndex(), 1);
    QTest::mouseRelease(key, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(inventory.DraggedItemIndex(), 0);
    // The second press of a double click starts no drag.
    QTest::mouseDClick(key, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(inventory.DraggedItemIndex(), 0);
}

TEST_F(InventoryActions, ResetForgetsTheBarsRequestsAndPopUp)
{
    project->settings().InventoryAutoPopUp = true;
    player::GameInventory& inventory = start();
    inventory.AddPickedObject("Key", false);
    EXPECT_TRUE(inventory.slide().shown);
    EXPECT_TRUE(inventory.slide().poppedUp);
    EXPECT_TRUE(game->TimerInventory->Enabled());
    game->ResetAll(true);
    EXPECT_FALSE(inventory.slide().shown);
    EXPECT_FALSE(inventory.slide().poppedUp);
    EXPECT_EQ(inventory.slide().motion, player::InventorySlide::None);
    EXPECT_FALSE(game->TimerInventory->Enabled());
    EXPECT_EQ(game->ObjectsCount, 0);
    EXPECT_EQ(game->Inventory1->y(), -game->Inventory1->height());
}

namespace {

// Notes, at every move of the inventory bar, whether the message bar was showing.
class BarMoves : public QObject {
public:
    explicit BarMoves(player::Game& game) : game_(game) { game.Inventory1->installEventFilter(this); }
    ~BarMoves() override { game_.Inventory1->removeEventFilter(this); }
    QList<bool> messageShown;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move)
            messageShown << game_.FrameMessageBox->isVisible();
        return false;
    }

private:
    player::Game& game_;
};

} // namespace

// A hotspot that picks up an item with the pop-up and says so in the message bar: the message is
// on the screen from the bar's first step, whatever the slide takes, and the pop-up's two seconds
// count from the end of its slide.
TEST_F(InventoryActions, APickUpsMessageShowsBeforeThePopUpSlides)
{
    player::GameInventory& inventory = startPickUpGame(true);
    player::HotspotActions actions(*game);

    BarMoves moves(*game);
    actions.MakeActionAndConsequences(1, 0, false);
    EXPECT_EQ(inventory.names(), QStringList({"Key"}));
    ASSERT_GE(moves.messageShown.size(), 3) << "the bar slides in steps";
    EXPECT_EQ(moves.messageShown.count(false), 0) << "steps before the message: " << moves.messageShown.indexOf(true);
    EXPECT_EQ(game->Inventory1->y(), 0);
    EXPECT_TRUE(game->FrameMessageBox->isVisible());

    clock.advance(1999);
    EXPECT_EQ(game->Inventory1->y(), 0) << "the pop-up ended early";
    clock.advance(1);
    EXPECT_EQ(game->Inventory1->y(), -game->Inventory1->height());
}

namespace {

// Notes where the inventory bar stands when a box shows; the player reads each box for
// readMilliseconds of the fake clock.
class BarAtBox : public platform::RecordingMessageBox {
public:
    explicit BarAtBox(player::Game& game) : game_(game) { platform::SetMessageBoxService(this); }
    ~BarAtBox() override { platform::SetMessageBoxService(nullptr); }
    platform::MessageAnswer show(const platform::MessageRequest& request) override
    {
        barTop << game_.Inventory1->y();
        if (clock)
            clock->advance(readMilliseconds);
        return RecordingMessageBox::show(request);
    }
    QList<int> barTop;
    platform::FakeClock* clock = nullptr;
    qint64 readMilliseconds = 0;

private:
    player::Game& game_;
};

// Plays no video, but looks its file up first as the game's media does, so a missing video shows
// its box.
class VideoLookup : public player::NullMedia {
public:
    void PlayMovieWithStop(const QString& fileName, bool, int, int, int, int) override
    {
        storage::ResolveMediaFileAndWarn(storage::ProjectPaths().FramesPath + fileName);
    }
};

} // namespace

// A pick-up whose message is a box: the box waits for the player, so the bar comes down with the
// item before it.
TEST_F(InventoryActions, APickUpsBoxShowsAfterThePopUpSlides)
{
    startPickUpGame(false);
    player::HotspotActions actions(*game);

    BarAtBox boxes(*game);
    actions.MakeActionAndConsequences(1, 0, false);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("You found a key."));
    EXPECT_EQ(boxes.barTop, QList<int>({0}));
}

// A pick-up whose video is missing: the video's box shows while the bar's slides wait for the
// message, and the player reads it for longer than the pop-up lasts. The bar still comes down
// after the box, and the pop-up lasts its two seconds from there, also when the pop-up timer's
// next tick would fall inside the slide.
TEST_F(InventoryActions, APickUpsPopUpOutlastsABoxReadBeforeItsSlide)
{
    player::GameInventory& inventory = startPickUpGame(true, "Missing.avi");
    VideoLookup media;
    player::GameServices().media = &media;
    const auto restoreMedia = qScopeGuard([this] { player::GameServices().media = &services; });
    player::HotspotActions actions(*game);
    BarAtBox boxes(*game);
    boxes.clock = &clock;

    int pickUps = 0;
    for (const qint64 reading : {5000, 3850}) {
        SCOPED_TRACE(reading);
        boxes.clear();
        boxes.readMilliseconds = reading;
        actions.MakeActionAndConsequences(1, 0, false);
        EXPECT_EQ(inventory.names().size(), ++pickUps);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.contains("Missing.avi")) << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(game->Inventory1->y(), 0) << "the bar stayed up";
        EXPECT_TRUE(game->FrameMessageBox->isVisible());

        clock.advance(1999);
        EXPECT_EQ(game->Inventory1->y(), 0) << "the pop-up ended early";
        clock.advance(1);
        EXPECT_EQ(game->Inventory1->y(), -game->Inventory1->height());
    }
}

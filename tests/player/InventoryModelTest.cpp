#include "player/InventoryModel.h"

#include <gtest/gtest.h>

using player::InventoryModel;
using player::InventorySlide;

TEST(InventoryModel, RowsOpenAndTheBarGrowsAtTheLayoutLimits)
{
    struct Case { bool menuSlot; int columns; };
    for (const Case c : {Case{false, 15}, Case{true, 14}}) {
        InventoryModel model({640, 10, 10, c.menuSlot});
        EXPECT_EQ(model.columns(), c.columns);
        EXPECT_EQ(model.barHeight(0), 52);
        EXPECT_EQ(model.barHeight(c.columns), 52);
        EXPECT_EQ(model.barHeight(c.columns + 1), 94);
        EXPECT_EQ(model.itemPosition(1), QPoint(10, 10));
        EXPECT_EQ(model.itemPosition(2), QPoint(52, 10));
        EXPECT_EQ(model.itemPosition(c.columns), QPoint(10 + (c.columns - 1) * 42, 10));
        EXPECT_EQ(model.itemPosition(c.columns + 1), QPoint(10, 52));
    }
    InventoryModel spaced({300, 20, 5, false}); // 300 / 52 -> 5 columns
    EXPECT_EQ(spaced.columns(), 5);
    EXPECT_EQ(spaced.itemPosition(7), QPoint(20 + 52, 5 + 37));
    EXPECT_EQ(spaced.barHeight(6), 5 + 2 * 37);
}

TEST(InventoryModel, TooNarrowProjectFailsThePickUpButCountsTheItem)
{
    InventoryModel model({40, 10, 10, true});
    EXPECT_EQ(model.columns(), 0);
    EXPECT_FALSE(model.AddPickedObject("Key"));
    EXPECT_EQ(model.ObjectsCount(), 1);
    EXPECT_EQ(model.barHeight(1), 52);
}

TEST(InventoryModel, AddAndRemoveKeepTheOrder)
{
    InventoryModel model;
    for (const char* name : {"Key", "Lamp", "Key", "Coin"})
        EXPECT_TRUE(model.AddPickedObject(name));
    EXPECT_EQ(model.ObjectsCount(), 4);
    EXPECT_EQ(model.lastIndexOf("KEY"), 3); // searched from the last item back
    EXPECT_EQ(model.lastIndexOf("Rope"), 0);
    EXPECT_TRUE(model.RemovePickedObject(2));
    EXPECT_EQ(model.names(), QStringList({"Key", "Key", "Coin"}));
    EXPECT_FALSE(model.RemovePickedObject(0));
    EXPECT_FALSE(model.RemovePickedObject(4));
    EXPECT_EQ(model.ObjectsCount(), 3);
}

TEST(InventoryModel, DroppingRemovesTheRightItems)
{
    struct Case { int dragged, target; bool first, second; QList<int> removals; };
    for (const Case& c : {Case{1, 3, true, true, {1, 2}}, Case{3, 1, true, true, {3, 1}},
                          Case{1, 3, false, true, {3}}, Case{2, 1, true, false, {2}},
                          Case{2, 1, false, false, {}}})
        EXPECT_EQ(InventoryModel::RemovalsForDrop(c.dragged, c.target, c.first, c.second), c.removals)
            << c.dragged << " on " << c.target;
    // Item 1 dropped on item 3 with both removed leaves the old item 2 alone.
    InventoryModel model;
    for (const char* name : {"A", "B", "C"})
        model.AddPickedObject(name);
    for (int k : InventoryModel::RemovalsForDrop(1, 3, true, true))
        model.RemovePickedObject(k);
    EXPECT_EQ(model.names(), QStringList({"B"}));
}

TEST(InventorySlide, StepsTowardsTheRequestedPlace)
{
    InventorySlide slide;
    EXPECT_FALSE(slide.wantsToMove(-52, 52));
    slide.requestShow();
    EXPECT_TRUE(slide.shown);
    EXPECT_TRUE(slide.wantsToMove(-52, 52));
    EXPECT_EQ(slide.nextTop(-52, 52, 20.4, true, true), -32);
    EXPECT_EQ(slide.nextTop(-10, 52, 20.0, true, true), 0); // never past the top
    EXPECT_EQ(slide.nextTop(-52, 52, 1.0, false, true), 0); // jumps without progressive appearance
    EXPECT_FALSE(slide.wantsToMove(0, 52));

    slide.requestHide();
    EXPECT_FALSE(slide.shown);
    EXPECT_EQ(slide.nextTop(0, 52, 30.0, true, true), -30);
    EXPECT_EQ(slide.nextTop(-30, 52, 30.0, true, true), -52);
    EXPECT_EQ(slide.nextTop(0, 52, 1.0, true, false), -52);

    slide.poppedUp = true; // a popped-up bar turns a hide into a show
    EXPECT_EQ(slide.nextTop(-20, 52, 5.0, true, true), -15);
    EXPECT_EQ(slide.motion, InventorySlide::Show);
}

/*
 * Checks two calculations of the frames operations window: the sort that follows a click on a
 * column header, and the rectangles of panel, white frame and list for a window size. Both work on
 * plain values, so no project or window is set up.
 */
#include "frame_operations/FramesOperations.h"

#include <gtest/gtest.h>

using namespace frame_operations;

TEST(FramesOperationsSort, ColumnClicksFollowTheSortingRule)
{
    struct Case {
        FramesOperationsMode mode;
        ListSort current;
        int column;
        ListSort expected;
    };
    // Clicked columns count from 1 and sort keys from 0, so column 2 gives key 1. The flag is true
    // for descending order.
    const Case cases[] = {
        {OrganizeFramesMode, {0, false}, 1, {0, true}},   // the current column flips
        {OrganizeFramesMode, {0, true}, 1, {0, false}},
        {OrganizeFramesMode, {0, true}, 2, {1, false}},   // another column sorts ascending
        {MultiCdMode, {0, false}, 3, {SizeKeyColumn, true}}, // "File Size": kilobytes, largest first
        {MultiCdMode, {SizeKeyColumn, true}, 3, {SizeKeyColumn, false}}, // and a second click flips
        {ResumeMode, {0, false}, 3, {2, false}},          // column 3 of other modes is plain text
        {MultiCdMode, {SizeKeyColumn, false}, 1, {0, false}},
        {DialogueWizardMode, {2, false}, 3, {2, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortAfterColumnClick(c.mode, c.current, c.column), c.expected)
            << "mode " << c.mode << " column " << c.column;
}

TEST(FramesOperationsLayout, PanelAtTheRightAndListInsideTheWhiteFrame)
{
    const FramesOperationsLayout layout = LayOutFramesOperations({569, 457}, 200, {3, 4, 5, 6});
    EXPECT_EQ(layout.panel, QRect(369, 21, 200, 457 - 49));
    EXPECT_EQ(layout.whiteFrame, QRect(0, 21, 369, 457 - 49));
    // The margins apply as left, top, right, bottom: x is 0 + 3, y is 21 + 4, the width 362 and
    // the height 399.
    EXPECT_EQ(layout.list, QRect(3, 25, 369 - 3 - 5 + 1, 457 - 49 - 4 - 6 + 1));
}

TEST(FramesOperationsLayout, ASmallWindowKeepsEverySizeAtOnePixelOrMore)
{
    // Plain subtraction would give sizes of zero or less here, such as 150 - 200 = -50 or 49 - 49
    // = 0.
    for (const QSize size : {QSize(0, 0), QSize(150, 30), QSize(199, 49), QSize(1, 1)}) {
        const FramesOperationsLayout layout = LayOutFramesOperations(size, 200, {3, 4, 5, 6});
        for (const QRect& rect : {layout.panel, layout.whiteFrame, layout.list}) {
            EXPECT_GE(rect.width(), 1) << size.width() << "x" << size.height();
            EXPECT_GE(rect.height(), 1) << size.width() << "x" << size.height();
        }
    }
}

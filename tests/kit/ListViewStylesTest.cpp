/*
 * Checks a pair of views over the same rows, a report tree and an icon list, of which one is shown
 * at a time. PairWithReport comes first and leaves the report showing; ShowListStyle then switches
 * style and returns the view now shown. The test sets focus, selection and drag settings once, and
 * goes through the styles in sequence without resetting them, so each switch must carry over what
 * the one before left.
 */
#include "kit/ListViewStyles.h"

#include <QApplication>
#include <QListView>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

using kit::ListStyle;

TEST(ListViewStyles, OneViewShowsTheRowsAndTheIconViewKeepsItsDragsFocusAndSelection)
{
    QWidget window;
    window.resize(400, 300);
    auto* report = new QTreeWidget(&window);
    auto* icons = new QListView(&window);
    report->setColumnCount(2);
    report->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int n = 0; n < 12; ++n)
        new QTreeWidgetItem(report, {QString("row%1").arg(n), "x"});
    kit::PairWithReport(icons, report);
    // The caller's drags: the rows can be dragged out, files dropped in.
    icons->setDragEnabled(true);
    icons->setAcceptDrops(true);
    for (QWidget* view : {static_cast<QWidget*>(report), static_cast<QWidget*>(icons)})
        view->setGeometry(0, 0, 400, 300);
    window.show();
    window.activateWindow();
    // Focus only counts in the active window, so the hasFocus checks below would fail if the test
    // went on before activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(kit::ShownListView(report, icons), report);
    EXPECT_TRUE(icons->isHidden());

    report->setFocus();
    // Row 3 is selected in the report; the icon view must show the same row as selected in each
    // style, and the report must still have it at the end.
    report->topLevelItem(3)->setSelected(true);
    struct Case {
        ListStyle style;
        QSize largeIcon;
        QListView::ViewMode mode;
        QListView::Flow flow;
        QSize iconSize;
    };
    // The large size applies to large icons alone; the other two styles use 16 by 16 whatever is
    // passed. Small icons and list share ListMode and differ only in flow, across or down. The
    // last case changes the icon size to a wide picture after a list style.
    const Case cases[] = {
        {ListStyle::LargeIcons, QSize(32, 32), QListView::IconMode, QListView::LeftToRight, QSize(32, 32)},
        {ListStyle::SmallIcons, QSize(32, 32), QListView::ListMode, QListView::LeftToRight, QSize(16, 16)},
        {ListStyle::List, QSize(32, 32), QListView::ListMode, QListView::TopToBottom, QSize(16, 16)},
        {ListStyle::LargeIcons, QSize(114, 84), QListView::IconMode, QListView::LeftToRight, QSize(114, 84)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iconSize.width());
        EXPECT_EQ(kit::ShowListStyle(report, icons, c.style, c.largeIcon), icons);
        EXPECT_EQ(kit::ShownListView(report, icons), icons);
        EXPECT_TRUE(report->isHidden());
        EXPECT_EQ(icons->viewMode(), c.mode);
        EXPECT_EQ(icons->flow(), c.flow);
        EXPECT_TRUE(icons->isWrapping());
        EXPECT_EQ(icons->iconSize(), c.iconSize);
        EXPECT_EQ(icons->movement(), QListView::Static);
        // QListView turns dragging and dropping on or off itself when its view mode or movement is
        // set, so the switch has to restore the caller's choice afterwards.
        EXPECT_TRUE(icons->dragEnabled());
        EXPECT_TRUE(icons->acceptDrops());
        EXPECT_TRUE(icons->hasFocus());
        EXPECT_TRUE(icons->selectionModel()->isRowSelected(3, {}));
        // A large icon's item holds the picture and the name below it; the next is beside it.
        if (c.mode == QListView::IconMode) {
            // For a 114 by 84 picture the item must be at least 84 pixels plus one line of text
            // high, or the name would be cut off. Equal tops then show that the second item stands
            // beside the first, not below.
            EXPECT_GE(icons->visualRect(icons->model()->index(0, 0)).height(), c.iconSize.height() + icons->fontMetrics().height());
            EXPECT_EQ(icons->visualRect(icons->model()->index(1, 0)).top(), icons->visualRect(icons->model()->index(0, 0)).top());
        }
    }
    EXPECT_EQ(kit::ShowListStyle(report, icons, ListStyle::Details), report);
    EXPECT_TRUE(icons->isHidden());
    // Focus returns to the report because the icon view had it when it was hidden.
    EXPECT_TRUE(report->hasFocus());
    EXPECT_TRUE(report->topLevelItem(3)->isSelected());
}

#include "KitFixture.h"

#include "kit/ClickableLabel.h"
#include "kit/ScrollingViewPort.h"
#include "kit/SkinnedTabs.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

using namespace kit;
using kit_test::KitFixture;

namespace {

struct TabbedDialog {
    TabbedDialog(int pages, int hidden)
    {
        dialog.resize(400, 300);
        auto* tabs = new QTabWidget(&dialog);
        tabs->setObjectName("SSTab1");
        for (int i = 0; i < pages; ++i)
            tabs->addTab(new QWidget, QString("Page %1").arg(i));
        if (hidden >= 0)
            tabs->setTabVisible(hidden, false);
        strip = new TabStrip(&dialog);
        this->tabs = tabs;
    }
    QWidget dialog;
    QTabWidget* tabs;
    TabStrip* strip;
};

QList<int> Tags(const TabStrip* strip)
{
    QList<int> tags;
    for (int i = 1; i < strip->lblTab.size(); ++i)
        tags << strip->lblTab[i]->property("Tag").toInt();
    return tags;
}

} // namespace

TEST(SkinnedTabs, VisiblePagesGetLabelsWithTheirPageNumbers)
{
    TabbedDialog tabbed(5, 2);
    CreateTabsFromSSTab(&tabbed.dialog);
    CreateTabsFromSSTab(&tabbed.dialog); // a second call adds nothing
    EXPECT_EQ(Tags(tabbed.strip), (QList<int>{0, 1, 3, 4}));
    EXPECT_EQ(tabbed.strip->lblTab[0]->property("Tag").toInt(), 99);
    EXPECT_EQ(TabLefts({600, 900}, 180, 150), (QList<int>{180, 930}));
    EXPECT_EQ(tabbed.strip->lblTab[1]->x(), 12);
    EXPECT_EQ(tabbed.strip->lblTab[2]->x(), 12 + tabbed.strip->lblTab[1]->width() + 10);

    SelectTabByNumber(&tabbed.dialog, 1);
    SelectTabByNumber(&tabbed.dialog, 2); // hidden page: nothing changes
    EXPECT_EQ(tabbed.tabs->currentIndex(), 1);
    SelectTabByNumber(&tabbed.dialog, 3);
    EXPECT_EQ(tabbed.tabs->currentIndex(), 3);
    EXPECT_FALSE(tabbed.strip->lblTab[3]->font().underline());
    EXPECT_TRUE(tabbed.strip->lblTab[1]->font().underline());

    QTest::mouseClick(tabbed.strip->lblTab[4], Qt::LeftButton);
    EXPECT_EQ(tabbed.tabs->currentIndex(), 4);
    EXPECT_EQ(GetTabLabelByCaption(&tabbed.dialog, "PAGE 4"), tabbed.strip->lblTab[4]);
    EXPECT_EQ(GetTabLabelByCaption(&tabbed.dialog, "Page 2"), nullptr);
}

TEST(SkinnedTabs, TheFocusNeverRestsOnTheHiddenTabBar)
{
    // Activating the dialog gives the focus to the first widget that takes it, here the pages.
    // Through their hidden tab bar it went to no widget of the dialog, and Qt kept the bar to
    // focus once shown, past its deletion: a widget of the next window made at its address took
    // the focus as it showed (the installer builder's frame in place of its File Name field).
    TabbedDialog tabbed(3, -1);
    CreateTabsFromSSTab(&tabbed.dialog);
    tabbed.dialog.show();
    tabbed.dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabbed.dialog, 10000));
    for (const bool focusedAgain : {false, true}) {
        if (focusedAgain)
            tabbed.tabs->setFocus();
        const QWidget* focused = tabbed.dialog.focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->isVisible()) << focused->metaObject()->className();
        EXPECT_EQ(QApplication::focusWidget(), focused);
    }
}

TEST(SkinnedTabs, TheRaisedTabsEndsFollowItsPlaceInTheRow)
{
    struct Case { int pages; int select; bool left, leftBorder, right, rightBorder; };
    const Case cases[] = {
        {3, 1, false, true, true, false}, // first
        {3, 3, true, false, false, true}, // last
        {3, 2, true, false, true, false}, // between
        {1, 1, false, true, true, false}, // a single tab: border end left, normal end right
    };
    for (const Case& c : cases) {
        TabbedDialog tabbed(c.pages, -1);
        CreateTabsFromSSTab(&tabbed.dialog);
        SelectTab(&tabbed.dialog, c.select);
        TabStrip* s = tabbed.strip;
        EXPECT_EQ(!s->imgTabLeft->isHidden(), c.left) << c.pages << "/" << c.select;
        EXPECT_EQ(!s->imgTabLeftForBorder->isHidden(), c.leftBorder) << c.pages << "/" << c.select;
        EXPECT_EQ(!s->imgTabRight->isHidden(), c.right) << c.pages << "/" << c.select;
        EXPECT_EQ(!s->imgTabRightForBorder->isHidden(), c.rightBorder) << c.pages << "/" << c.select;
        EXPECT_EQ(s->imgTabCenter->x(), s->lblTab[c.select]->x());
    }
}

// The raised tab's ends lie over the gaps beside it: what they draw stays off the neighbouring
// captions.
TEST(SkinnedTabs, TheRaisedTabsEndsLeaveTheNeighbouringCaptionsClear)
{
    TabbedDialog tabbed(3, -1);
    CreateTabsFromSSTab(&tabbed.dialog);
    SelectTab(&tabbed.dialog, 2);
    TabStrip* s = tabbed.strip;
    // The columns of the strip where an end draws anything.
    const auto drawnColumns = [](const QLabel* end) {
        const QImage picture = end->pixmap().toImage();
        QList<int> columns;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (qAlpha(picture.pixel(x, y)) > 0) {
                    columns.append(end->x() + x * end->width() / picture.width());
                    break;
                }
        return columns;
    };
    const QList<int> left = drawnColumns(s->imgTabLeft);
    const QList<int> right = drawnColumns(s->imgTabRight);
    ASSERT_FALSE(left.isEmpty());
    ASSERT_FALSE(right.isEmpty());
    for (int x : left)
        EXPECT_GT(x, s->lblTab[1]->geometry().right()) << "the left end crosses the caption before";
    for (int x : right)
        EXPECT_LT(x, s->lblTab[3]->x()) << "the right end crosses the caption after";
    // The raised tab still reaches beyond its own caption on both sides.
    EXPECT_LT(left.first(), s->lblTab[2]->x());
    EXPECT_GT(right.last(), s->lblTab[2]->geometry().right());
}

TEST(Viewport, BarsShowByModeAndNeed)
{
    struct Case { int mode; QSize picture; bool vertical; bool horizontal; };
    const Case cases[] = {
        {3, {200, 100}, false, false}, {3, {201, 101}, false, false}, {3, {202, 102}, true, true},
        {3, {100, 102}, true, false},  {1, {10, 10}, true, true},     {4, {900, 900}, false, false},
    };
    for (const Case& c : cases) {
        ScrollingViewPort view;
        view.resize(200, 100);
        auto* picture = new QWidget(&view);
        picture->resize(c.picture);
        view.setScrollBarVerticle(c.mode);
        view.setScrollBarHorizontal(c.mode);
        EXPECT_EQ(!view.VScroll->isHidden(), c.vertical) << c.mode << " " << c.picture.width();
        EXPECT_EQ(!view.HScroll->isHidden(), c.horizontal) << c.mode << " " << c.picture.width();
        EXPECT_EQ(!view.Corner->isHidden(), c.vertical && c.horizontal);
        if (c.mode == 4) {
            EXPECT_EQ(view.HScroll->maximum(), 900 - 200 + 1); // the maxima are still worked out
        }
    }
}

TEST(Viewport, RangesCoverWhatTheBarsHideAndResetScrollsBack)
{
    ScrollingViewPort view;
    view.resize(200, 100);
    auto* picture = new QWidget(&view);
    picture->resize(190, 400); // narrower than the view, but not beside the vertical bar
    view.setScrollBarVerticle(3);
    view.setScrollBarHorizontal(3);
    EXPECT_TRUE(view.VScroll->isVisibleTo(&view));
    EXPECT_EQ(view.HScroll->maximum(), 190 - (200 - 17) + 1);
    EXPECT_EQ(view.VScroll->maximum(), 400 - 100 + 1);
    EXPECT_EQ(view.VScroll->pageStep(), 301);
    view.VScroll->setValue(50);
    EXPECT_EQ(picture->y(), -50);
    view.ResetXY();
    EXPECT_EQ(picture->pos(), QPoint(0, 0));

    // Bars at the left and top: the picture starts beside them.
    view.setScrollBarVerticle(0);
    view.setScrollBarHorizontal(0);
    EXPECT_EQ(picture->pos(), QPoint(17, 17));

    // Too small: grows back to 300 twips.
    view.show();
    view.resize(200, 5);
    EXPECT_EQ(view.height(), 20);

    ScrollingViewPort empty;
    empty.resize(100, 100);
    empty.FormatControl();
    EXPECT_EQ(empty.HScroll->maximum(), 1);
    EXPECT_EQ(empty.VScroll->maximum(), 1);
}

TEST_F(KitFixture, AViewportTooLargeForItsBarsSaysSo)
{
    platform::ScopedRecordingSkinnedMessageBox boxes;
    ScrollingViewPort view;
    view.resize(100, 100);
    auto* picture = new QWidget(&view);
    picture->resize(40000, 50);
    view.FormatControl();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error: The image is too big");
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("You cannot use images larger than 2048x2048.\\\\\\\\"));
    EXPECT_EQ(boxes.shown()[0].icon, platform::SkinnedIcon::Error);
}

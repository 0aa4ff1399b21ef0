// The resource window's four view styles: each lays the files out its own way, a picker keeps its
// choice for the next picker of its kind, and the list's mouse, keys and menu work in the icon
// views as in the report.
#include "../ResourceProjectFixture.h"
#include "authoring_tools/windows/frmFileSelect.h"
#include "platform/MediaPlayer.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace authoring;

namespace {

struct ViewsFixture {
    ViewsFixture()
    {
        frmFileSelect::SetMediaPlayerFactory([this] {
            auto made = std::make_unique<platform::RecordingMediaPlayer>();
            player = made.get();
            return made;
        });
    }
    ~ViewsFixture() { frmFileSelect::SetMediaPlayerFactory(nullptr); }
    // Enough files that every style wraps into a second row or column.
    void writeFiles(const QString& folder, const QString& extension, int count) const
    {
        for (int n = 0; n < count; ++n)
            project.project(QString("%1/sound%2.%3").arg(folder).arg(n, 2, 10, QChar('0')).arg(extension));
    }
    ResourceProjectFixture project;
    platform::RecordingMediaPlayer* player = nullptr;
};

void SaveScreenshot(QWidget* window, const QString& name)
{
    const QByteArray folder = qgetenv("VH_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // The scroll bars come and go as posted events say.
    QCoreApplication::processEvents();
    window->grab().save(QString::fromLocal8Bit(folder) + '/' + name + ".png");
}

enum Style { LargeIcons = 1, SmallIcons, List, Details };

QModelIndex Row(const frmFileSelect& window, int row)
{
    return window.LView->model()->index(row, 0);
}

// Where the shown view draws the row's item.
QRect ItemRect(const frmFileSelect& window, int row)
{
    return window.ListView()->visualRect(Row(window, row));
}

// The window shown at a fixed size, its views laid out.
void ShowLaidOut(frmFileSelect& window)
{
    window.resize(640, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.LIcons->doItemsLayout();
}

// The row of the first of the files of one name length ("sound00"), after any long names.
int FirstShortName(const frmFileSelect& window)
{
    return window.LView->indexOfTopLevelItem(window.LView->findItems("sound00", Qt::MatchStartsWith).value(0));
}

// The first row after `base`, if any, whose item starts a new line of the flow: on the left edge
// of the base's item, below it (rows) or on its top edge to its right (columns).
int FirstWrappedRow(const frmFileSelect& window, int base, bool rows)
{
    const QRect first = ItemRect(window, base);
    for (int row = base + 1; row < window.LView->topLevelItemCount(); ++row) {
        const QRect item = ItemRect(window, row);
        if (rows ? item.left() == first.left() && item.top() > first.bottom()
                 : item.top() == first.top() && item.left() > first.right())
            return row;
    }
    return -1;
}

// The layout of one style, checked from the items' places.
void ExpectLayout(const frmFileSelect& window, int style, const char* what)
{
    SCOPED_TRACE(what);
    const int rows = window.LView->topLevelItemCount();
    // Names too long for a line of the flow stand alone in it; items of large icons are all
    // of one width.
    const int base = style == LargeIcons ? 0 : FirstShortName(window);
    ASSERT_GE(base, 0);
    ASSERT_GE(rows, base + 3);
    const QRect first = ItemRect(window, base);
    const QRect second = ItemRect(window, base + 1);
    const int line = window.ListView()->fontMetrics().height();
    if (style == Details) {
        EXPECT_EQ(window.ListView(), window.LView);
        EXPECT_TRUE(window.LIcons->isHidden());
        EXPECT_FALSE(window.LView->isHeaderHidden());
        // The columns side by side: name, size, type, location.
        for (int column = 0; column < 4; ++column) {
            EXPECT_FALSE(window.LView->isColumnHidden(column)) << column;
            EXPECT_GT(window.LView->columnWidth(column), 0) << column;
        }
        const QRect size = window.LView->visualRect(window.LView->model()->index(base, 1));
        EXPECT_GE(size.left(), first.right());
        EXPECT_EQ(size.top(), first.top());
        // One file a line, down the list.
        EXPECT_EQ(second.left(), first.left());
        EXPECT_GE(second.top(), first.bottom());
        return;
    }
    EXPECT_EQ(window.ListView(), window.LIcons);
    EXPECT_TRUE(window.LView->isHidden());
    if (style == LargeIcons) {
        EXPECT_EQ(window.LIcons->iconSize(), QSize(32, 32));
        // The name under the picture: an item as tall as the picture and a line of text at least.
        EXPECT_GE(first.height(), 32 + line);
        // A grid: items of one width from left to right, wrapping into the next row.
        EXPECT_EQ(second.top(), first.top());
        EXPECT_GT(second.left(), first.right() - 1);
        EXPECT_EQ(second.width(), first.width());
        EXPECT_GT(FirstWrappedRow(window, base, true), base + 1);
    } else {
        EXPECT_EQ(window.LIcons->iconSize(), QSize(16, 16));
        // The name beside the picture: one line high.
        EXPECT_LT(first.height(), 32);
        if (style == SmallIcons) {
            EXPECT_EQ(second.top(), first.top());
            EXPECT_GT(second.left(), first.right() - 1);
            EXPECT_GT(FirstWrappedRow(window, base, true), base + 1);
        } else {
            EXPECT_EQ(second.left(), first.left());
            EXPECT_GT(second.top(), first.bottom() - 1);
            EXPECT_GT(FirstWrappedRow(window, base, false), base + 1);
        }
    }
    // No name is cut: the item is as wide as its name needs, or the name wraps under the picture;
    // and every item can be scrolled into the view.
    const QSize view = window.LIcons->viewport()->size();
    const QSize scrolls(window.LIcons->horizontalScrollBar()->maximum(), window.LIcons->verticalScrollBar()->maximum());
    for (int row = 0; row < rows; ++row) {
        const QString name = window.LView->topLevelItem(row)->text(0);
        const int needed = window.LIcons->fontMetrics().horizontalAdvance(name);
        const QRect item = ItemRect(window, row);
        // Under the picture, the lines the item has room for hold the whole name.
        if (style == LargeIcons)
            EXPECT_GE(item.width() * ((item.height() - 32) / line), needed + line) << name.toStdString();
        else
            EXPECT_GT(item.width(), 16 + needed) << name.toStdString();
        EXPECT_LE(item.right(), view.width() + scrolls.width()) << name.toStdString();
        EXPECT_LE(item.bottom(), view.height() + scrolls.height()) << name.toStdString();
    }
}

} // namespace

TEST(ResourceViewStyles, EachStyleLaysTheFilesOutItsOwnWayAndIsKeptForThePickersOfItsKind)
{
    ViewsFixture fixture;
    fixture.writeFiles("Areas", "wav", 60);
    fixture.project.project("Areas/a heavy oak door creaking open.wav");
    fixture.project.project("Areas/AHeavyOakDoorCreakingOpen.wav");
    fixture.writeFiles("Icons", "cur", 30);
    const char* names[] = {"", "large-icons", "small-icons", "list", "details"};
    for (int style = LargeIcons; style <= Details; ++style) {
        {
            frmFileSelect picker;
            ASSERT_TRUE(picker.PrepareDialog(5, ""));
            ShowLaidOut(picker);
            picker.SelectView(style);
            picker.LIcons->doItemsLayout();
            ExpectLayout(picker, style, names[style]);
            SaveScreenshot(&picker, QString("resource-view-%1").arg(names[style]));
            picker.ClickCancel();
        }
        // The next sounds picker opens in that style; the icons picker keeps its own, "List".
        frmFileSelect again;
        ASSERT_TRUE(again.PrepareDialog(5, ""));
        ShowLaidOut(again);
        QList<bool> checked{false, false, false, false};
        checked[style - 1] = true;
        EXPECT_EQ(again.ViewStyle(), checked);
        ExpectLayout(again, style, "the sounds picker opened again");
        again.ClickCancel();
        frmFileSelect icons;
        ASSERT_TRUE(icons.PrepareDialog(3, ""));
        ShowLaidOut(icons);
        ExpectLayout(icons, List, "the icons picker");
        icons.ClickCancel();
    }
    // The icons picker's choice is its own too.
    {
        frmFileSelect icons;
        ASSERT_TRUE(icons.PrepareDialog(3, ""));
        icons.SelectView(LargeIcons);
        icons.ClickCancel();
    }
    frmFileSelect icons;
    ASSERT_TRUE(icons.PrepareDialog(3, ""));
    ShowLaidOut(icons);
    ExpectLayout(icons, LargeIcons, "the icons picker opened again");
    frmFileSelect sounds;
    ASSERT_TRUE(sounds.PrepareDialog(5, ""));
    ShowLaidOut(sounds);
    ExpectLayout(sounds, Details, "the sounds picker after the icons picker");
    EXPECT_TRUE(fixture.project.boxes.shown().isEmpty());
}

TEST(ResourceViewStyles, TheIconViewsTakeClicksKeysRenamesTheMenuAndTheSplitter)
{
    for (int style : {LargeIcons, SmallIcons, List}) {
        SCOPED_TRACE(style);
        ViewsFixture fixture;
        fixture.writeFiles("Areas", "wav", 6);
        frmFileSelect window;
        ASSERT_TRUE(window.PrepareDialog(5, ""));
        ShowLaidOut(window);
        window.SelectView(style);
        window.LIcons->doItemsLayout();
        QWidget* viewport = window.LIcons->viewport();

        // A click selects and previews the file.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemRect(window, 1).center());
        ASSERT_EQ(window.LView->selectedItems().size(), 1);
        EXPECT_EQ(window.LView->selectedItems()[0]->text(0), "sound01.wav");
        EXPECT_EQ(fixture.player->FileName(), storage::ProjectPaths().AreasPath + "sound01.wav");

        // Ctrl and a click add a file; the keys see the selection.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, ItemRect(window, 3).center());
        EXPECT_EQ(window.LView->selectedItems().size(), 2);
        SaveScreenshot(&window, QString("resource-view-%1-selected").arg(style));
        QTest::keyClick(window.LIcons, Qt::Key_F2);
        ASSERT_EQ(fixture.project.boxes.shown().size(), 1);
        EXPECT_EQ(fixture.project.boxes.shown()[0].title, "Multiple Selection Not Allowed");

        // A drag over empty space and two items selects them.
        const QRect third = ItemRect(window, 2);
        const QRect fourth = ItemRect(window, 4);
        const QPoint from = viewport->rect().bottomRight() - QPoint(2, 2);
        const QPoint to = third.united(fourth).topLeft() + QPoint(2, 2);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(viewport->mapToGlobal(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        QStringList dragged;
        for (QTreeWidgetItem* item : window.LView->selectedItems())
            dragged << item->text(0);
        EXPECT_TRUE(dragged.contains("sound04.wav")) << dragged.join(' ').toStdString();
        EXPECT_FALSE(dragged.contains("sound00.wav")) << dragged.join(' ').toStdString();

        // The pop-up menu opens over the icons.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemRect(window, 2).center());
        emit window.LIcons->customContextMenuRequested(ItemRect(window, 2).center());
        EXPECT_TRUE(window.mnuFile->isVisible());
        EXPECT_TRUE(window.MenuAction("mnuFileRename")->isEnabled());
        window.mnuFile->close();

        // F2 edits the name in the icon view; Enter renames the file.
        QTest::keyClick(window.LIcons, Qt::Key_F2);
        auto* editor = window.LIcons->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        editor->setText("wind.wav");
        fixture.project.boxes.clear();
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands the name over once the key is done with; the window stays open.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(fixture.project.boxes.shown().isEmpty()) << fixture.project.boxes.shown().value(0).text.toStdString();
        EXPECT_TRUE(fixture.project.projectHas("Areas/wind.wav"));
        EXPECT_FALSE(fixture.project.projectHas("Areas/sound02.wav"));
        EXPECT_FALSE(window.isHidden());
        EXPECT_EQ(window.SelectedFile(), "");

        // The splitter dropped on the icons widens the tree.
        const int listLeft = window.LIcons->x();
        window.DropSplitter(window.FrameResize, window.LIcons, QPoint(40, 20));
        EXPECT_EQ(window.TView->width(), listLeft + 40);
        EXPECT_EQ(window.LIcons->geometry(), window.LView->geometry());

        // A double click on an item chooses it; Enter too, in a new picker.
        const int wind = window.LView->indexOfTopLevelItem(window.LView->findItems("wind.wav", Qt::MatchExactly).value(0));
        ASSERT_GE(wind, 0);
        // (The event alone: the window closes under it, before a release would come.)
        const QPoint at = ItemRect(window, wind).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(at), QPointF(viewport->mapToGlobal(at)),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &doubleClick);
        EXPECT_TRUE(window.isHidden());
        EXPECT_EQ(window.SelectedFile(), "wind.wav");

        frmFileSelect enter;
        ASSERT_TRUE(enter.PrepareDialog(5, "sound05.wav"));
        ShowLaidOut(enter);
        ASSERT_EQ(enter.ListView(), enter.LIcons);
        QTest::keyClick(enter.LIcons, Qt::Key_Return);
        EXPECT_TRUE(enter.isHidden());
        EXPECT_EQ(enter.SelectedFile(), "sound05.wav");
        EXPECT_EQ(QApplication::mouseButtons(), Qt::NoButton);
    }
}

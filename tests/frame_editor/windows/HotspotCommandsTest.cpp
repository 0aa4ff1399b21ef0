// The hotspot menu and its commands on the editing surface: the menu's state, resizing,
// duplicating, restacking, hiding, GIF boxes, drops of items and double clicks.
#include "FrameEditorFixture.h"

#include "frame_editor/AreaRenumbering.h"
#include "frame_editor/FrameCompanions.h"
#include "frame_editor/FrameEditorState.h"
#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/frmCoordinates.h"
#include "frame_editor/windows/frmObjects.h"
#include "platform/AtomicFile.h"
#include "shell/MainMenuState.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>

using namespace frame_editor;

namespace {

// The event goes straight to the widget and is handled before this returns, so the test does not
// depend on keyboard focus or on a running event loop.
void Key(QWidget* on, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(on, &event);
}

// What the hotspot dialog was opened with.
struct DialogCall {
    // Stays -1 until SetType runs, so a dialog shown without a type cannot be mistaken for mode 0,
    // a hotspot's own properties, or mode 1, an item drop.
    int mode = -1;
    QString item;
    int hotspot = 0; // the hotspot the dialog was made for
    // The dragged item held by the editor state at the moment the dialog shows. It has to be
    // copied then, because the tests expect the state to be empty again once the drop is over.
    QString draggedItem;
    bool loadedArea = false;
    bool loadedDrop = false;
    bool newHotspot = false;
    // Gathered with |= over several calls, so one enabled moment during loading is enough to leave
    // it true.
    bool editorEnabledWhileLoading = false; // at any step before the dialog shows
    bool editorEnabledWhenShown = false;
};

// Replaces the real hotspot dialog: it notes which loading calls it got, in one DialogCall, and
// hands that record over when it is shown. It writes no file and changes no document, so whatever
// a test finds on disk afterwards came from the editor itself.
class RecordingAreaDialog : public AreaPropertiesDialog {
public:
    RecordingAreaDialog(QList<DialogCall>& calls, int hotspot, bool accept = false) : calls_(calls), accept_(accept)
    {
        call_.hotspot = hotspot;
    }
    void SetType(HotspotDialogMode mode, const QString& item) override
    {
        call_.mode = int(mode);
        call_.item = item;
        call_.editorEnabledWhileLoading |= frmMain::Instance().isEnabled();
    }
    void LoadAreaProperties() override { call_.loadedArea = true; }
    void LoadObjectOnArea() override { call_.loadedDrop = true; }
    void NewHotspot() override { call_.newHotspot = true; }
    // Samples the main window's state a second time, since this call may come at another point of
    // the loading than SetType.
    void RefreshEnabled() override { call_.editorEnabledWhileLoading |= frmMain::Instance().isEnabled(); }
    // Returns at once instead of waiting for a user. The record is appended here, so a dialog that
    // is built but not shown leaves no entry, and a load call made after showing would not appear
    // in the list.
    bool ShowModal() override
    {
        call_.editorEnabledWhenShown = frmMain::Instance().isEnabled();
        call_.draggedItem = EditorState().CurrentDraggedItem;
        calls_.append(call_);
        return accept_; // OK without writing anything, or cancelled
    }

private:
    // Refers to the fixture's list, which has to outlive the dialog; the records remain readable
    // there after the dialog is destroyed.
    QList<DialogCall>& calls_;
    bool accept_;
    DialogCall call_;
};

storage::HotspotAppearance Picture(int x, int y, int w, int h, const QString& file)
{
    storage::HotspotAppearance look = HotspotRect(x, y, w, h);
    look.HasPicture = true;
    look.PictureFile = file;
    return look;
}

// The 10 by 10 size belongs to the hotspot's rectangle only. The box on the surface takes its size
// from the GIF file, so the tests can tell the two apart: a 20 by 20 picture gets a 24 by 24 box.
storage::HotspotAppearance Gif(int x, int y, const QString& file)
{
    storage::HotspotAppearance look = Picture(x, y, 10, 10, file);
    look.IsAnimatedGif = 1;
    return look;
}

// Joins the editing surface to recorders: dialogs end up in dialogCalls and event list refreshes
// in a counter. The helpers drive the window through sent mouse and drop events or triggered menu
// actions, so the tests go through the window's own handlers.
class HotspotCommands : public FrameEditorTest {
protected:
    void SetUp() override
    {
        FrameEditorTest::SetUp();
        // acceptDialogs is read when a dialog is made, so a test must set it before the gesture
        // that opens the dialog.
        SetAreaPropertiesFactory(
            [this](FrameDocument&, int hotspot) { return std::make_unique<RecordingAreaDialog>(dialogCalls, hotspot, acceptDialogs); });
        FrameEditorMenu menu;
        menu.ListFrameItemEvents = [this] { ++eventListRefreshes; };
        frmMain::SetMenu(menu);
    }
    void TearDown() override
    {
        // The factory holds a pointer to this fixture, so it is taken away before the base class
        // tears down and the fixture is destroyed.
        SetAreaPropertiesFactory(nullptr);
        FrameEditorTest::TearDown();
    }
    // Opens the menu of hotspot n by a right press inside it, as the author does.
    void OpenMenu(int n)
    {
        // Event positions are given in the coordinates of the surface, not of the pressed control.
        // Three pixels in from the corner still lies inside the smallest hotspot used here, which
        // is 5 by 5 after a resize.
        const QRect r = window().Area[size_t(n)]->geometry();
        press(window().Area[size_t(n)], r.topLeft() + QPoint(3, 3), Qt::RightButton);
        // A failed ASSERT leaves only this helper; the calling test goes on, so later failures in
        // the same test may merely follow from this one.
        ASSERT_TRUE(window().mnuAreaModify->isVisible());
    }
    void Choose(QAction* action)
    {
        // Triggering an action from code does not close its menu as a real click would, so the
        // menu is hidden first and cannot upset later checks of its visibility.
        window().mnuAreaModify->hide();
        action->trigger();
    }
    // Takes a snapshot of names and contents together. Comparing two snapshots reveals an added, a
    // deleted and a changed file alike, which is how the tests show that a command wrote nothing.
    QMap<QString, QByteArray> TempFiles() const
    {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(temp("")).entryList(QDir::Files))
            files.insert(name, project->readFile("Temp/" + name));
        return files;
    }
    // Plays a drag from the items list with both events sent to the background, even when the
    // point lies over a hotspot or a text. The surface therefore has to find the target from the
    // point alone.
    void DropItemAt(const QString& item, QPoint point)
    {
        QMimeData data;
        data.setData(frmObjects::ItemMimeType(), item.toUtf8());
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window().picBack, &enter);
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window().picBack, &drop);
        // Lets anything the drop has queued run before the caller looks at the results.
        QApplication::processEvents();
    }

    QList<DialogCall> dialogCalls;
    bool acceptDialogs = false; // the dialogs answer OK (and still write nothing)
    int eventListRefreshes = 0;
};

// Takes pixels and stores twips at 15 to the pixel, so 400 becomes 6000.
storage::TextBoxFile LabelAt(int x, int y)
{
    storage::TextBoxFile text;
    text.Caption = "Label";
    text.FontName = "Arial";
    text.FontSize = 12;
    text.X = x * 15;
    text.Y = y * 15;
    return text;
}

// The files end their lines with CR LF, so a CR stays at the end of each piece; callers trim a
// line before comparing it with a literal.
QList<QByteArray> Lines(const QByteArray& file)
{
    return file.split('\n');
}

} // namespace

// Three hotspots cover the bottom, middle and top of the stack, and the top one is a GIF, so the
// limits from stacking and those from being a GIF are checked in one frame. Later the count file
// alone is changed, without a reload, to show where the menu gets its number.
TEST_F(HotspotCommands, TheMenuStateFollowsTheCountReadEachTimeItOpens)
{
    platform::MessageRequests problems;
    project->writeFile("Areas/spin.gif", SolidGif(20, 20));
    colourFrame("Hall", {{HotspotRect(10, 10, 40, 40), {}, {}}, {HotspotRect(100, 10, 40, 40), {}, {}},
                         {Gif(200, 10, "spin.gif"), {}, {}}});
    OpenFrameInEditor("Hall");
    frmMain& w = window();
    struct Case {
        int n;
        bool upAndTop;
        bool downAndBottom;
    };
    // Every caption fits its entry, and no two entries overlap (a screenshot is saved on request).
    OpenMenu(1);
    QRect above;
    for (QAction* action : w.mnuAreaModify->actions()) {
        const QRect entry = w.mnuAreaModify->actionGeometry(action);
        // A QRect's bottom is its top plus height minus 1, so the next free row is bottom plus 1.
        // The first pass compares with an empty rectangle, whose bottom is -1, and so asks only
        // for a top of at least 0.
        EXPECT_GE(entry.top(), above.bottom() + 1) << action->text().toStdString();
        if (!action->isSeparator()) {
            EXPECT_GT(entry.width(), w.mnuAreaModify->fontMetrics().horizontalAdvance(action->text()))
                << action->text().toStdString();
        }
        above = entry;
    }
    if (const QString folder = qEnvironmentVariable("VH_SCREENSHOT_DIR"); !folder.isEmpty())
        w.mnuAreaModify->grab().save(QDir(folder).filePath("hotspot-menu.png"));
    w.mnuAreaModify->hide();
    // Hotspot 1 is at the bottom and can only go up, while 2 of 3 can go both ways. Hotspot 3 is
    // checked apart because its menu opens from the GIF box.
    for (const Case& c : {Case{1, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(c.n);
        OpenMenu(c.n);
        EXPECT_EQ(w.SelectedAreaIndex, c.n);
        EXPECT_EQ(w.mnuMoveUp->isEnabled(), c.upAndTop);
        EXPECT_EQ(w.mnuBringToTop->isEnabled(), c.upAndTop);
        EXPECT_EQ(w.mnuMoveDown->isEnabled(), c.downAndBottom);
        EXPECT_EQ(w.mnuSendToBottom->isEnabled(), c.downAndBottom);
        EXPECT_TRUE(w.mnuAreaResize->isEnabled());
        EXPECT_TRUE(w.mnuAreaDuplicate->isEnabled());
        w.mnuAreaModify->hide();
    }
    // The GIF hotspot, on top: its box's menu has Resize, Duplicate, Move Up and Bring To Top off.
    press(w.AniGifBox[3], {205, 15}, Qt::RightButton);
    ASSERT_TRUE(w.mnuAreaModify->isVisible());
    EXPECT_EQ(w.SelectedAreaIndex, 3);
    EXPECT_FALSE(w.mnuAreaResize->isEnabled());
    EXPECT_FALSE(w.mnuAreaDuplicate->isEnabled());
    EXPECT_FALSE(w.mnuMoveUp->isEnabled());
    EXPECT_FALSE(w.mnuBringToTop->isEnabled());
    EXPECT_TRUE(w.mnuSendToBottom->isEnabled());
    w.mnuAreaModify->hide();

    // The count is read again when the menu opens: a fourth hotspot counted makes 3 movable up.
    storage::SaveWorkingHotspotsCount(4, problems);
    press(w.AniGifBox[3], {205, 15}, Qt::RightButton);
    EXPECT_TRUE(w.mnuMoveUp->isEnabled());
    EXPECT_TRUE(w.mnuBringToTop->isEnabled());
    // Cancel must also clear the selection, or a later command could act on a hotspot nobody
    // chose.
    Choose(w.mnuAreaCancel);
    EXPECT_EQ(w.SelectedAreaIndex, 0);
    EXPECT_EQ(w.DrawingHotspot(), 0);

    // A count that can't be read: the window shows its box, and nothing counts above hotspot 3.
    {
        QFile count(storage::WorkingHotspotCountPath("Hall"));
        ASSERT_TRUE(count.open(QIODevice::WriteOnly));
        // Text that is no number makes the read fail while the file still exists and opens.
        count.write("four\r\n");
    }
    // Emptied so that the size of 1 checked below counts only the box shown by this press.
    boxes.clear();
    press(w.AniGifBox[3], {205, 15}, Qt::RightButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Error reading the hotspots count from the file \""));
    EXPECT_FALSE(w.mnuMoveUp->isEnabled());
    Choose(w.mnuAreaCancel);
    // A readable count is put back before the next frame is opened, so the failure stays within
    // its own step.
    storage::SaveWorkingHotspotsCount(4, problems);
    EXPECT_TRUE(problems.isEmpty());
    boxes.clear();

    // A single hotspot has none of the four.
    colourFrame("Yard", {{HotspotRect(10, 10, 40, 40), {}, {}}});
    // With one hotspot, number 1 is the bottom and the top at once, so both pairs of stacking
    // entries are off while Remove stays on.
    OpenFrameInEditor("Yard");
    OpenMenu(1);
    for (QAction* action : {w.mnuMoveUp, w.mnuBringToTop, w.mnuMoveDown, w.mnuSendToBottom})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(w.mnuAreaRemove->isEnabled());
    w.mnuAreaModify->hide();
}

TEST_F(HotspotCommands, ResizingKeepsOrRestoresAndRewritesOnlyTheRectangleAndStretch)
{
    storage::HotspotAppearance many = HotspotRect(100, 100, 50, 40);
    // Sixty variables make the appearance file at least 80 lines long. A save that wrote only the
    // leading lines, or built the file anew from a few fields, would show up in the comparison of
    // the tail.
    for (int n = 0; n < 60; ++n)
        many.VariablesThatMustBe0.append(QString("v%1").arg(n));
    const storage::TextBoxFile text = LabelAt(400, 300);
    colourFrame("Hall", {{many, {}, {}}, {HotspotRect(300, 100, 40, 40), {}, {}}}, {text});
    OpenFrameInEditor("Hall");
    frmMain& w = window();
    HotspotControl* area = w.Area[1];
    const QByteArray before = project->readFile("Temp/1a.dat");
    ASSERT_GE(Lines(before).size(), 80);
    // Starts a resize from the menu and checks that stretching is on and the hint is showing. It
    // captures the variable area by reference, so after a reload that variable must be pointed at
    // the new control before this is called again.
    const auto startResize = [&] {
        OpenMenu(1);
        Choose(w.mnuAreaResize);
        ASSERT_EQ(w.ResizingAreaIndex, 1);
        EXPECT_TRUE(area->hasScaledContents());
        EXPECT_FALSE(frmCoordinates::Instance().lblRightClickToAbort->isHidden());
    };

    // Ends that restore size and stretch and write nothing: a right press, a side under 45 twips,
    // Esc, reloading, the main menu's cancel, and a cancel with no resize running.
    struct Abandon {
        const char* name;
        std::function<void()> end;
    };
    // The hotspot's corner is at (100,100). A press at x 102 makes it 2 pixels wide, 2 * 15 = 30
    // twips, which is under the limit of 45 and so counts as giving up.
    const QList<Abandon> abandons{
        {"right press", [&] { press(w.picBack, {200, 180}, Qt::RightButton); }},
        {"two pixels wide", [&] { press(w.picBack, {102, 180}); }},
        {"Esc", [&] { Key(&w, Qt::Key_Escape); }},
        {"cancel", [&] { w.CancelAreaResize(); }},
    };
    for (const Abandon& a : abandons) {
        SCOPED_TRACE(a.name);
        startResize();
        // No button is held: a resize follows the bare pointer. From the corner (100,100) to
        // (200,180) gives 100 by 80.
        move(w.picBack, {200, 180}, Qt::NoButton);
        EXPECT_EQ(area->size(), QSize(100, 80));
        a.end();
        EXPECT_EQ(w.ResizingAreaIndex, 0);
        EXPECT_EQ(area->size(), QSize(50, 40));
        EXPECT_FALSE(area->hasScaledContents());
        // The file is compared byte for byte, so even rewriting the same rectangle in another
        // layout would fail.
        EXPECT_EQ(project->readFile("Temp/1a.dat"), before);
        EXPECT_FALSE(w.mnuAreaModify->isVisible());
    }
    w.CancelAreaResize();
    EXPECT_EQ(area->size(), QSize(50, 40));

    // Left of and above the corner gives 5 pixels, which a left press on another hotspot keeps;
    // that press starts no drag and opens no menu.
    startResize();
    // A move over another control must count just like one over the background. The size is still
    // measured from hotspot 1's corner: 310 - 100 = 210 and 110 - 100 = 10.
    move(w.Area[2], {310, 110}, Qt::NoButton);
    EXPECT_EQ(area->size(), QSize(210, 10));
    move(w.Text[1], {405, 305}, Qt::NoButton);
    EXPECT_EQ(area->size(), QSize(305, 205));
    // The pointer is 10 pixels left of the corner and 20 above it, which would make both sides
    // negative. They become 5 pixels, or 75 twips, which is above the limit of 45, so the press
    // that follows saves the size instead of giving up.
    move(w.picBack, {90, 80}, Qt::NoButton);
    EXPECT_EQ(area->size(), QSize(5, 5));
    press(w.Area[2], {90, 80});
    // The release belongs to the press that ended the resize. Taken as an ordinary click it would
    // open the menu of hotspot 2.
    release(w.Area[2], {90, 80});
    EXPECT_EQ(w.ResizingAreaIndex, 0);
    EXPECT_EQ(w.DraggedAreaIndex, 0);
    EXPECT_FALSE(w.mnuAreaModify->isVisible());
    EXPECT_EQ(area->size(), QSize(5, 5));
    EXPECT_EQ(w.Area[2]->pos(), QPoint(300, 100));
    const QList<QByteArray> after = Lines(project->readFile("Temp/1a.dat"));
    const QList<QByteArray> old = Lines(before);
    // The line count is checked first, so the comparisons by index below cannot slip out of step
    // or read past the end.
    ASSERT_EQ(after.size(), old.size());
    EXPECT_EQ(after[0].trimmed(), "1500");
    EXPECT_EQ(after[1].trimmed(), "1500");
    EXPECT_EQ(after[2].trimmed(), "75");
    EXPECT_EQ(after[3].trimmed(), "75");
    EXPECT_EQ(after.mid(4, 3), old.mid(4, 3));
    EXPECT_EQ(after[7].trimmed(), "1");
    EXPECT_EQ(after.mid(8), old.mid(8));
    // The text gives the inside of the control: 2 pixels in from the corner, hence 102, and 4 less
    // on each side, so 5 becomes 1.
    EXPECT_EQ(area->toolTip(), " Hotspot #1  Pos:(102,102)  Size:(1x1)  Right-click for options ");

    // Ctrl+R and reloading end a resize before the frame is built again.
    startResize();
    ReloadCurrentFrame();
    EXPECT_EQ(w.ResizingAreaIndex, 0);
    EXPECT_EQ(w.Area[1]->size(), QSize(5, 5));
    // The reload built new controls, so the old pointer must not be used again; startResize reads
    // this variable.
    area = w.Area[1];
    startResize();
    Key(&w, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(w.ResizingAreaIndex, 0);
    // Leaving the frame ends it too: another frame's hotspot 1 is never resized.
    area = w.Area[1];
    startResize();
    w.UnloadAllObjects();
    EXPECT_EQ(w.ResizingAreaIndex, 0);
    EXPECT_TRUE(frmCoordinates::Instance().lblRightClickToAbort->isHidden());
}

// The file names are chosen to catch loose matching of numbers. Copying hotspot 3 must take
// 3_*.drg but not 13_Rope.drg, and must leave alone a file that already carries the new number.
TEST_F(HotspotCommands, DuplicateCopiesToTheNumberAfterTheCountWithoutOverwriting)
{
    platform::MessageRequests problems;
    QList<FixtureHotspot> hotspots;
    for (int n = 0; n < 5; ++n)
        hotspots.append({HotspotRect(10 + 60 * n, 10, 40, 30), storage::HotspotAction(), {}});
    hotspots[2].drops.append({"key", storage::HotspotAction()});
    colourFrame("Hall", hotspots);
    OpenFrameInEditor("Hall");
    // Hotspot 3 now has a c file but no d file, so the copy must bring the first along and must
    // not invent the second.
    project->writeFile("Temp/3c.dat", "older c");
    project->writeFile("Temp/13_Rope.drg", "of hotspot 13");
    project->writeFile("Temp/6_Lamp.drg", "already here");
    project->writeFile("Temp/3_Lamp.drg", "of hotspot 3");
    const QByteArray drop = project->readFile("Temp/3_key.drg");
    ASSERT_FALSE(drop.isEmpty());

    OpenMenu(3);
    Choose(window().mnuAreaDuplicate);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), 6);
    // Index 0 is unused, so six hotspots need seven entries.
    ASSERT_EQ(window().Area.size(), 7u);
    ASSERT_NE(window().Area[6], nullptr);
    // Hotspot 3 stands at x 10 + 60 * 2 = 130 and y 10; the copy appears 20 pixels further right
    // and down, at (150,30), with the same size.
    EXPECT_EQ(window().Area[6]->geometry(), QRect(150, 30, 40, 30));
    EXPECT_EQ(project->readFile("Temp/6b.dat"), project->readFile("Temp/3b.dat"));
    EXPECT_EQ(project->readFile("Temp/6c.dat"), "older c");
    EXPECT_FALSE(QFile::exists(temp("6d.dat")));
    EXPECT_EQ(project->readFile("Temp/6_key.drg"), drop);
    EXPECT_EQ(project->readFile("Temp/6_Lamp.drg"), "already here");
    EXPECT_FALSE(QFile::exists(temp("6_Rope.drg")));
    EXPECT_FALSE(QFile::exists(temp("63_Rope.drg")));
    const storage::HotspotAppearance copy = storage::LoadHotspotAppearanceFile(temp("6a.dat"));
    EXPECT_EQ(copy.Left, 150 * 15);
    EXPECT_EQ(copy.Top, 30 * 15);

    // A stray file under the next number stops the duplicate before anything is copied.
    project->writeFile("Temp/7a.dat", "stray");
    // Taken after the stray file is written, so that file is part of what has to stay unchanged.
    const auto before = TempFiles();
    OpenMenu(1);
    Choose(window().mnuAreaDuplicate);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Unable to duplicate the selected hotspot.\n\n"));
    EXPECT_EQ(TempFiles(), before);
}

// The three hotspots start at x 10, 100 and 200, so a position tells which one holds a number. The
// Key drop on the one at 200 shows that the companion files are renumbered along with their
// hotspot.
TEST_F(HotspotCommands, StackingAndRemovalReloadAndRefreshTheEventList)
{
    platform::MessageRequests problems;
    colourFrame("Hall", {{HotspotRect(10, 10, 40, 30), {}, {}}, {HotspotRect(100, 10, 40, 30), {}, {}},
                         {HotspotRect(200, 10, 40, 30), {}, {{"Key", storage::HotspotAction()}}}});
    OpenFrameInEditor("Hall");
    frmMain& w = window();

    OpenMenu(2);
    Choose(w.mnuBringToTop);
    // Bringing 2 to the top turns 10, 100, 200 into 10, 200, 100. The hotspot at 200 moves down
    // from 3 to 2 and takes its Key file with it.
    EXPECT_EQ(w.Area[3]->pos(), QPoint(100, 10));
    EXPECT_EQ(w.Area[2]->pos(), QPoint(200, 10));
    EXPECT_TRUE(QFile::exists(temp("2_Key.drg")));
    EXPECT_EQ(eventListRefreshes, 1);

    OpenMenu(3);
    Choose(w.mnuSendToBottom);
    // Sending 3 to the bottom turns 10, 200, 100 into 100, 10, 200, so the Key file is under
    // number 3 again.
    EXPECT_EQ(w.Area[1]->pos(), QPoint(100, 10));
    EXPECT_EQ(w.Area[2]->pos(), QPoint(10, 10));
    EXPECT_TRUE(QFile::exists(temp("3_Key.drg")));

    // Move Up on the top hotspot warns and reloads all the same.
    OpenMenu(3);
    EXPECT_FALSE(w.mnuMoveUp->isEnabled());
    w.mnuAreaModify->hide();
    // Only the control is moved, not its file. Finding it back at (200,10) afterwards proves that
    // the frame was reloaded even though the restacking failed.
    w.Area[3]->move(300, 300);
    // Called directly because the menu entry is disabled for the top hotspot and its action could
    // not be triggered.
    w.RestackSelectedArea(Restack::Forward);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains("number 3 and the hotspot number 4 because"));
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(w.Area[3]->pos(), QPoint(200, 10));

    OpenMenu(1);
    Choose(w.mnuMoveUp);
    EXPECT_EQ(w.Area[1]->pos(), QPoint(10, 10));
    EXPECT_EQ(w.Area[2]->pos(), QPoint(100, 10));

    const int refreshes = eventListRefreshes;
    OpenMenu(1);
    Choose(w.mnuAreaRemove);
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), 2);
    ASSERT_EQ(w.Area.size(), 3u);
    // The order before removal was 10, 100, 200. The hotspot at 200 takes the freed number 1
    // together with its Key file; the others are not shifted down by one, which would have put the
    // one at 100 here.
    EXPECT_EQ(w.Area[1]->pos(), QPoint(200, 10));
    EXPECT_TRUE(QFile::exists(temp("1_Key.drg")));
    EXPECT_FALSE(QFile::exists(temp("3a.dat")));
    EXPECT_EQ(eventListRefreshes, refreshes + 1);
}

// One hotspot of each kind is hidden: a plain one, a GIF with its box, and a video with its
// container. The controls' own flags are read with isVisibleTo, which does not depend on the
// window itself being on screen.
TEST_F(HotspotCommands, HideTemporarilyHidesTheRightControlsAndWritesNothing)
{
    project->writeFile("Areas/spin.gif", SolidGif(20, 20));
    project->writeFile("Frames/loop.avi", "not played");
    storage::HotspotAppearance video = HotspotRect(300, 30, 100, 80);
    video.IsLoopingVideo = true;
    video.LoopingVideoFile = "loop.avi";
    colourFrame("Hall", {{HotspotRect(10, 10, 40, 40), {}, {}}, {Gif(100, 10, "spin.gif"), {}, {}}, {video, {}, {}}});
    OpenFrameInEditor("Hall");
    frmMain& w = window();
    const auto files = TempFiles();
    // The selection is set by hand in place of opening the menu; the command acts on whatever
    // hotspot is selected.
    w.SelectedAreaIndex = 2;
    w.mnuHideTemporarily->trigger();
    EXPECT_FALSE(w.AniGifBox[2]->isVisibleTo(w.picBack));
    EXPECT_TRUE(w.Area[1]->isVisibleTo(w.picBack));
    w.SelectedAreaIndex = 3;
    w.mnuHideTemporarily->trigger();
    EXPECT_FALSE(w.Area[3]->isVisibleTo(w.picBack));
    // A video hotspot has two controls, and both must go, or the container would stay behind
    // without its hotspot.
    EXPECT_FALSE(w.LoopingVideoContainer[3]->isVisibleTo(w.picBack));
    w.SelectedAreaIndex = 1;
    w.mnuHideTemporarily->trigger();
    EXPECT_FALSE(w.Area[1]->isVisibleTo(w.picBack));
    EXPECT_EQ(TempFiles(), files);
    ReloadCurrentFrame();
    EXPECT_TRUE(w.Area[1]->isVisibleTo(w.picBack));
    EXPECT_TRUE(w.AniGifBox[2]->isVisibleTo(w.picBack));
}

TEST_F(HotspotCommands, GifBoxesClickDropAndTheirOperations)
{
    project->writeFile("Areas/spin.gif", SolidGif(20, 20));
    colourFrame("Hall", {{HotspotRect(10, 10, 40, 40), {}, {}}, {Gif(100, 100, "spin.gif"), {}, {}}});
    OpenFrameInEditor("Hall");
    frmMain& w = window();
    QWidget* box = w.AniGifBox[2];
    // The 20 by 20 picture sits in a box 2 pixels larger on each side, which makes 24.
    ASSERT_EQ(box->geometry(), QRect(100, 100, 24, 24));
    // An older four-item file tells whether the position was written.
    project->writeFile("Temp/2a.dat", "1\r\n2\r\n150\r\n150\r\n");

    press(box, {110, 110}, Qt::RightButton);
    EXPECT_TRUE(w.mnuAreaModify->isVisible());
    EXPECT_FALSE(w.mnuAreaResize->isEnabled());
    EXPECT_EQ(project->readFile("Temp/2a.dat"), "1\r\n2\r\n150\r\n150\r\n");
    w.mnuAreaModify->hide();

    // A plain click writes the same position and opens the menu without Resize and Duplicate.
    press(w.AniGif[2], {110, 110});
    // The press went to the picture inside the box and the release to the background, and the pair
    // still counts as one click on hotspot 2.
    release(w.picBack, {110, 110});
    EXPECT_TRUE(w.mnuAreaModify->isVisible());
    EXPECT_FALSE(w.mnuAreaResize->isEnabled());
    EXPECT_FALSE(w.mnuAreaDuplicate->isEnabled());
    EXPECT_EQ(w.SelectedAreaIndex, 2);
    EXPECT_EQ(w.DraggedAreaIndex, 0);
    QList<QByteArray> lines = Lines(project->readFile("Temp/2a.dat"));
    EXPECT_EQ(lines[0].trimmed(), "1500");
    EXPECT_EQ(lines[1].trimmed(), "1500");
    w.mnuAreaModify->hide();

    // Dropped on the other hotspot: the grasped point lands under the pointer; the hidden
    // hotspot follows with its own size.
    press(box, {105, 108});
    release(w.Area[1], {20, 30});
    // The box was grasped 5 pixels across and 8 down from its corner, so a drop at (20,30) puts
    // the corner at (15,22). The file then holds 15 * 15 = 225 for the left, while the width stays
    // 150, the hotspot's own 10 pixels and not the 24 of the box.
    EXPECT_EQ(box->pos(), QPoint(15, 22));
    EXPECT_TRUE(box->isVisibleTo(w.picBack));
    EXPECT_EQ(w.Area[2]->geometry(), QRect(15, 22, 10, 10));
    EXPECT_FALSE(w.Area[2]->isVisibleTo(w.picBack));
    lines = Lines(project->readFile("Temp/2a.dat"));
    EXPECT_EQ(lines[0].trimmed(), "225");
    EXPECT_EQ(lines[2].trimmed(), "150");
    w.mnuAreaModify->hide();

    // The hotspot dialog's calls: a missing file changes nothing and says nothing; an empty name
    // removes the pair.
    w.AniGifUpdate(2, temp("missing.gif"), 10);
    EXPECT_EQ(w.AniGifBox[2], box);
    EXPECT_TRUE(box->isVisibleTo(w.picBack));
    EXPECT_TRUE(boxes.shown().isEmpty());
    w.AniGifUpdate(2, QString(), 0);
    EXPECT_EQ(w.AniGifBox[2], nullptr);
    EXPECT_EQ(w.AniGif[2], nullptr);
    // The argument is the highest index, not a length: 5 gives six entries and 2 cuts the list
    // back to three.
    w.RedimLoopingVideoControl(5);
    EXPECT_EQ(w.GetLoopingVideoControls().size(), 6u);
    w.RedimLoopingVideoControl(2);
    EXPECT_EQ(w.GetLoopingVideoControls().size(), 3u);
}

TEST_F(HotspotCommands, DropsOverTheFourTargetsAndDoubleClicks)
{
    project->writeFile("Areas/spin.gif", SolidGif(20, 20));
    const storage::TextBoxFile text = LabelAt(400, 300);
    colourFrame("Hall", {{HotspotRect(10, 10, 40, 40), {}, {}}, {HotspotRect(100, 10, 60, 40), {}, {}},
                         {Gif(200, 200, "spin.gif"), {}, {}}},
                {text});
    OpenFrameInEditor("Hall");
    frmMain& w = window();
    const QPoint onText = w.Text[1]->geometry().center();

    // Hotspot 2 grasped at an offset from its corner and dropped on each target: its corner lands
    // at the drop point less the offset, unclamped, and is saved.
    struct Case {
        const char* name;
        QPoint grasp;
        // The target is looked up at the moment of the drop, so each case gets the control that
        // stands on the surface then.
        std::function<QWidget*()> target;
        QPoint at;
    };
    const QList<Case> cases{
        {"on a hotspot", {10, 10}, [&] { return w.Area[1]; }, {30, 30}},
        {"on a GIF picture", {5, 5}, [&] { return w.AniGif[3]; }, {212, 212}},
        {"on a text", {3, 3}, [&] { return w.Text[1]; }, onText},
        {"on the background, grasped near its right edge", {55, 5}, [&] { return w.picBack; }, {5, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts where the one before left the hotspot, so the grasped point is worked
        // out from its present position.
        const QPoint from = w.Area[2]->pos() + c.grasp;
        press(w.Area[2], from);
        move(w.picBack, c.at);
        release(c.target(), c.at);
        EXPECT_EQ(w.Area[2]->pos(), c.at - c.grasp);
        EXPECT_TRUE(w.Area[2]->isVisibleTo(w.picBack));
        const storage::HotspotAppearance look = storage::LoadHotspotAppearanceFile(temp("2a.dat"));
        EXPECT_EQ(look.Left, (c.at.x() - c.grasp.x()) * 15);
        EXPECT_EQ(look.Top, (c.at.y() - c.grasp.y()) * 15);
    }
    // The last drop put the corner at 5 - 55 = -50. A negative left is allowed and saved as it is,
    // here -750 twips.
    EXPECT_EQ(w.Area[2]->x(), -50);

    // An inventory item from the items list: on a hotspot or a GIF picture the item-drop dialog
    // for that hotspot, then the event list refreshed; on a text or the background nothing.
    DropItemAt("Key", w.Area[1]->geometry().center());
    DropItemAt("Key", w.Text[1]->geometry().center());
    DropItemAt("Rope", {600, 400});
    // The picture's geometry is relative to its box, so the box's position is added to get a point
    // on the surface.
    DropItemAt("Rope", w.AniGif[3]->geometry().translated(w.AniGifBox[3]->pos()).center());
    // Four drops but two dialogs: those on the text and on the background open none.
    ASSERT_EQ(dialogCalls.size(), 2);
    EXPECT_EQ(dialogCalls[0].mode, 1);
    EXPECT_EQ(dialogCalls[0].item, "Key");
    EXPECT_EQ(dialogCalls[0].hotspot, 1);
    EXPECT_EQ(dialogCalls[0].draggedItem, "Key");
    EXPECT_TRUE(dialogCalls[0].loadedDrop);
    EXPECT_EQ(dialogCalls[1].item, "Rope");
    EXPECT_EQ(dialogCalls[1].hotspot, 3);
    EXPECT_EQ(eventListRefreshes, 2);
    EXPECT_EQ(w.DrawingHotspot(), 0);
    EXPECT_TRUE(EditorState().CurrentDraggedItem.isEmpty());

    // The text and the GIF box dropped on a hotspot land the same way.
    const QPoint textGrasp = onText - w.Text[1]->pos();
    press(w.Text[1], onText);
    release(w.Area[1], {20, 20});
    EXPECT_EQ(w.Text[1]->pos(), QPoint(20, 20) - textGrasp);
    w.mnuAreaModify->hide();
    press(w.AniGifBox[3], {205, 206});
    release(w.Area[1], {40, 40});
    EXPECT_EQ(w.AniGifBox[3]->pos(), QPoint(35, 34));
    w.mnuAreaModify->hide();

    // Double clicks on a hotspot and on a GIF box open the hotspot's own properties.
    dialogCalls.clear();
    // Only the double click is sent, with no press or release before it, so no drag or menu mixes
    // in.
    for (QWidget* on : {static_cast<QWidget*>(w.Area[1]), w.AniGifBox[3]}) {
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(3, 3), on->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &click);
    }
    ASSERT_EQ(dialogCalls.size(), 2);
    EXPECT_EQ(dialogCalls[0].mode, 0);
    EXPECT_EQ(dialogCalls[0].hotspot, 1);
    EXPECT_TRUE(dialogCalls[0].loadedArea);
    EXPECT_EQ(dialogCalls[1].hotspot, 3);
}

TEST_F(HotspotCommands, TheEditorIsDisabledWhileTheHotspotDialogLoadsAndEnabledWhenItShows)
{
    colourFrame("Hall", {{HotspotRect(10, 10, 40, 40), {}, {}}});
    OpenFrameInEditor("Hall");
    frmMain& w = window();
    DropItemAt("Key", w.Area[1]->geometry().center());
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(3, 3), w.Area[1]->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Area[1], &click);
    // A new hotspot drawn on the background.
    press(w.picBack, {200, 200});
    move(w.picBack, {260, 250});
    release(w.picBack, {260, 250});
    ASSERT_EQ(dialogCalls.size(), 3);
    for (const DialogCall& call : dialogCalls) {
        EXPECT_FALSE(call.editorEnabledWhileLoading) << call.mode;
        EXPECT_TRUE(call.editorEnabledWhenShown) << call.mode;
    }
    EXPECT_TRUE(w.isEnabled());
}

// The dialog of a hotspot just drawn adds it to the document (its files and count together); a
// dialog that answers OK without adding it leaves no hotspot on the surface and the count as it was.
TEST_F(HotspotCommands, ADrawnHotspotStaysOnlyWhenItsDialogAddedIt)
{
    platform::MessageRequests problems;
    colourFrame("Hall", {{HotspotRect(10, 10, 40, 40), {}, {}}});
    OpenFrameInEditor("Hall");
    frmMain& w = window();
    // OK is answered although the dialog writes nothing, so the editor cannot rely on the answer
    // alone and has to see whether hotspot 2 was really added.
    acceptDialogs = true;
    press(w.picBack, {200, 200});
    move(w.picBack, {260, 250});
    release(w.picBack, {260, 250});
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(3, 3), w.Area[1]->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Area[1], &click);
    ASSERT_EQ(dialogCalls.size(), 2);
    EXPECT_EQ(dialogCalls[0].hotspot, 2);
    EXPECT_TRUE(dialogCalls[0].newHotspot);
    EXPECT_FALSE(dialogCalls[0].loadedArea);
    EXPECT_EQ(dialogCalls[1].hotspot, 1);
    EXPECT_FALSE(dialogCalls[1].newHotspot);
    EXPECT_TRUE(dialogCalls[1].loadedArea);

    // Accepts either outcome of the clean-up, a shortened list or an empty entry at index 2.
    EXPECT_EQ(w.Area.size() > 2 ? w.Area[2] : nullptr, nullptr);
    EXPECT_EQ(w.DrawingHotspot(), 0);
    EXPECT_EQ(w.Document().HotspotCount(), 1);
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), 1);
    EXPECT_FALSE(QFile::exists(temp("2a.dat")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(HotspotCommands, AHotspotDropThatCannotBeSavedShowsItsErrorAndKeepsTheDrag)
{
    colourFrame("Hall", {{HotspotRect(10, 10, 40, 40), {}, {}}, {HotspotRect(100, 10, 60, 40), {}, {}}});
    OpenFrameInEditor("Hall");
    frmMain& w = window();
    // The working file of hotspot 2 is gone: a folder stands in its place.
    ASSERT_TRUE(QFile::remove(temp("2a.dat")));
    // A folder under that name makes both reading and replacing the file fail, without depending
    // on permissions.
    ASSERT_TRUE(QDir().mkpath(temp("2a.dat")));
    boxes.clear();
    press(w.Area[2], w.Area[2]->pos() + QPoint(5, 5));
    move(w.picBack, {30, 30});
    release(w.Area[1], {30, 30});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(
        "Error in DragDropAreaOnArea. Click \"Refresh All\" to reload the frame.\n\n"));
    // The fixed part of the message is 71 characters with its two line breaks, so a size over 75
    // means that a description of at least five characters follows.
    EXPECT_GT(boxes.shown()[0].text.size(), 75) << "with the error's description";
    EXPECT_EQ(w.DraggedAreaIndex, 2);
    EXPECT_TRUE(w.Area[2]->isVisibleTo(w.picBack));
}

TEST_F(HotspotCommands, FollowLinkOpensTheLinkedFrameAndHidesNoWindowOnTheWay)
{
    colourFrame("Yard", {{HotspotRect(50, 50, 40, 40), {}, {}}});
    colourFrame("Hall", {{HotspotRect(10, 10, 40, 40), GoToAction("Yard"), {}}});
    OpenFrameInEditor("Hall");
    bool followingOnTheWay = false;
    FrameEditorMenu menu;
    // Plays the part of the menu screen in the middle of the jump: it notes whether both the
    // editor's and the shell's link flags are up at that moment, then packs the edited frame under
    // its current name. This menu replaces the one from SetUp.
    menu.GoBackToMenuScreen = [&](int) {
        followingOnTheWay = FollowingHotspotLink() && shell::MainMenu().FollowingHotspotLink;
        PackAndMergeEditedFrame(shell::MainMenu().CurrentFrameName);
    };
    frmMain::SetMenu(menu);
    OpenMenu(1);
    Choose(window().mnuFollowLink);
    // Prints the text of any box shown, so a failure tells what went wrong and not only that
    // something did.
    for (const auto& shown : boxes.shown())
        ADD_FAILURE() << shown.text.toStdString();
    EXPECT_TRUE(followingOnTheWay);
    EXPECT_EQ(shell::MainMenu().CurrentFrameName, "Yard");
    // Both flags must be down again after the jump, or an ordinary return to the menu would be
    // taken for a followed link.
    EXPECT_FALSE(FollowingHotspotLink());
    EXPECT_FALSE(shell::MainMenu().FollowingHotspotLink);
}

// A drop and its older channels file are removed as a pair. If the second cannot go, the first
// must still be there with the same content, so the two never get out of step.
TEST_F(HotspotCommands, RemovingAnItemDropOfTheOpenFrameTakesItsChannelsOrNothing)
{
    colourFrame("Hall", {{HotspotRect(10, 10, 40, 30), {}, {{"Key", storage::HotspotAction()}, {"Rope", storage::HotspotAction()}}}});
    OpenFrameInEditor("Hall");
    project->writeFile("Temp/1_Key.chn", "old channels");
    const QByteArray drop = project->readFile("Temp/1_Key.drg");
    {
        // The older channels can't go: the drop stays too.
        platform::ScopedAtomicWriteFault fault([](platform::AtomicWriteStep step, const QString& target) {
            // Only the rename step for this one file is made to fail; the empty string lets every
            // other write through.
            return step == platform::AtomicWriteStep::Rename && target.endsWith("/1_Key.chn") ? QStringLiteral("Read-only file system")
                                                                                              : QString();
        });
        EXPECT_FALSE(RemoveItemDrop("1_Key"));
    }
    EXPECT_EQ(project->readFile("Temp/1_Key.drg"), drop);
    EXPECT_EQ(project->readFile("Temp/1_Key.chn"), "old channels");
    // The same call succeeds once the fault has gone out of scope, so the failed attempt left
    // nothing behind that blocks a retry.
    EXPECT_TRUE(RemoveItemDrop("1_Key"));
    EXPECT_FALSE(QFile::exists(temp("1_Key.drg")));
    EXPECT_FALSE(QFile::exists(temp("1_Key.chn")));
    // A drop without older channels goes alone.
    EXPECT_TRUE(RemoveItemDrop("1_Rope"));
    EXPECT_FALSE(QFile::exists(temp("1_Rope.drg")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

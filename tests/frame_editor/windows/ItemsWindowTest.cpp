// The items window and the creation of inventory items on a project's Areas folder: the name and
// icon dialogs with their cancels, replacing an item, removal, the item drag, Backspace and the
// system's close, the layout, and the list of item combinations.
#include "ProjectFixture.h"
#include "TempFolder.h"
#include "frame_editor/windows/frmMain.h"
#include "frame_editor/windows/frmObjects.h"
#include "platform/MessageBox.h"
#include "kit/ScrollingViewPort.h"
#include "kit/UIModule.h"
#include "shell/windows/MainMenuCommands.h"
#include "storage/InventoryFiles.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "windows/ScriptedDialogs.h"
#include "tests/fixtures_support/windows/WindowPictures.h"

#include <QBuffer>
#include <QDir>
#include <QDrag>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace frame_editor;

namespace {

// An icon file of one colour, size x size pixels, as Qt writes it; as a cursor with its hot spot
// when asked (the type and the two hot-spot fields of its one directory entry).
QByteArray IconBytes(int size, std::optional<QPoint> hotSpot = std::nullopt)
{
    // The image is filled with one opaque colour, since the tests look at the size and hot spot of
    // an icon and not at its drawing.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "ICO");
    // Byte 2 is the low byte of the type field, where 2 means cursor. The directory entry starts
    // at byte 6, so its hot-spot fields lie at 10 and 12, two bytes each with the low byte first.
    // For the point (3, 5) the four bytes become 3, 0, 5, 0. Coordinates have to fit in one byte,
    // as the high bytes are set to 0.
    if (hotSpot) {
        bytes[2] = 2;
        bytes[10] = char(hotSpot->x());
        bytes[11] = 0;
        bytes[12] = char(hotSpot->y());
        bytes[13] = 0;
    }
    return bytes;
}

// Gives each test a project in a temporary folder and replaces what the items window reaches
// outside itself: message boxes and dialogs are scripted, and returns to the menu and started
// drags are only recorded. SetUp installs the shared hooks and TearDown takes them out again, so a
// test needs to add just its files and answers.
class ItemsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.emplace(home.path());
        // The project is made current before areas() is first used, because that path is looked up
        // in the project paths and not in the fixture.
        project->makeCurrent();
        QDir().mkpath(areas());
        // The height matters to the layout test, which expects a new items window to start close
        // to these 400 pixels.
        menu.resize(200, 400);
        kit::SetMainMenuWindow(&menu);
        FrameEditorMenu recorder;
        recorder.GoBackToMenuScreen = [this](int panel) { panels << panel; };
        frmMain::SetMenu(recorder);
        // A real drag would run until the user drops it. The runner notes the item data instead
        // and returns at once.
        frmObjects::SetDragRunner([this](QDrag& drag) {
            drags << drag.mimeData()->data(frmObjects::ItemMimeType());
        });
    }
    void TearDown() override
    {
        // The hooks are global and two of them hold lambdas that capture this fixture, so they are
        // removed before it is destroyed.
        frmObjects::SetDragRunner(nullptr);
        frmMain::SetMenu({});
        kit::SetMainMenuWindow(nullptr);
    }

    QString areas() const { return storage::ProjectPaths().AreasPath; }
    QStringList areaFiles() const { return QDir(areas()).entryList(QDir::Files, QDir::Name); }
    QStringList entries(const QListWidget* list) const
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    void select(frmObjects& window, const QString& entry)
    {
        // value(0) gives null when no entry matches, where indexing an empty list would be
        // invalid.
        window.ObjectsList->setCurrentItem(window.ObjectsList->findItems(entry, Qt::MatchExactly).value(0));
    }
    // The answers of one creation: the names typed, the Open dialog's file (empty: cancelled).
    void answerCreation(const QStringList& names, const QString& icon)
    {
        // One name is used up by each name prompt, so a test that expects a refusal passes the
        // refused name first and the next attempt after it.
        for (const QString& name : names)
            dialogs.texts << name;
        dialogs.files << (icon.isEmpty() ? QStringList() : QStringList{icon});
    }

    // Declared before the project so that the folder outlives it: members are destroyed in reverse
    // order.
    TempFolder home;
    std::optional<ProjectFixture> project;
    QWidget menu;
    platform::ScopedRecordingMessageBox boxes;
    ScriptedDialogs dialogs;
    QList<int> panels;
    QList<QByteArray> drags;
};

TEST_F(ItemsWindowTest, CreationAsksAgainWithTheNameTypedLastAndCopiesTheIcon)
{
    const QString icon = home.write("pictures/Coin.ico", IconBytes(16));
    // The colon makes the first name unusable, so a second prompt follows. No box answer is
    // queued, and the creation still passes the OK/Cancel icon notice, so the recording box's own
    // answer lets it go on.
    answerCreation({"Gold:Coin", "Coin"}, icon);

    EXPECT_EQ(CreateNewItem(), "Coin");
    // Each entry joins the prompt, the title and the text the field starts with. The first ends in
    // an empty field, the second in the refused name, ready to be corrected.
    EXPECT_EQ(dialogs.asked, (QStringList{"Give a name to the new item:|New item|",
                                          "Give a name to the new item:|New item|Gold:Coin"}));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Sorry, a filename cannot contain"));
    EXPECT_EQ(boxes.shown()[1].title, "Icon for the new item");
    EXPECT_EQ(boxes.shown()[1].buttons, platform::MessageButtons::OkCancel);
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].flags, storage::FileMustExist);
    EXPECT_TRUE(dialogs.requests[0].filter.contains("*.ico")) << dialogs.requests[0].filter.toStdString();
    EXPECT_TRUE(dialogs.requests[0].filter.contains("*.cur"));

    EXPECT_EQ(storage::ReadItemIconName(areas(), "Coin"), "Coin.ico");
    // The picture is copied under its own file name, and the item file beside it refers to it by
    // that name.
    EXPECT_EQ(areaFiles(), (QStringList{"Coin.ico", "Coin.obj"}));
    EXPECT_TRUE(menu.isEnabled()) << "the main menu is enabled again after the Open dialog";
}

TEST_F(ItemsWindowTest, AnExistingNameInAnyCaseIsReplacedOnlyAfterOk)
{
    project->writeFile("Areas/Key.ico", IconBytes(16));
    storage::SaveItemInformation(areas(), "Key", "Key.ico");
    const QString cursor = home.write("pictures/Hand.cur", IconBytes(32, QPoint(3, 5)));
    answerCreation({"KEY", "key"}, cursor);
    // Answers are used in the order the boxes appear: "KEY" meets the existing item and is
    // refused, the prompt returns, "key" meets it again and is accepted, and then the icon notice
    // comes.
    boxes.queueAnswer(platform::AnswerCancel); // the first "Caution!"
    boxes.queueAnswer(platform::AnswerOk);     // the second
    boxes.queueAnswer(platform::AnswerOk);     // the icon notice

    EXPECT_EQ(CreateNewItem(), "key");
    ASSERT_EQ(boxes.shown().size(), 3);
    for (int i : {0, 1}) {
        EXPECT_EQ(boxes.shown()[i].title, "Caution!");
        EXPECT_EQ(boxes.shown()[i].text,
                  "An item with the name you specified already exists. Do you want to replace it?");
        EXPECT_EQ(boxes.shown()[i].icon, platform::MessageIcon::Warning);
        EXPECT_EQ(boxes.shown()[i].buttons, platform::MessageButtons::OkCancel);
    }
    EXPECT_EQ(dialogs.asked.value(1), "Give a name to the new item:|New item|KEY");
    // The result is the name as typed, "key", but the item file on disk keeps its old spelling,
    // Key.obj, and now points to the new cursor.
    EXPECT_EQ(storage::ReadItemIconName(areas(), "Key"), "Hand.cur");
    EXPECT_EQ(areaFiles(), (QStringList{"Hand.cur", "Key.ico", "Key.obj"})) << "the old icon stays";
}

TEST_F(ItemsWindowTest, CancellingAnyStepWritesNothing)
{
    project->writeFile("Areas/Key.ico", IconBytes(16));
    storage::SaveItemInformation(areas(), "Key", "Key.ico");
    const QString icon = home.write("pictures/Coin.ico", IconBytes(16));
    // The bytes are kept for the end of the test, because the list of file names alone would not
    // show that Key.obj had been rewritten.
    const QByteArray keyFile = project->readFile("Areas/Key.obj");

    struct Case {
        const char* name;
        std::optional<QString> typed;
        QList<platform::MessageAnswer> answers;
        QString file;
    };
    // No value stands for a cancelled prompt, and an empty string for a prompt confirmed with
    // nothing typed. In the last case a single name is scripted, so the prompt that returns after
    // the refusal finds no further text and counts as cancelled.
    const Case cases[] = {
        {"name prompt", std::nullopt, {}, icon},
        {"empty name", QString(), {}, icon},
        {"icon notice", QString("Coin"), {platform::AnswerCancel}, icon},
        {"open dialog", QString("Coin"), {platform::AnswerOk}, QString()},
        {"replacement refused, then the prompt cancelled", QString("Key"), {platform::AnswerCancel}, icon},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // Assigning the lists, instead of adding to them, drops what an earlier case left unused,
        // such as the file of a case that never got to the Open dialog.
        dialogs.texts = {c.typed};
        dialogs.files = {c.file.isEmpty() ? QStringList() : QStringList{c.file}};
        for (platform::MessageAnswer answer : c.answers)
            boxes.queueAnswer(answer);
        EXPECT_EQ(CreateNewItem(), QString()) << c.name;
        EXPECT_EQ(areaFiles(), (QStringList{"Key.ico", "Key.obj"})) << c.name;
    }
    EXPECT_EQ(project->readFile("Areas/Key.obj"), keyFile);
}

TEST_F(ItemsWindowTest, AnItemFileThatCannotBeWrittenGivesNoName)
{
    // A folder of the same name makes the write fail without depending on file permissions.
    QDir().mkpath(areas() + "Coin.obj"); // a folder where the file should go
    answerCreation({"Coin"}, home.write("pictures/Coin.ico", IconBytes(16)));

    EXPECT_EQ(CreateNewItem(), QString());
    // The icon notice is shown before the failure, so the error is looked for in the last box.
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().last().text.startsWith("Unable to save item information."));
    EXPECT_EQ(boxes.shown().last().title, "Error");
    EXPECT_EQ(boxes.shown().last().icon, platform::MessageIcon::Critical);
}

TEST_F(ItemsWindowTest, TheWindowCreatesAndRemovesItemsKeepingTheirPictures)
{
    project->writeFile("Areas/Key.ico", IconBytes(16));
    storage::SaveItemInformation(areas(), "Key", "Key.ico");
    // Lamp uses the same picture as Key. Removing Key has to leave Key.ico in place, or Lamp would
    // lose its icon.
    storage::SaveItemInformation(areas(), "Lamp", "Key.ico");
    frmObjects window;
    window.ListInventoryItems();
    EXPECT_EQ(entries(window.ObjectsList), (QStringList{"Key", "Lamp"}));

    answerCreation({"Coin"}, home.write("pictures/Coin.ico", IconBytes(16)));
    QTest::mouseClick(window.cmdCreateNewItem, Qt::LeftButton);
    // The list is brought up to date by the button itself, with the new item in its alphabetical
    // place and not at the end.
    EXPECT_EQ(entries(window.ObjectsList), (QStringList{"Coin", "Key", "Lamp"}));

    boxes.clear();
    window.ObjectsList->clearSelection();
    QTest::mouseClick(window.cmdRemoveSelected, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Please select the item you want to remove.");
    EXPECT_TRUE(boxes.shown()[0].title.isEmpty());

    boxes.clear();
    select(window, "Key");
    boxes.queueAnswer(platform::AnswerCancel);
    window.RemoveSelectedItem();
    EXPECT_TRUE(QFile::exists(areas() + "Key.obj"));
    boxes.queueAnswer(platform::AnswerOk);
    window.RemoveSelectedItem();
    // Both questions are counted, the cancelled one and the confirmed one, so index 1 is the
    // question that led to the removal.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, "Do you really want to remove the item '" + areas() + "Key.obj'?");
    EXPECT_EQ(boxes.shown()[1].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(boxes.shown()[1].title.isEmpty());
    EXPECT_EQ(entries(window.ObjectsList), (QStringList{"Coin", "Lamp"}));
    EXPECT_EQ(areaFiles(), (QStringList{"Coin.ico", "Coin.obj", "Key.ico", "Lamp.obj"}));

    // Gone meanwhile: the failure is shown and the list stays as it was.
    QFile::remove(areas() + "Lamp.obj");
    select(window, "Lamp");
    boxes.clear();
    boxes.queueAnswer(platform::AnswerOk);
    window.RemoveSelectedItem();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, "Unable to remove selected item.");
    EXPECT_EQ(boxes.shown()[1].title, "Error");
    EXPECT_EQ(entries(window.ObjectsList), (QStringList{"Coin", "Lamp"}));
}

TEST_F(ItemsWindowTest, DragsStartForASelectedItemWithItsPictureOrTheDefault)
{
    project->writeFile("Areas/Key.ico", IconBytes(16));
    project->writeFile("Areas/Hand.cur", IconBytes(32, QPoint(3, 5)));
    project->writeFile("Areas/Broken.ico", "not a picture");
    storage::SaveItemInformation(areas(), "Key", "Key.ico");
    storage::SaveItemInformation(areas(), "Glove", "Hand.cur");
    storage::SaveItemInformation(areas(), "Ghost", "Missing.ico");
    storage::SaveItemInformation(areas(), "Rubble", "Broken.ico");
    // An empty item file is still listed but yields no icon name, unlike Ghost and Rubble, whose
    // names lead to a missing and an unreadable picture.
    project->writeFile("Areas/Damaged.obj", "");
    frmObjects window;
    window.ListInventoryItems();
    window.ObjectsList->addItem("Vanished"); // listed, its file gone since

    EXPECT_EQ(window.ItemDrag(Qt::LeftButton), nullptr) << "no selection";
    struct Case {
        const char* item;
        QSize picture; // empty: the default drag pointer
        QPoint hotSpot;
    };
    // An icon has no hot spot of its own, so the pointer holds it by the middle, 16 / 2 = 8. A
    // cursor keeps the one from its file, (3, 5). The other four items can still be dragged, but
    // without a picture.
    const Case cases[] = {
        {"Key", {16, 16}, {8, 8}}, {"Glove", {32, 32}, {3, 5}}, {"Ghost", {}, {}},
        {"Rubble", {}, {}},        {"Damaged", {}, {}},         {"Vanished", {}, {}},
    };
    for (const Case& c : cases) {
        select(window, c.item);
        EXPECT_EQ(window.ItemDrag(Qt::RightButton), nullptr) << c.item;
        const std::unique_ptr<QDrag> drag = window.ItemDrag(Qt::LeftButton);
        ASSERT_NE(drag, nullptr) << c.item;
        EXPECT_EQ(frmObjects::DraggedItemName(drag->mimeData()), c.item);
        EXPECT_EQ(drag->source(), window.ObjectsList);
        EXPECT_EQ(drag->source()->objectName().toLower(), "objectslist");
        // A default QSize is -1 x -1 while a null pixmap reports 0 x 0, so the empty case is
        // translated before comparing.
        EXPECT_EQ(drag->pixmap().size(), c.picture.isEmpty() ? QSize(0, 0) : c.picture) << c.item;
        if (!c.picture.isEmpty()) {
            EXPECT_EQ(drag->hotSpot(), c.hotSpot) << c.item;
        }
    }

    // Through the mouse: a left press on an entry selects it and starts the drag, a right press
    // starts none.
    window.show();
    // The row rectangles and the mouse events below need a window that is laid out and on the
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect key = window.ObjectsList->visualItemRect(window.ObjectsList->findItems("Key", Qt::MatchExactly)[0]);
    // With nothing selected beforehand, the left press has to select the entry itself before a
    // drag can start.
    window.ObjectsList->clearSelection();
    // The events go to the viewport, because visualItemRect gives viewport coordinates and item
    // views take their mouse input there.
    QTest::mousePress(window.ObjectsList->viewport(), Qt::RightButton, {}, key.center());
    QTest::mouseRelease(window.ObjectsList->viewport(), Qt::RightButton, {}, key.center());
    QTest::mousePress(window.ObjectsList->viewport(), Qt::LeftButton, {}, key.center());
    QTest::mouseRelease(window.ObjectsList->viewport(), Qt::LeftButton, {}, key.center());
    // Exactly one entry proves both halves: the right press added none and the left press added
    // Key.
    EXPECT_EQ(drags, (QList<QByteArray>{"Key"}));
}

TEST_F(ItemsWindowTest, BackspaceAndTheSystemsCloseReturnToTheFrameEditorPanel)
{
    frmObjects window;
    window.ListInventoryItems();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The key is sent to the list, to a button and to the window itself, with different modifiers,
    // since it has to work wherever the focus is. Each press asks for panel 3.
    QTest::keyClick(window.ObjectsList, Qt::Key_Backspace);
    QTest::keyClick(window.cmdRemoveSelected, Qt::Key_Backspace, Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(panels, (QList<int>{3, 3, 3}));

    window.close(); // the system's close request
    // The close request also goes to the menu, as the fourth entry, and leaves hiding the window
    // to whoever handles that.
    EXPECT_EQ(panels.size(), 4);
    EXPECT_TRUE(window.isVisible()) << "the close request is refused";
}

TEST_F(ItemsWindowTest, UnloadingDestroysTheWindowWithoutACloseRequest)
{
    frame_editor::ItemsWindow().show();
    frame_editor::UnloadItemsWindow();
    EXPECT_EQ(frame_editor::ItemsWindowIfLoaded(), nullptr);
    // A close request would have recorded a panel, as the test above shows, so an empty list means
    // the window was destroyed directly.
    EXPECT_TRUE(panels.isEmpty());
}

TEST_F(ItemsWindowTest, TheWindowLeavesTheFrameEditorsSurfaceUncovered)
{
    storage::ProjectSettings().ProjectWidth = 640;
    storage::ProjectSettings().ProjectHeight = 480;
    menu.move(0, 0);
    menu.show();
    // Frame geometry includes the title bar and borders, which are known only once the window
    // system has shown the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    frmMain& editor = frmMain::Instance();
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QRect screen = menu.screen()->availableGeometry();

    shell::ShowItemsWindow(&ItemsWindow(), &menu, &editor);
    const QRect items = ItemsWindow().frameGeometry();
    // The surface is a child widget, so its corner is mapped to screen coordinates before it is
    // compared with the frame of a top-level window.
    const QRect surface(editor.ScrollingViewPort1->mapToGlobal(QPoint(0, 0)), editor.ScrollingViewPort1->size());
    EXPECT_FALSE(items.intersects(surface)) << "items " << items.x() << "," << items.width() << "; surface "
                                            << surface.x() << "," << surface.width();
    // topRight() is the last pixel column inside the menu's frame, so one more to the right is the
    // first free one.
    EXPECT_EQ(items.topLeft(), menu.frameGeometry().topRight() + QPoint(1, 0)) << "still beside the main menu";
    EXPECT_TRUE(screen.contains(editor.frameGeometry())) << "the frame editor stays on the screen";
    EXPECT_TRUE(ItemsWindow().isVisible());
    // Both windows are shared instances that would live on into later tests, so this test destroys
    // them itself, while the menu hooks are still in place.
    UnloadItemsWindow();
    delete &frmMain::Instance();
}

TEST_F(ItemsWindowTest, TheWindowFitsTheListsWholeLinesWithTheButtonsAtTheBottom)
{
    frmObjects window;
    EXPECT_LE(window.height(), menu.height()) << "starts as high as the main menu, fitted down";
    EXPECT_GT(window.height(), menu.height() - 40);
    // The last height, 20, is too small for even one row with the buttons. The list must still
    // keep a full row, so the window ends up higher than asked.
    for (int asked : {150, 277, 349, 600, 20}) {
        window.resize(window.width(), asked);
        // Qt holds back the resize event of a hidden widget, so the layout is asked for directly.
        window.ResizeWindow();
        const QRect list = window.ObjectsList->geometry();
        const int row = window.ObjectsList->fontMetrics().height() + 4;
        const int frame = 2 * window.ObjectsList->frameWidth();
        EXPECT_EQ(list.top(), 21);
        // What remains without the frame must be whole rows. With a row of 19 and a frame of 2,
        // for example, the list could be 21, 40 or 59 high.
        EXPECT_EQ((list.height() - frame) % row, 0) << asked;
        EXPECT_GE(list.height(), row + frame) << asked;
        EXPECT_EQ(window.cmdCreateNewItem->y(), list.bottom() + 1) << asked;
        EXPECT_EQ(window.cmdRemoveSelected->y(), window.cmdCreateNewItem->geometry().bottom() + 1) << asked;
        // bottom() is the last pixel row inside the rectangle, hence height - 1 for a button that
        // ends flush with the window.
        EXPECT_EQ(window.cmdRemoveSelected->geometry().bottom(), window.height() - 1) << asked;
        EXPECT_EQ(window.cmdRemoveSelected->width(), window.width());
        EXPECT_GE(window.cmdCreateNewItem->width(), window.cmdCreateNewItem->sizeHint().width()) << "the caption fits";
        if (asked >= 150) {
            // Fitting only rounds down to the next whole row, so it costs less than one row of the
            // height asked for.
            EXPECT_GT(window.height(), asked - row) << asked;
        }
    }

    // Whole lines: with more items than fit, the last visible row ends at the list's bottom.
    for (int i = 0; i < 40; ++i)
        window.ObjectsList->addItem(QString("Item %1").arg(i));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QListWidget* list = window.ObjectsList;
    const int visible = list->viewport()->height() / (list->fontMetrics().height() + 4);
    // The list is not scrolled, so row 0 is at the top and the last row in view has the index
    // visible - 1.
    EXPECT_EQ(list->visualItemRect(list->item(visible - 1)).bottom(), list->viewport()->height() - 1);
}

TEST_F(ItemsWindowTest, ItemCombinationsAreTheDrgFilesWithoutTheirExtension)
{
    QListWidget list;
    // An entry from before shows that the list is cleared even when no combination is found.
    list.addItem("stale");
    shell::ListItemOnItemEvents(&list);
    EXPECT_EQ(list.count(), 0) << "an Areas folder without combinations";

    // Two of the five count. ".drg" has no name before its extension, "Key.obj" is another kind of
    // file, and "Key_on_Door.drg.bak" contains the extension but does not end in it.
    for (const char* name : {"Key_on_Chest.drg", ".drg", "Lamp_on_Oil.drg", "Key.obj", "Key_on_Door.drg.bak"})
        project->writeFile(QString("Areas/") + name, {});
    shell::ListItemOnItemEvents(&list);
    EXPECT_EQ(entries(&list), (QStringList{"Key_on_Chest", "Lamp_on_Oil"}));
}

} // namespace

TEST_F(ItemsWindowTest, TheWindowLooksAsRecorded)
{
    project->writeFile("Areas/Key.ico", IconBytes(16));
    storage::SaveItemInformation(areas(), "Key", "Key.ico");
    storage::SaveItemInformation(areas(), "Lamp", "Key.ico");
    frmObjects window;
    window.ListInventoryItems();
    // A fixed height and fixed items keep the picture comparable from run to run.
    window.resize(window.width(), 300);
    window.ResizeWindow();
    window_pictures::ExpectRecordedPicture(&window, "items-window");
}

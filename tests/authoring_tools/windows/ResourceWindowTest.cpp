#include "../../kit/BoxFit.h"
#include "../ResourceProjectFixture.h"
#include "DamagedMidiFiles.h"
#include "HangGuard.h"
#include "SoundFixtures.h"
#include "MetafileFixtures.h"
#include "authoring_tools/ResourceCategories.h"
#include "authoring_tools/windows/frmFileSelect.h"
#include "authoring_tools/windows/ResourcePanes.h"
#include "tests/fixtures_support/windows/WindowPictures.h"
#include "platform/MediaPlayer.h"
#include "platform/media/PlayerWatch.h"
#include "kit/cpvButton.h"
#include "kit/SkinPictures.h"
#include "storage/ShellOpen.h"
#include "storage/windows/OpenFileDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QSemaphore>
#include <atomic>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace authoring;

namespace {

// Answers the open dialog with a queued path and records the filters it was shown.
class ScriptedOpenDialog : public storage::OpenFileDialogService {
public:
    // The object registers itself for the whole process and the destructor clears the registration
    // without restoring an earlier one. Keep one alive at a time, in a scope that covers every
    // import of the test.
    ScriptedOpenDialog() { storage::SetOpenFileDialogService(this); }
    ~ScriptedOpenDialog() override { storage::SetOpenFileDialogService(nullptr); }
    QStringList chooseFiles(const storage::OpenFileRequest& request) override
    {
        // The request is recorded before an answer is looked up, so the length of filters also
        // counts dialogs that ended without a file.
        filters.append(request.filter);
        flags.append(request.flags);
        // A queued group is used up first. With several = {{a, b}} and answers = {c}, the first
        // call gives a and b together and the second gives c.
        if (!several.isEmpty())
            return several.takeFirst();
        // With nothing queued the result is an empty list, which stands for a cancelled dialog.
        // The check is needed because takeFirst must not be called on an empty list.
        return answers.isEmpty() ? QStringList() : QStringList{answers.takeFirst()};
    }
    // The remaining requests of the service answer as if the user had cancelled: an empty string
    // or no value. A test that needs a real answer from one of them has to extend this class.
    QString chooseSaveFile(const storage::OpenFileRequest&) override { return QString(); }
    std::optional<QColor> chooseColour(const QColor&) override { return std::nullopt; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString chooseFolder(QWidget*, const QString&) override { return QString(); }
    QStringList answers;
    QList<QStringList> several; // answered before `answers`, all files of one choice
    QStringList filters;
    QList<qint32> flags;
};

// A window with a recording player, over a project made for the test.
struct WindowFixture {
    // The factory is installed while the fixture is built, so the fixture has to be declared
    // before the window whose player it should supply. The lambda holds this, which is why the
    // fixture must stay in place while a window can still ask for a player.
    WindowFixture()
    {
        frmFileSelect::SetMediaPlayerFactory([this] {
            auto made = std::make_unique<platform::RecordingMediaPlayer>();
            // This pointer owns nothing, since the unique_ptr goes to the caller of the factory.
            // It shows the player made last, and it dangles once the window holding that player is
            // gone.
            player = made.get();
            return made;
        });
    }
    // The factory is cleared before the members are destroyed, so no later window can call a
    // lambda that points into a dead fixture.
    ~WindowFixture() { frmFileSelect::SetMediaPlayerFactory(nullptr); }
    ResourceProjectFixture project;
    platform::RecordingMediaPlayer* player = nullptr;
};

// Names come in the order of the rows, so comparing the result with a list checks the sorting as
// well as the contents.
QStringList ListedNames(const frmFileSelect& window)
{
    QStringList names;
    for (int row = 0; row < window.LView->topLevelItemCount(); ++row)
        names.append(window.LView->topLevelItem(row)->text(0));
    return names;
}

// The comparison is case-sensitive, unlike the window's own search for a default file, and a name
// that is not listed gives null.
QTreeWidgetItem* Listed(const frmFileSelect& window, const QString& name)
{
    for (int row = 0; row < window.LView->topLevelItemCount(); ++row) {
        if (window.LView->topLevelItem(row)->text(0) == name)
            return window.LView->topLevelItem(row);
    }
    return nullptr;
}

// Every name must be in the list, because the row found is used without a check. The old selection
// is cleared first and the rows are then selected one by one, so with several names the window
// passes through a selection of one before the final state.
void SelectOnly(frmFileSelect& window, const QStringList& names)
{
    window.LView->clearSelection();
    for (const QString& name : names)
        Listed(window, name)->setSelected(true);
}

// The format is given explicitly, so the content is a bitmap whatever the extension says; a path
// ending in .ico is accepted too. An existing file of that name is overwritten.
QString WriteImage(const QString& path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "BMP");
    return path;
}

} // namespace

// The prompt text a caller may hold instead of a file name must count as no default: no row is
// selected, and cancelling answers an empty string, not the prompt.
TEST(ResourcePicker, PlaceholderDefaultSelectsNothingAndAnswersEmpty)
{
    WindowFixture fixture;
    fixture.project.project("Areas/door.wav");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareDialog(5, "Click here to select a file..."));
    EXPECT_EQ(ListedNames(window), QStringList{"door.wav"});
    EXPECT_TRUE(window.LView->selectedItems().isEmpty());
    EXPECT_EQ(window.lblFormCaption->text(), "Double-click a file or click \"Import File...\"");
    // A window that was never shown already reports itself hidden, so it has to be shown first for
    // the check after the cancel to prove that ClickCancel closed it.
    window.show();
    window.ClickCancel();
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.SelectedFile(), "");
    EXPECT_TRUE(window.txtClickImportFile->isHidden());
}

// The default is found without regard to case, so door.WAV selects Door.wav. The player receives
// the name as it is on disk, while cancelling gives the caller back its own spelling.
TEST(ResourcePicker, DefaultSoundIsSelectedPreviewedAndAnsweredUnchanged)
{
    WindowFixture fixture;
    fixture.project.project("Areas/bell.wav");
    fixture.project.project("Areas/Door.wav");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareDialog(5, "door.WAV"));
    ASSERT_EQ(window.LView->selectedItems().size(), 1);
    EXPECT_EQ(window.LView->selectedItems()[0]->text(0), "Door.wav");
    EXPECT_EQ(fixture.player->FileName(), storage::ProjectPaths().AreasPath + "Door.wav");
    EXPECT_FALSE(window.MPlayerPreview->isHidden());
    window.ClickCancel();
    EXPECT_EQ(window.SelectedFile(), "door.WAV");
}

// These categories are refused before any file is considered: PrepareDialog returns false, an
// error box appears and the answer stays empty although a default was passed. The fixture is made
// anew for each category so that the count of boxes starts at zero.
TEST(ResourcePicker, RootCategoriesCannotBePicked)
{
    for (int category : {0, 10, 16}) {
        WindowFixture fixture;
        frmFileSelect window;
        EXPECT_FALSE(window.PrepareDialog(category, "a.wav"));
        EXPECT_EQ(window.SelectedFile(), "");
        ASSERT_EQ(fixture.project.boxes.shown().size(), 1);
        EXPECT_TRUE(fixture.project.boxes.shown()[0].text.startsWith("Error loading the file selection window.\n\n"));
        EXPECT_EQ(fixture.project.boxes.shown()[0].title, "Error");
    }
}

// The picker is opened for one folder while the user browses to another. Validating a file from
// there asks first: Cancel leaves the window open and copies nothing, OK copies the file into the
// picker's own folder and answers its bare name.
TEST(ResourcePicker, PictureOfAnotherFolderIsCopiedAfterTheQuestion)
{
    WindowFixture fixture;
    fixture.project.project("Frames/hall.bmp", "hall");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareDialog(1, ""));
    window.show();
    // NodeClick is called directly with the tree item found by its caption, so this step depends
    // on that caption. The list then shows the other folder, which SelectOnly needs to find
    // hall.bmp.
    window.NodeClick(window.TView->findItems("Frame Backgrounds", Qt::MatchRecursive).value(0));
    SelectOnly(window, {"hall.bmp"});
    fixture.project.boxes.queueAnswer(platform::AnswerCancel);
    window.Validate();
    EXPECT_FALSE(window.isHidden());
    EXPECT_FALSE(fixture.project.projectHas("Areas/hall.bmp"));
    fixture.project.boxes.queueAnswer(platform::AnswerOk);
    window.Validate();
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.SelectedFile(), "hall.bmp");
    // Reading the copy back shows that the bytes arrived, not just an entry of the right name.
    EXPECT_EQ(fixture.project.temp.read("Project/Areas/hall.bmp"), "hall");
}

// With two files selected, actions that need a single file must do nothing or refuse with a box,
// while deletion stays available. Reducing the selection to one file makes them usable again.
TEST(ResourcePicker, DoubleClicksKeysAndMenuWithSeveralFiles)
{
    WindowFixture fixture;
    fixture.project.project("Areas/bell.wav");
    fixture.project.project("Areas/door.wav");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareDialog(5, ""));
    window.show();
    // A double click below the last item falls on empty space.
    window.ListDoubleClicked(QPoint(5, window.LView->viewport()->height() - 3));
    EXPECT_FALSE(window.isHidden());
    SelectOnly(window, {"bell.wav", "door.wav"});
    QTest::keyClick(window.LView, Qt::Key_Return);
    EXPECT_FALSE(window.isHidden());
    // Both keys lead to an action on one file. The boxes are cleared on each pass, so a size of
    // one means that this key alone raised its message.
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F6}) {
        fixture.project.boxes.clear();
        QTest::keyClick(window.LView, key);
        ASSERT_EQ(fixture.project.boxes.shown().size(), 1);
        EXPECT_EQ(fixture.project.boxes.shown()[0].title, "Multiple Selection Not Allowed");
    }
    // The enabled state is worked out when the menu is updated, so UpdateFileMenu has to be called
    // after each change of selection before the actions are inspected.
    window.UpdateFileMenu();
    for (const char* name : {"mnuValidate", "mnuFileEdit", "mnuFileRename"})
        EXPECT_FALSE(window.MenuAction(name)->isEnabled()) << name;
    EXPECT_TRUE(window.MenuAction("mnuFileDelete")->isEnabled());
    SelectOnly(window, {"door.wav"});
    window.UpdateFileMenu();
    EXPECT_TRUE(window.MenuAction("mnuFileRename")->isEnabled());
    // visualItemRect gives coordinates of the list's viewport, the same system the earlier click
    // on empty space uses, so the centre can be passed on unchanged.
    const QRect rect = window.LView->visualItemRect(Listed(window, "door.wav"));
    window.ListDoubleClicked(rect.center());
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.SelectedFile(), "door.wav");
}

// The hint to import a file belongs to a picker with an empty list. The manager keeps it hidden
// even when its list is empty, both at the start and after moving to another category.
TEST(ResourcePicker, ImportHintOnlyInAnEmptyPickerAndHandheldIconsCannotBeImported)
{
    WindowFixture fixture;
    {
        frmFileSelect picker;
        ASSERT_TRUE(picker.PrepareDialog(11, ""));
        EXPECT_FALSE(picker.txtClickImportFile->isHidden());
        EXPECT_TRUE(picker.cpvButtonImport->isEnabled());
    }
    {
        frmFileSelect manager;
        ASSERT_TRUE(manager.PrepareFileManager());
        EXPECT_TRUE(manager.LView->topLevelItemCount() == 0);
        EXPECT_TRUE(manager.txtClickImportFile->isHidden());
        manager.NodeClick(manager.TView->findItems("Text Documents", Qt::MatchRecursive).value(0));
        EXPECT_TRUE(manager.txtClickImportFile->isHidden());
    }
    // The target platform is a global project setting and must be set before the dialog is
    // prepared. The icon put into the project next shows that the list is empty because of the
    // platform, not because the folder has no files.
    storage::ProjectSettings().TargetPlatform = 1;
    fixture.project.project("Icons/key.ico");
    frmFileSelect icons;
    ASSERT_TRUE(icons.PrepareDialog(3, ""));
    EXPECT_FALSE(icons.cpvButtonImport->isEnabled());
    EXPECT_FALSE(icons.lblNoteICO->isHidden());
    EXPECT_EQ(icons.LView->topLevelItemCount(), 0);
}

// The manager opens on the root of the tree, lists the external file but not the icon, and hands a
// file chosen with Return to the shell instead of closing with an answer.
TEST(ResourceManager, StartsInDetailsOnTheProjectRootAndOpensChosenFiles)
{
    WindowFixture fixture;
    // A view saved by the picker is stored beforehand to show that the manager does not take it
    // over: the fourth view is still the active one.
    platform::SettingsStore().SaveSetting("Settings", "A", "FileSelect_View1", "True");
    const QString readme = fixture.project.project("External/readme.txt");
    fixture.project.project("Icons/key.ico");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareFileManager());
    EXPECT_EQ(window.ViewStyle(), (QList<bool>{false, false, false, true}));
    EXPECT_EQ(ListedNames(window), QStringList{"readme.txt"});
    EXPECT_TRUE(window.cpvButtonValidate->isHidden());
    EXPECT_FALSE(window.cpvButtonClose->isHidden());
    EXPECT_FALSE(window.MenuAction("mnuValidate")->isVisible());
    // The project holds only small files here, yet the caption shows 0.1MB and not 0.0MB.
    EXPECT_EQ(window.FolderSizeCaption(), "Folder size (uncompressed): 0.1MB");
    // The recorder has to be alive when Return is pressed, so that the request to open the file
    // lands in its list.
    storage::RecordingShellOpener opener;
    window.show();
    SelectOnly(window, {"readme.txt"});
    QTest::keyClick(window.LView, Qt::Key_Return);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].toLocalFile(), readme);
    EXPECT_FALSE(window.isHidden());
}

// Each click on the current column reverses the order. Names compare without regard to case, which
// is why C.txt follows b.txt although a capital C has the lower character code.
TEST(ResourceManager, ColumnClicksSortTheList)
{
    WindowFixture fixture;
    fixture.project.project("External/b.txt", QByteArray(5000, 'b'));
    fixture.project.project("External/a.txt", QByteArray(100, 'a'));
    fixture.project.project("External/C.txt", QByteArray(20000, 'c'));
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareFileManager());
    EXPECT_EQ(ListedNames(window), (QStringList{"a.txt", "b.txt", "C.txt"}));
    // The first click on the size column puts the largest file first: 20000, 5000, 100 bytes.
    // Compared as text, 5000 would come before 20000, so the expected order also shows that sizes
    // are compared as numbers.
    window.ColumnClick(1);
    EXPECT_EQ(ListedNames(window), (QStringList{"C.txt", "b.txt", "a.txt"}));
    window.ColumnClick(1);
    EXPECT_EQ(ListedNames(window), (QStringList{"a.txt", "b.txt", "C.txt"}));
    // Two clicks are needed because the list was last sorted by size; the pair ends with the names
    // in descending order.
    window.ColumnClick(0);
    window.ColumnClick(0);
    EXPECT_EQ(ListedNames(window), (QStringList{"C.txt", "b.txt", "a.txt"}));
}

// The root of the manager's tree has no folder of its own to import into, so the request ends in a
// box before any dialog opens. Once a category is chosen, picking a file that already lies in its
// folder changes nothing and raises no error.
TEST(ResourceManager, ImportNeedsASubfolderAndIgnoresTheFileAlreadyThere)
{
    WindowFixture fixture;
    ScriptedOpenDialog dialog;
    const QString inside = fixture.project.project("External/notes.txt");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareFileManager());
    QTest::keyClick(window.LView, Qt::Key_F7);
    ASSERT_EQ(fixture.project.boxes.shown().size(), 1);
    EXPECT_EQ(fixture.project.boxes.shown()[0].title, "No Subfolder Selected");
    EXPECT_TRUE(dialog.filters.isEmpty());
    QTreeWidgetItem* external = window.TView->findItems("External Files", Qt::MatchRecursive).value(0);
    // The item is made current and also passed to NodeClick, so that the tree and the list agree
    // on the folder the import goes to.
    window.TView->setCurrentItem(external);
    window.NodeClick(external);
    // The two answers serve the two imports in turn: first the file already in the folder, which
    // leaves the list as it was, then one from outside the project, which is added.
    dialog.answers = {inside, fixture.project.outside("plan.txt")};
    window.ImportFile();
    EXPECT_EQ(ListedNames(window), QStringList{"notes.txt"});
    window.ImportFile();
    EXPECT_EQ(ListedNames(window), (QStringList{"notes.txt", "plan.txt"}));
    // Two dialogs for three attempts: the refused F7 at the root never reached the dialog.
    EXPECT_EQ(dialog.filters.size(), 2);
}

TEST(ResourceManager, ImportBringsInEveryChosenFileAndReportsEachRefusal)
{
    WindowFixture fixture;
    ScriptedOpenDialog dialog;
    fixture.project.project("Areas/door.wav", "old");
    const QString bell = fixture.project.outside("bell.wav");
    const QString notes = fixture.project.outside("notes.txt");
    const QString door = fixture.project.outside("door.wav", "new");
    const QString wind = fixture.project.outside("wind.wav");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareFileManager());
    QTreeWidgetItem* sounds = window.TView->findItems("Sound Files", Qt::MatchRecursive).value(0);
    ASSERT_NE(sounds, nullptr);
    window.TView->setCurrentItem(sounds);
    window.NodeClick(sounds);
    // The outer list holds one choice and the inner list its four files. Without the inner braces'
    // grouping, the files would not arrive as the result of a single dialog.
    dialog.several = {{bell, notes, door, wind}};
    fixture.project.boxes.queueAnswer(platform::AnswerYes); // replace door.wav
    window.ImportFile();

    ASSERT_EQ(dialog.flags.size(), 1);
    // The flags are a bit mask, so the option is tested with a bitwise and; other bits may be set
    // beside it.
    EXPECT_TRUE(dialog.flags[0] & storage::AllowMultiSelect);
    EXPECT_EQ(ListedNames(window), (QStringList{"bell.wav", "door.wav", "wind.wav"}));
    EXPECT_EQ(fixture.project.temp.read("Project/Areas/door.wav"), "new");
    EXPECT_FALSE(fixture.project.projectHas("Areas/notes.txt"));
    // The text file is refused with its own box, the file already there asks, the rest go in.
    ASSERT_EQ(fixture.project.boxes.shown().size(), 2);
    EXPECT_EQ(fixture.project.boxes.shown()[0].title, "Invalid File Type");
    EXPECT_EQ(fixture.project.boxes.shown()[1].title, "File Already Listed");
    // The last file brought in becomes the current row, so the view ends on the newest import.
    EXPECT_EQ(window.LView->currentItem()->text(0), "wind.wav");
}

// A picker answers a single name, so its dialog must not offer a choice of several files. No
// answer is queued, and the dialog's empty result is enough to record the flags.
TEST(ResourcePicker, ImportAsksForOneFileOnly)
{
    WindowFixture fixture;
    ScriptedOpenDialog dialog;
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareDialog(5, ""));
    window.ImportFile();
    ASSERT_EQ(dialog.flags.size(), 1);
    EXPECT_FALSE(dialog.flags[0] & storage::AllowMultiSelect);
}

// In a picker a finished import is also the answer: the window closes with the imported name.
// Declining to replace the existing file leaves the window open for another try.
TEST(ResourcePicker, ImportAnswersTheFileOrStaysOpenOnCancel)
{
    WindowFixture fixture;
    ScriptedOpenDialog dialog;
    fixture.project.project("Areas/Key.bmp", "old");
    const QString red = fixture.project.outside("Key.bmp", "new");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareDialog(1, ""));
    window.show();
    // The same path is queued twice because each import uses up one entry: the first attempt is
    // declined at the question, the second is confirmed.
    dialog.answers = {red, red};
    fixture.project.boxes.queueAnswer(platform::AnswerCancel);
    window.ImportFile();
    EXPECT_FALSE(window.isHidden());
    fixture.project.boxes.queueAnswer(platform::AnswerYes);
    window.ImportFile();
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.SelectedFile(), "Key.bmp");
    EXPECT_EQ(fixture.project.temp.read("Project/Areas/Key.bmp"), "new");
}

TEST(ResourceManager, DeletingSeveralFilesAsksOnceAndReleasesThePreviewedSound)
{
    WindowFixture fixture;
    // Each file is padded to 300 KB so that the folder size moves visibly in the caption. Four of
    // them make 1,228,800 bytes, about 1.23 decimal or 1.17 binary megabytes, and the caption
    // shows 1.3MB; the one left after the deletion has 307,200 bytes and shows as 0.4MB.
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
        fixture.project.project(QString("Areas/") + name, ResourceProjectFixture::FillerFor(name).leftJustified(300 * 1024, 'x'));
    frmFileSelect window;
    // Opening with a.wav as the default loads it into the player, which sets up the case that
    // matters here: deleting a file the preview is using.
    ASSERT_TRUE(window.PrepareDialog(5, "a.wav"));
    EXPECT_EQ(window.FolderSizeCaption(), "Folder size (uncompressed): 1.3MB");
    EXPECT_EQ(fixture.player->FileName(), storage::ProjectPaths().AreasPath + "a.wav");
    SelectOnly(window, {"a.wav", "b.wav", "c.wav"});
    fixture.project.boxes.queueAnswer(platform::AnswerYes);
    QTest::keyClick(window.LView, Qt::Key_Delete);
    ASSERT_EQ(fixture.project.boxes.shown().size(), 1);
    EXPECT_EQ(fixture.project.boxes.shown()[0].title, "Confirm?");
    EXPECT_EQ(ListedNames(window), QStringList{"d.wav"});
    EXPECT_FALSE(fixture.project.projectHas("Areas/a.wav"));
    // The player must let go of the file, since Windows can refuse to delete a file that another
    // handle keeps open. An empty name shows that it no longer refers to the deleted sound.
    EXPECT_EQ(fixture.player->FileName(), "");
    EXPECT_EQ(window.FolderSizeCaption(), "Folder size (uncompressed): 0.4MB");
    // A file removed behind the window's back stays listed and is reported.
    QFile::remove(fixture.project.folder("Project/Areas/d.wav"));
    fixture.project.boxes.clear();
    // Selecting the vanished file raises no box of its own, so the single box counted below comes
    // from the deletion. It is the report and not the question, so the missing file is noticed
    // before the user is asked to confirm.
    SelectOnly(window, {"d.wav"});
    window.mnuFileDelete_Click();
    EXPECT_EQ(ListedNames(window), QStringList{"d.wav"});
    ASSERT_EQ(fixture.project.boxes.shown().size(), 1);
    EXPECT_TRUE(fixture.project.boxes.shown()[0].text.startsWith("File Not Found:"));
    EXPECT_TRUE(window.FramePreview->paintedRect().isEmpty());
}

// AfterLabelEdit returns whether the new text may stay. A successful rename changes the file on
// disk, the row and the file held by the player together, so the preview keeps working under the
// new name.
TEST(ResourceManager, RenamingThroughTheListLabel)
{
    WindowFixture fixture;
    fixture.project.project("Areas/door.wav");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareDialog(5, "door.wav"));
    QTreeWidgetItem* door = Listed(window, "door.wav");
    // A name that differs only in case counts as already taken, and an empty name is no name; both
    // are refused with a box and leave the row as it is.
    for (const QString& refused : {QString("Door.wav"), QString()}) {
        fixture.project.boxes.clear();
        EXPECT_FALSE(window.AfterLabelEdit(door, refused));
        EXPECT_EQ(fixture.project.boxes.shown().value(0).title, "Error Renaming File");
    }
    fixture.project.boxes.clear();
    // Ending the edit with the same text returns false as well, but without a box, because nothing
    // went wrong.
    EXPECT_FALSE(window.AfterLabelEdit(door, "door.wav"));
    EXPECT_TRUE(fixture.project.boxes.shown().isEmpty());
    EXPECT_TRUE(window.AfterLabelEdit(door, "gate.wav"));
    EXPECT_EQ(door->text(0), "gate.wav");
    EXPECT_TRUE(fixture.project.projectHas("Areas/gate.wav"));
    EXPECT_EQ(fixture.player->FileName(), storage::ProjectPaths().AreasPath + "gate.wav");
    EXPECT_TRUE(fixture.player->actions().contains("file:"));
}

// Files of several categories are listed together at the manager's root, so a single window can
// step through a picture, sounds, a video and a damaged file. Each selection must replace what the
// one before it left in the preview pane.
TEST(ResourcePreview, PicturesFillThePaneAndSoundsGetThePlayer)
{
    WindowFixture fixture;
    WriteImage(fixture.project.folder("Project/Areas/dot.bmp"), {10, 10}, Qt::red);
    fixture.project.project("Areas/tune.mid");
    fixture.project.project("Areas/song.ogg");
    fixture.project.project("Frames/clip.avi");
    fixture.project.project("Areas/broken.bmp", "not a picture");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareFileManager());
    window.show();
    SelectOnly(window, {"dot.bmp"});
    const QRect painted = window.FramePreview->paintedRect();
    // The picture keeps a margin of 10 pixels on each side, hence the 20. A square is enlarged to
    // the smaller usable side: a pane of 200 by 150 leaves 180 by 130, so a picture of 10 by 10 is
    // drawn at about 130 by 130. One pixel of difference is allowed for rounding.
    const int usableWidth = window.FramePreview->width() - 20;
    const int usableHeight = window.FramePreview->height() - 20;
    EXPECT_EQ(painted.top(), 10);
    EXPECT_TRUE(std::abs(painted.width() - std::min(usableWidth, usableHeight)) <= 1) << painted.width();
    EXPECT_EQ(painted.width(), painted.height());
    struct Case {
        const char* name;
        bool player;
        bool ogg;
        bool avi;
    };
    // Sounds show the player with its two check boxes, and an OGG file adds a note. An AVI file
    // gets only its note. The painted area must be empty each time, otherwise the red square would
    // still stand behind the controls.
    for (const Case& test : {Case{"tune.mid", true, false, false}, Case{"song.ogg", true, true, false},
                             Case{"clip.avi", false, false, true}}) {
        SelectOnly(window, {test.name});
        EXPECT_EQ(!window.MPlayerPreview->isHidden(), test.player) << test.name;
        EXPECT_EQ(!window.chkLoop->isHidden(), test.player) << test.name;
        EXPECT_EQ(!window.chkAutoPlay->isHidden(), test.player) << test.name;
        EXPECT_EQ(!window.lblNoteOGG->isHidden(), test.ogg) << test.name;
        EXPECT_EQ(!window.lblNoteAVI->isHidden(), test.avi) << test.name;
        EXPECT_TRUE(window.FramePreview->paintedRect().isEmpty());
    }
    // Checked before the broken picture is selected, so that the box counted after it can only
    // belong to that file.
    EXPECT_TRUE(fixture.project.boxes.shown().isEmpty());
    SelectOnly(window, {"broken.bmp"});
    ASSERT_EQ(fixture.project.boxes.shown().size(), 1);
    EXPECT_EQ(fixture.project.boxes.shown()[0].title, "Unable To Display Preview");
    // A file gone behind the window's back previews nothing, silently.
    fixture.project.boxes.clear();
    QFile::remove(fixture.project.folder("Project/Areas/dot.bmp"));
    SelectOnly(window, {"dot.bmp"});
    EXPECT_TRUE(window.FramePreview->paintedRect().isEmpty());
    EXPECT_TRUE(fixture.project.boxes.shown().isEmpty());
}

TEST(ResourcePreview, IconsInTheirCategoryShowTheNoteAndLoopRestartsAPlayingSound)
{
    WindowFixture fixture;
    // The file has an icon's name and a bitmap's content. In the icon category that makes no
    // difference to the result, as the pane paints nothing and shows the note.
    WriteImage(fixture.project.folder("Project/Icons/key.ico"), {16, 16}, Qt::blue);
    fixture.project.project("Areas/tune.wav");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareDialog(3, "key.ico"));
    EXPECT_TRUE(window.FramePreview->paintedRect().isEmpty());
    EXPECT_FALSE(window.lblNoteICO->isHidden());

    frmFileSelect sounds;
    ASSERT_TRUE(sounds.PrepareDialog(5, "tune.wav"));
    // The reference is taken after the second window is prepared, because the fixture's pointer
    // then means that window's player and not the first one's.
    platform::RecordingMediaPlayer& player = *fixture.player;
    sounds.SetAutoPlay(true);
    EXPECT_EQ(player.PlayState(), platform::PlayStatePlaying);
    // The events of the first start are dropped, so an empty record after the repeated call proves
    // that the sound was not started again.
    player.clearEvents();
    sounds.SetAutoPlay(true); // already playing: not started again
    EXPECT_TRUE(player.actions().isEmpty());
    // The position is moved away from the start first; otherwise the zero expected after SetLoop
    // would not show that the sound was rewound. Looping is expressed as a play count of 0.
    player.setCurrentPosition(3);
    sounds.SetLoop(true);
    EXPECT_EQ(player.PlayCount(), 0);
    EXPECT_EQ(player.CurrentPosition(), 0);
}

// A sound whose content is no sound (garbled, cut short, or of another type than its name says)
// gives the preview's box, and the player neither shows nor takes it.
TEST(ResourcePreview, ADamagedSoundShowsTheBoxAndNoPlayer)
{
    WindowFixture fixture;
    fixture.project.project("Areas/good.wav");
    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end. The 11 bytes are 4 for RIFF, 4 for the size and the 3 letters WAV, one short of the
    // WAVE mark such a file needs.
    fixture.project.project("Areas/noise.wav", QByteArray("RIFF\x24\0\0\0WAV", 11));
    // A MIDI file starts with the four letters MThd, so these three end inside the very first
    // mark.
    fixture.project.project("Areas/tune.mid", "MTh");
    fixture.project.project("Areas/song.mp3", QByteArray("\xFF\xFB\x90\x00", 4) + " then words, not frames");
    fixture.project.project("Areas/picture.ogg", "BM6 a bitmap under a sound's name");
    fixture.project.project("Areas/noise.mid", fixtures::MidiOfBrokenStructure());
    frmFileSelect window;
    // An intact sound is loaded first. Its path must then remain in the player through all the
    // damaged files, which shows that none of them was handed over.
    ASSERT_TRUE(window.PrepareDialog(5, "good.wav"));
    const QString good = storage::ProjectPaths().AreasPath + "good.wav";
    ASSERT_EQ(fixture.player->FileName(), good);
    ASSERT_TRUE(fixture.project.boxes.shown().isEmpty());
    for (const QString name : {"noise.wav", "tune.mid", "song.mp3", "picture.ogg", "noise.mid"}) {
        SCOPED_TRACE(name.toStdString());
        fixture.project.boxes.clear();
        SelectOnly(window, {name});
        ASSERT_EQ(fixture.project.boxes.shown().size(), 1);
        const platform::MessageRequest& box = fixture.project.boxes.shown()[0];
        EXPECT_EQ(box.title, "Unable To Display Preview");
        EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
        EXPECT_EQ(box.text, "Unable to display a preview of the following file:\n\n" + storage::ProjectPaths().AreasPath + name
                                + "\n\nThe file may be damaged or its extension may not correspond to its real type.");
        EXPECT_TRUE(window.MPlayerPreview->isHidden());
        EXPECT_TRUE(window.chkAutoPlay->isHidden());
        EXPECT_TRUE(window.lblNoteOGG->isHidden());
        EXPECT_EQ(fixture.player->FileName(), good);
    }
    fixture.project.boxes.clear();
    // Returning to the intact sound shows that the refusals left no lasting state: the player
    // appears again and no box comes up.
    SelectOnly(window, {"good.wav"});
    EXPECT_FALSE(window.MPlayerPreview->isHidden());
    EXPECT_TRUE(fixture.project.boxes.shown().isEmpty());
}

// A sound whose player stops answering (held here, as a file that never loads would hold it)
// leaves the window free: another file picked plays once the held player is given up, closing the
// window returns, and the next window refuses the held file at once and previews as before.
TEST(ResourcePreview, APlayerThatStopsAnsweringLeavesTheWindowFree)
{
    // The project fixture is used without the recording player, because this test needs the real
    // one with its own thread.
    ResourceProjectFixture project;
    project.project("Areas/held.wav", fixtures::SilentWav(300));
    project.project("Areas/quiet.wav", fixtures::SilentWav(300));
    const QString heldPath = storage::ProjectPaths().AreasPath + "held.wav";
    const QString quietPath = storage::ProjectPaths().AreasPath + "quiet.wav";
    // Shared with the held threads, which may still wait in them after the test has ended.
    const auto released = std::make_shared<QSemaphore>();
    // The flag is set on the player's thread and read on the test's thread, so it has to be
    // atomic.
    const auto heldReached = std::make_shared<std::atomic<bool>>(false);
    // The hold is called with the path being opened and blocks for held.wav alone, so other files
    // load as usual. The lambda keeps its own shares of the semaphore and the flag.
    platform::media::SetPlayerHold([released, heldReached](const QString& path) {
        if (path.endsWith("held.wav")) {
            *heldReached = true;
            released->acquire();
        }
    });
    // The time after which an unanswered command counts as stuck is set to five seconds, so the
    // player is given up well within the minute the waiting below allows.
    platform::media::SetCommandDeadlineMilliseconds(5000);
    // The guard also runs when an ASSERT leaves the test early. The hold is removed first so that
    // no new thread can block, and the semaphore then gets one permit for each player that may
    // have been abandoned, because every waiting thread uses up one to go on.
    const auto restore = qScopeGuard([released] {
        platform::media::SetPlayerHold({});
        platform::media::SetCommandDeadlineMilliseconds(0);
        platform::media::ForgetAbandonedPlayers();
        released->release(platform::media::AbandonedPlayerLimit);
    });

    // The first pass makes a player hang for real. The second opens a new window on the same file,
    // which must be refused at once because the path is already known to be stuck.
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        // The window is held by a pointer so that it can be destroyed explicitly while a hang
        // guard is active.
        auto resources = std::make_unique<frmFileSelect>();
        ASSERT_TRUE(resources->PrepareDialog(5, "held.wav"));
        EXPECT_FALSE(resources->MPlayerPreview->isHidden());
        EXPECT_TRUE(project.boxes.shown().isEmpty());
        {
            fixtures::HangGuard guard("playing a held file and picking another");
            resources->SetAutoPlay(true);
            // The player's thread takes the held file before another is picked (a file picked
            // first would replace it unopened).
            if (window == 0)
                ASSERT_TRUE(QTest::qWaitFor([&heldReached] { return heldReached->load(); }, 60000));
            // On the second pass the file is not opened again, and the flag is still set from the
            // first, so waiting for it would prove nothing. The stored error is checked instead,
            // through the concrete player type.
            if (window > 0) {
                const auto* player = dynamic_cast<const platform::QtMediaPlayer*>(&resources->Player());
                ASSERT_NE(player, nullptr);
                EXPECT_EQ(player->lastError(), platform::media::StuckFileError(heldPath));
            }
            SelectOnly(*resources, {"quiet.wav"});
            EXPECT_EQ(resources->Player().FileName(), quietPath);
            EXPECT_TRUE(fixtures::PlaysToItsEnd(resources->Player()));
        }
        // The held file is selected again so that the window closes while that file is the current
        // one. Both reject and the destructor have to return in time, and the guard declared next
        // covers the two.
        SelectOnly(*resources, {"held.wav"});
        fixtures::HangGuard guard("closing the window on a held file");
        resources->reject();
        resources.reset();
    }
    EXPECT_TRUE(project.boxes.shown().isEmpty());
}

TEST(ResourceLayout, SplitterDropsAndTheButtonBar)
{
    WindowFixture fixture;
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareFileManager());
    // The size is fixed before anything is measured, so the positions below do not depend on saved
    // settings or on the screen.
    window.resize(700, 560);
    window.show();
    const QRect container = window.fmeContainer->geometry();
    // The button bar takes 64 pixels. Hiding it moves the container up by that much and makes it
    // as much taller, so its lower edge stays in place.
    window.SetButtonBarVisible(false);
    EXPECT_EQ(window.fmeContainer->y(), container.y() - 64);
    EXPECT_EQ(window.fmeContainer->height(), container.height() + 64);
    window.SetButtonBarVisible(true);

    // A drop point is relative to the control it falls on. Here it lies left of the tree, and the
    // width is held at 1 pixel instead of going negative. The preview pane below the tree always
    // follows the tree's width.
    window.DropSplitter(window.FrameResize, window.TView, QPoint(-40, 10));
    EXPECT_EQ(window.TView->width(), 1);
    EXPECT_EQ(window.FramePreview->width(), 1);
    window.DropSplitter(window.FrameResize, window.FrameHResize, QPoint(3, 2));
    EXPECT_EQ(window.TView->width(), 10);
    // Dropped on the list, the point counts from the list's left edge, which lies after the tree
    // and the 5 pixel splitter: 10 + 5 + 150 = 165.
    window.DropSplitter(window.FrameResize, window.LView, QPoint(150, 20));
    EXPECT_EQ(window.TView->width(), 10 + 5 + 150);
    EXPECT_EQ(window.LView->x(), window.TView->width() + 5);
    const QRect before = window.FrameHResize->geometry();
    // The horizontal splitter divides only the left column, so dropping it on the list must leave
    // it where it is.
    window.DropSplitter(window.FrameHResize, window.LView, QPoint(20, 30));
    EXPECT_EQ(window.FrameHResize->geometry(), before);
    // The splitter lands at 100, the tree above becomes 100 high, and the pane starts at 105
    // because the splitter itself takes 5 pixels. The pane fills the rest of the container.
    window.DropSplitter(window.FrameHResize, window.TView, QPoint(20, 100));
    EXPECT_EQ(window.FrameHResize->y(), 100);
    EXPECT_EQ(window.TView->height(), 100);
    EXPECT_EQ(window.FramePreview->y(), 105);
    EXPECT_EQ(window.FramePreview->height(), window.fmeContainer->height() - 105);
    // The label lies inside the preview pane, so its own position and the pane's top of 105 are
    // added to the drop point to get a position in the container.
    window.DropSplitter(window.FrameHResize, window.lblNoteICO, QPoint(0, 2));
    EXPECT_EQ(window.FrameHResize->y(), 100 + 5 + window.lblNoteICO->y() + 2);
    // The dragged control is a label and not a splitter, so nothing may move and the previous
    // position is expected again.
    window.DropSplitter(window.lblFolderSize, window.TView, QPoint(3, 3));
    EXPECT_EQ(window.FrameHResize->y(), 100 + 5 + window.lblNoteICO->y() + 2);

    // A window lower than the preview pane: the tree keeps one pixel, the pane its height.
    const int paneHeight = window.FramePreview->height();
    window.resize(700, 200);
    EXPECT_EQ(window.TView->height(), 1);
    EXPECT_EQ(window.FramePreview->height(), paneHeight);
    EXPECT_LT(window.FramePreview->y(), 0);
}

// Both modes save the window's size, but only a picker saves its view, and the icon picker does so
// under keys of its own, apart from those of the other pickers.
TEST(ResourceLayout, ClosingSavesSizesAndThePickersViewKeys)
{
    WindowFixture fixture;
    const platform::SettingsStore store;
    {
        frmFileSelect manager;
        ASSERT_TRUE(manager.PrepareFileManager());
        // Sizes are stored at 15 units per pixel: 640 * 15 = 9600 and 500 * 15 = 7500, the two
        // values read back after closing.
        manager.resize(640, 500);
        manager.SelectView(1);
        manager.ClickCancel();
    }
    EXPECT_EQ(store.GetSetting("Settings", "A", "frmFileSelect.Width"), "9600");
    EXPECT_EQ(store.GetSetting("Settings", "A", "frmFileSelect.Height"), "7500");
    EXPECT_TRUE(store.ReadString("Settings", "A", "frmFileSelect.FramePreview.Height").has_value());
    EXPECT_FALSE(store.ReadString("Settings", "A", "FileSelect_View1").has_value());
    EXPECT_FALSE(store.ReadString("Settings", "A", "IconSelect_View1").has_value());
    {
        frmFileSelect icons;
        ASSERT_TRUE(icons.PrepareDialog(3, ""));
        EXPECT_EQ(icons.ViewStyle(), (QList<bool>{false, false, true, false}));
        icons.SelectView(2);
        icons.ClickCancel();
    }
    EXPECT_EQ(store.GetSetting("Settings", "A", "IconSelect_View2"), "True");
    EXPECT_FALSE(store.ReadString("Settings", "A", "FileSelect_View1").has_value());
    // The saved size is applied by the constructor, before either Prepare call, so the bare window
    // already has it.
    frmFileSelect again;
    EXPECT_EQ(again.width(), 640);
    EXPECT_EQ(again.height(), 500);
}

namespace {

// Every caption of the window's shown labels, boxes and buttons fits its control, and no two
// shown controls of one parent overlap.
void ExpectNoClippedCaptions(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Only what the user can see is measured, so the window has to be shown before this
        // function is called. Labels without text or with a picture have no caption that could be
        // cut off.
        if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        // A label that wraps can be narrower than its text, so its height is compared with what
        // the text needs at the present width. Other labels need their full width on one line.
        if (label->wordWrap())
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->objectName().toStdString();
        else
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    }
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        if (box->isVisible())
            EXPECT_GE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
    }
    for (kit::cpvButton* button : window->findChildren<kit::cpvButton*>()) {
        if (button->isVisible()) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
            EXPECT_GE(button->height(), button->sizeHint().height()) << button->objectName().toStdString();
        }
    }
    for (QWidget* parent : window->findChildren<QWidget*>()) {
        QList<QWidget*> shown;
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            // Only labels and buttons are collected, check boxes among the latter; containers may
            // lie under or around other controls.
            if (widget && widget->isVisible() && !widget->isWindow() && (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)))
                shown.append(widget);
        }
        // Starting b after a compares each pair once and never a control with itself. Controls
        // that merely touch pass: one covering x 0 to 9 and another starting at x 10 do not
        // intersect.
        for (int a = 0; a < shown.size(); ++a)
            for (int b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(shown[a]->geometry().intersects(shown[b]->geometry()))
                    << shown[a]->objectName().toStdString() << " overlaps " << shown[b]->objectName().toStdString();
    }
}

// Nothing is written unless the environment variable names a folder. The folder must already
// exist, as it is not created here and a failed save goes unreported.
void SaveScreenshot(QWidget* window, const QString& name)
{
    const QByteArray folder = qgetenv("VH_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QString::fromLocal8Bit(folder) + '/' + name + ".png");
}

} // namespace

// The window is measured in states that show different controls: a picker with a sound, an empty
// picker with the import hint, and the manager first with a picture and then on the icon category.
TEST(ResourceLayout, NoCaptionIsClippedOrOverlapping)
{
    WindowFixture fixture;
    WriteImage(fixture.project.folder("Project/Areas/door.bmp"), {40, 30}, Qt::red);
    fixture.project.project("Areas/tune.ogg", QByteArray(3000, 'x'));
    fixture.project.project("External/readme.txt");
    {
        frmFileSelect picker;
        ASSERT_TRUE(picker.PrepareDialog(5, "tune.ogg"));
        picker.show();
        // Visibility and final sizes are settled only once the window is on screen, so each check
        // waits for that.
        QTest::qWaitForWindowExposed(&picker);
        ExpectNoClippedCaptions(&picker);
        // The problems are joined into one string and compared with an empty one, so a failure
        // prints them all.
        EXPECT_EQ(kit_test::WindowProblems(&picker, "walk-picker-sound").join('\n').toStdString(), "");
        SaveScreenshot(&picker, "picker-sound");
        picker.ClickCancel();
    }
    {
        frmFileSelect picker;
        ASSERT_TRUE(picker.PrepareDialog(11, ""));
        picker.show();
        QTest::qWaitForWindowExposed(&picker);
        ExpectNoClippedCaptions(&picker);
        EXPECT_EQ(kit_test::WindowProblems(&picker, "walk-picker-empty").join('\n').toStdString(), "");
        SaveScreenshot(&picker, "picker-empty");
        picker.ClickCancel();
    }
    frmFileSelect manager;
    ASSERT_TRUE(manager.PrepareFileManager());
    manager.show();
    QTest::qWaitForWindowExposed(&manager);
    SelectOnly(manager, {"door.bmp"});
    ExpectNoClippedCaptions(&manager);
    SaveScreenshot(&manager, "manager-picture");
    QTreeWidgetItem* icons = manager.TView->findItems("Icons and Cursors", Qt::MatchRecursive).value(0);
    manager.TView->setCurrentItem(icons);
    manager.NodeClick(icons);
    ExpectNoClippedCaptions(&manager);
    SaveScreenshot(&manager, "manager-icons");
}

TEST(ResourceLayout, GarbledSizeSettingsFallBackOrAreHeldToTheScreen)
{
    WindowFixture fixture;
    platform::SettingsStore store;
    // Each row gives the saved window width, the saved preview width and the window width expected
    // in pixels. Valid text is divided by 15, so 9600 gives 640, and the last row shows that an
    // unreadable preview width does not disturb it.
    const QList<std::tuple<QString, QString, int>> cases{
        {"abc", "", 720},          // not a number: the default width
        {"1e308", "", 8000},       // far too wide: held
        {"-900", "", 320},         // negative: the smallest window
        {"9600", "nan", 9600 / 15},
    };
    for (const auto& [width, previewWidth, expected] : cases) {
        // The settings have to be stored before the window is built, because the constructor reads
        // them.
        store.SaveSetting("Settings", "A", "frmFileSelect.Width", width);
        store.SaveSetting("Settings", "A", "frmFileSelect.FramePreview.Width", previewWidth);
        frmFileSelect window;
        EXPECT_EQ(window.width(), expected) << width.toStdString();
        EXPECT_GE(window.TView->width(), 1);
        // Tree and preview pane share the left column, so their widths must stay equal even when
        // the saved value is unusable.
        EXPECT_EQ(window.FramePreview->width(), window.TView->width());
    }
}

// NodeClick is not called here: moving through the tree with the arrow keys has to refresh the
// list by itself. The external file was listed at the root, so its absence afterwards shows that
// the list really changed.
TEST(ResourceManager, TreeNodesReachedWithTheKeyboardAreListed)
{
    WindowFixture fixture;
    fixture.project.project("Areas/key.bmp");
    fixture.project.project("External/readme.txt");
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareFileManager());
    window.show();
    // Keyboard focus needs an active window, so the test waits for activation before it gives the
    // tree the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.TView->setFocus();
    QTest::keyClick(window.TView, Qt::Key_Down);
    EXPECT_EQ(window.TView->currentItem()->text(0), "Hotspot Graphic Files");
    EXPECT_EQ(ListedNames(window), QStringList{"key.bmp"});
}

TEST(ResourcePreview, WmfAndEmfPicturesShowTheirDrawing)
{
    WindowFixture fixture;
    for (const char* name : {"scene.wmf", "scene.emf"})
        ASSERT_TRUE(metafile_fixtures::CopyTo(QLatin1String(name),
                                              fixture.project.project("Frames/" + QLatin1String(name))));
    QFile source(metafile_fixtures::Path("scene.emf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The first 500 bytes keep the start of a real metafile and lose the rest, which makes it a
    // damaged file and not one of an unknown type.
    fixture.project.project("Frames/cut.emf", source.readAll().left(500));
    frmFileSelect window;
    ASSERT_TRUE(window.PrepareFileManager());
    window.show();
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        SelectOnly(window, {QLatin1String(name)});
        const QRect painted = window.FramePreview->paintedRect();
        ASSERT_FALSE(painted.isEmpty()) << name;
        const QImage pane = window.FramePreview->grab().toImage();
        // The probe points are given for a drawing 320 pixels wide and must be scaled to the
        // painted size. At a painted width of 160 the scale is 0.5, so a probe at (100, 40) is
        // read 50 pixels right of and 20 below the painted corner.
        const double scale = painted.width() / 320.0;
        for (const auto& probe : metafile_fixtures::BroadProbes) {
            const QPoint at = painted.topLeft() + (QPointF(probe.at) * scale).toPoint();
            // A tolerance of 40 is allowed because scaling blends neighbouring colours, so an
            // exact match cannot be expected.
            EXPECT_TRUE(metafile_fixtures::Near(pane.pixelColor(at), probe.colour, 40))
                << name << ": " << probe.what << " shows " << pane.pixelColor(at).name().toStdString();
        }
    }
    EXPECT_TRUE(fixture.project.boxes.shown().isEmpty());
    // A damaged metafile gives the box of a damaged picture.
    SelectOnly(window, {"cut.emf"});
    ASSERT_EQ(fixture.project.boxes.shown().size(), 1);
    EXPECT_EQ(fixture.project.boxes.shown()[0].title, "Unable To Display Preview");
    EXPECT_TRUE(window.FramePreview->paintedRect().isEmpty());
}

// The pane is tested by itself, with no window or project around it. A small plain picture and a
// fixed size of 200 by 150 keep the drawing repeatable, so it can be compared with the recorded
// picture.
TEST(ResourcePreview, ThePreviewPaneLooksAsRecorded)
{
    QImage dot(10, 10, QImage::Format_RGB32);
    dot.fill(Qt::red);
    authoring::PreviewPane pane;
    pane.setPicture(dot);
    window_pictures::ExpectRecordedPicture(&pane, "resource-preview-pane", QSize(200, 150));
}

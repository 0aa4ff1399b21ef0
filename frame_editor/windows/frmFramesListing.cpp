/*
 * Fills and lays out the window that lists a project's frames, with a folder tree (TView) beside a
 * list shown by one of two widgets, LView or LIcons. Rows are created, searched and given pictures
 * through LView, whichever widget is showing. Opening runs through LoadFramesWindowSettings, which
 * picks the view style, places the window, loads the tree and ends in ResizeAll. Listing a folder
 * replaces the rows and then calls UpdateViewStyle, which gives them the shared frame icon or
 * their thumbnails. The status bar links double as the state that says whether folders are shown,
 * so the links have to be set before the layout is computed.
 */
#include "frame_editor/windows/frmFrames.h"

#include "frame_editor/FrameListFiles.h"
#include "frame_editor/FramesWindowLayout.h"
#include "frame_editor/FramesWindowRules.h"
#include "frame_editor/windows/NewFrames.h"
#include "frame_editor/windows/ThumbnailDrawing.h"
#include "frame_editor/windows/frmThumbnails.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/Pointer.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "platform/TextColour.h"
#include "shell/MainMenuState.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/ListViewStyles.h"
#include "kit/SkinPictures.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/cpvButton.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/MainMenuSeams.h"
#include "shell/windows/TestRunBridge.h"
#include "shell/windows/frmMenu.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "storage/FileHelpers.h"
#include "storage/RunningMode.h"
#include "storage/ScreenUnits.h"
#include "storage/TextHelpers.h"
#include "storage/Validation.h"
#include "storage/windows/LinkLabels.h"
#include "storage/windows/OpenFileDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QDrag>
#include <QEventLoop>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QSizeGrip>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

// The Frames window's settings, the folder tree and the frames listed, the view styles and the
// thumbnails, and the layout of its controls.

namespace frame_editor {
namespace {

using platform::MessageIcon;
using storage::AllFramesFolderName;
using storage::DefaultFolderName;

// Folder nodes and frame rows both keep their key under this one role, in column 0.
constexpr int KeyRole = kit::ListViewKeyRole;

// The pictures are made once: every listing and tree load uses them for each row.
const QIcon& FolderIcon()
{
    // Built on the first call and not at program start, because QApplication::style() needs the
    // application to exist.
    static const QIcon icon = [] {
        QIcon folder;
        folder.addPixmap(QApplication::style()->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
        // The open folder is the picture for the Selected mode, so the chosen node looks open
        // without any code swapping icons when the selection moves.
        folder.addPixmap(QApplication::style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
        return folder;
    }();
    return icon;
}

const QIcon& FrameIcon()
{
    static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return icon;
}

// A thumbnail as a row's picture: shown as it is when the row is selected too (the text shows the
// selection), never tinted.
QIcon ThumbnailIcon(const QPixmap& picture)
{
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal);
    // Given only a Normal pixmap, QIcon would have the style derive the selected one from it, with
    // the highlight colour mixed in.
    icon.addPixmap(picture, QIcon::Selected);
    return icon;
}

// A thumbnail file's picture, read afresh (a file made again within the same second must not come
// from a cache of pictures keyed by name and time); null when it is missing or unreadable.
QPixmap LoadThumbnail(const QString& file)
{
    if (!QFileInfo::exists(file))
        return QPixmap();
    // A failed read gives a null QImage, which fromImage turns into a null QPixmap, so callers
    // need only the one test, isNull().
    return QPixmap::fromImage(QImage(file, "BMP"));
}

// A row of the list: the frame's name, its folder, its key (none when empty).
QTreeWidgetItem* NewFrameRow(const QString& frame, const QString& folder, const QString& key)
{
    auto* item = new QTreeWidgetItem({frame, folder});
    // Tree items are not editable by default; the flag counts for the item as a whole, both
    // columns.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setIcon(0, FrameIcon());
    // "1" stands for the shared frame icon. UpdateViewStyle compares against it to skip rows that
    // need no change, so it has to agree with the icon set above.
    item->setData(0, frmFrames::IconKeyRole, QStringLiteral("1"));
    // A row without a key still shows, but FindFrameRow cannot find it; AddFrameRow relies on this
    // for a name that is already listed.
    if (!key.isEmpty())
        item->setData(0, KeyRole, key);
    return item;
}

} // namespace

bool frmFrames::FoldersShown() const
{
    // The link that offers to hide the folders is enabled just while they are shown, so its state
    // is the answer. The cast is there because the helper takes a non-const window.
    return storage::IsStatusBarLinkEnabled(QStringLiteral("hidefolders"), const_cast<frmFrames*>(this));
}

// Restores the saved state in the order the steps depend on: links and view style, window
// placement, tree, tree width and finally the layout. Config_Save is the counterpart that gathers
// the same values again.
void frmFrames::LoadFramesWindowSettings()
{
    const storage::FramesViewSettings views = storage::ReadFramesViewSettings();
    if (views.viewFolder) {
        storage::EnableStatusBarLink(QStringLiteral("hidefolders"), this);
        storage::DisableStatusBarLink(QStringLiteral("showfolders"), this);
    } else {
        storage::EnableStatusBarLink(QStringLiteral("showfolders"), this);
        storage::DisableStatusBarLink(QStringLiteral("hidefolders"), this);
    }
    // Exactly the entry at this index ends up checked. An index outside the menu leaves none
    // checked, which CheckedViewStyle reports as -1.
    const int checked = SavedViewStyle(views);
    for (int i = 0; i < mnuView.size(); ++i)
        mnuView[i]->setChecked(i == checked);
    UpdateViewStyle();

    const std::optional<int> savedTreeWidth = SavedFramesWindowTwips(QStringLiteral("frmFrames.TView.Width"));
    // Without a main menu window the placement gets an empty rectangle, and without any screen it
    // gets a work area of 1024 by 768.
    QRect menuFrame(0, 0, 0, 0);
    if (QWidget* menu = kit::MainMenuWindow())
        menuFrame = menu->frameGeometry();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    setGeometry(FramesWindowPlacement(menuFrame, workArea, SavedFramesWindowTwips(QStringLiteral("frmFrames.Width")),
                                      SavedFramesWindowTwips(QStringLiteral("frmFrames.Height"))));
    // Has to run before treeWidth_ is set, since the fallback measures the header section with the
    // folder names in place. A section of 200 pixels and a frame width of 1 give 200 + 2 + 2 =
    // 204, which wins over 160; a section of 100 would leave it at 160.
    LoadFoldersTree();
    // Without a saved width the tree is 160 pixels wide, or as wide as its folder names need.
    treeWidth_ = savedTreeWidth ? storage::TwipsToWholePixels(*savedTreeWidth)
                                : std::max(160, TView->header()->sectionSize(0) + 2 * TView->frameWidth() + 2);
    // Comes last because it reads both treeWidth_ and the folder links set at the top.
    ResizeAll();
}

// Offers the saved folder and the keys of the root's children to ChooseSelectedFolder. The tree
// must be filled first, as LoadFoldersTree does, or the key list is empty. The result is a folder
// name, not a node key.
QString frmFrames::GetSelectedFolder() const
{
    QStringList keys;
    // The count is tested inside the loop condition so that an empty tree ends the loop before
    // topLevelItem(0) could give null.
    for (int i = 0; TView->topLevelItemCount() > 0 && i < TView->topLevelItem(0)->childCount(); ++i)
        keys << TView->topLevelItem(0)->child(i)->data(0, KeyRole).toString();
    return ChooseSelectedFolder(storage::ReadProjectSetting(storage::ProjectSectionKey::SelectedFolder), keys);
}

// Rebuilds the tree as one root for all frames, with the default folder and the project's folders
// as its children, and then selects a node.
void frmFrames::LoadFoldersTree()
{
    TView->clear();
    const QIcon& icon = FolderIcon();
    auto* root = new QTreeWidgetItem(TView, {AllFramesFolderName()});
    root->setData(0, KeyRole, RootFolderKey);
    root->setIcon(0, icon);
    auto addNode = [&](const QString& text, const QString& key) {
        auto* node = new QTreeWidgetItem(root, {text});
        node->setData(0, KeyRole, key);
        node->setIcon(0, icon);
    };
    addNode(DefaultFolderName(), DefaultFolderKey);
    // If the folders cannot be read, the root and the default folder are already in place, so the
    // selection below still has nodes to find.
    try {
        for (const QString& folder : storage::ReadFrameFolders())
            addNode(folder, FolderNodeKey(folder));
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("Error loading folders tree."), error, MessageIcon::Warning);
    }
    root->setExpanded(true);
    // Sorts by text, so the default folder takes its alphabetical place among the others and does
    // not stay first.
    root->sortChildren(0, Qt::AscendingOrder);
    // Once the main menu's frames list is loaded, the root is selected and the saved folder is not
    // consulted.
    if (shell::MainMenu().FramesListLoaded) {
        SelectFolderNode(RootFolderKey);
        return;
    }
    // The two built-in folders have fixed keys, so their names are matched first; for any other
    // folder the key is derived from its name.
    const QString folder = GetSelectedFolder();
    if (folder == DefaultFolderName())
        SelectFolderNode(DefaultFolderKey);
    else if (folder == AllFramesFolderName())
        SelectFolderNode(RootFolderKey);
    else
        SelectFolderNode(FolderNodeKey(folder));
}

// Walks the whole tree and stops at the first node whose key matches exactly, letter case
// included. If none matches, the selection stays as it was.
void frmFrames::SelectFolderNode(const QString& key)
{
    QTreeWidgetItemIterator it(TView);
    for (; *it; ++it) {
        if ((*it)->data(0, KeyRole).toString() == key) {
            // Being current and being selected are separate states in Qt, and the rest of the
            // window asks for selectedItems(), so the node is selected explicitly as well.
            TView->setCurrentItem(*it);
            (*it)->setSelected(true);
            return;
        }
    }
}

QString frmFrames::SelectedFolderKey() const
{
    const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
    return nodes.isEmpty() ? QString() : nodes.first()->data(0, KeyRole).toString();
}

// Replaces all rows with the frames of one folder. Every row item that existed before is deleted
// by the clear, so a row pointer held across this call is no longer valid.
void frmFrames::ListFramesOfFolder(const QString& folder)
{
    const platform::PointerOverride busy;
    try {
        // Read before the list is cleared: if this throws, the rows shown so far remain.
        const QList<storage::FrameAssignment> rows = storage::ListFramesOfFolder(folder);
        // Sorting stays off while the rows go in, so they are sorted once at the end and not while
        // they are being added.
        LView->setSortingEnabled(false);
        LView->clear();
        QStringList frames;
        frames.reserve(rows.size());
        for (const storage::FrameAssignment& row : rows)
            frames << row.frame;
        // The keys are made for the whole list at once and matched by position: keys[i] belongs to
        // rows[i].
        const QStringList keys = FrameRowKeys(frames);
        QList<QTreeWidgetItem*> items;
        items.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            items.append(NewFrameRow(rows[i].frame, rows[i].folder, keys[i]));
        LView->addTopLevelItems(items);
        LView->setSortingEnabled(true);
        // Taken after sorting is back on, so this is the top row as the user sees it, not the
        // first one read.
        if (LView->topLevelItemCount() > 0)
            SelectRow(LView->topLevelItem(0), QItemSelectionModel::ClearAndSelect);
        // New rows start with the frame icon; this replaces it with thumbnails when that style is
        // checked.
        UpdateViewStyle();
    } catch (const std::exception& error) {
        // The failure may have come while sorting was off, so it is turned on again here too.
        LView->setSortingEnabled(true);
        platform::ShowErrorBox(QStringLiteral("Error loading list of frames."), error, MessageIcon::Warning);
    }
}

// Adds one row without relisting. If the frame's key is already in the list the new row gets none,
// so a lookup by name keeps finding the earlier row. Selecting adds the row to the present
// selection and does not replace it.
void frmFrames::AddFrameRow(const QString& frame, const QString& folder, bool select)
{
    const QString key = FrameRowKey(frame);
    QTreeWidgetItem* item = NewFrameRow(frame, folder, kit::ListViewKeyExists(LView, key) ? QString() : key);
    LView->addTopLevelItem(item);
    if (select)
        SelectRow(item, QItemSelectionModel::Select);
}

void frmFrames::ShowCaption(const QString& caption, const QColor& colour)
{
    platform::SetTextColour(lblChooseFrame, colour);
    lblChooseFrame->setText(caption);
    // The label keeps its former size when its text changes, so a longer caption would be cut off
    // without this.
    lblChooseFrame->adjustSize();
}

// ClearAndSelect replaces the selection and Select extends it; the Rows flag makes either cover
// the folder column too.
void frmFrames::SelectRow(QTreeWidgetItem* item, QItemSelectionModel::SelectionFlag how)
{
    // The row that shows highlighted is also the current one: a click or a double click on it
    // then keeps it selected in every view style.
    LView->setCurrentItem(item, 0, how | QItemSelectionModel::Rows);
}

// Compares keys, ignoring letter case, in a scan over all rows; null when none matches. The
// pointer holds only until the rows are listed again.
QTreeWidgetItem* frmFrames::FindFrameRow(const QString& frame) const
{
    const QString key = FrameRowKey(frame);
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        if (LView->topLevelItem(i)->data(0, KeyRole).toString().compare(key, Qt::CaseInsensitive) == 0)
            return LView->topLevelItem(i);
    return nullptr;
}

void frmFrames::RefreshFramesWindow()
{
    UpdateViewStyle();
    const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
    // The node's text serves as the folder name, which also works for the root because its text is
    // the name for all frames. With the folders hidden, a node that is still selected is ignored
    // and all frames are listed.
    if (FoldersShown() && !nodes.isEmpty())
        ListFramesOfFolder(nodes.first()->text(0));
    else
        ListFramesOfFolder(AllFramesFolderName());
}

// ---- view styles and thumbnails ---------------------------------------------------------------

int frmFrames::CheckedViewStyle() const
{
    // With nothing checked the result is -1, and UpdateViewStyle then leaves the list widget as it
    // is but still puts the frame icons back.
    for (int i = 0; i < mnuView.size(); ++i)
        if (mnuView[i]->isChecked())
            return i;
    return -1;
}

QAbstractItemView* frmFrames::ListView() const
{
    return kit::ShownListView(LView, LIcons);
}

// The index is the entry's position in mnuView and also picks the entry of the Styles table in
// UpdateViewStyle. The loop keeps the choices exclusive.
void frmFrames::mnuView_Click(int index)
{
    for (int i = 0; i < mnuView.size(); ++i)
        mnuView[i]->setChecked(i == index);
    UpdateViewStyle();
}

// Sets the picture and its key together. Changing an icon without its key would make
// UpdateViewStyle skip a row that needs its frame icon back.
void frmFrames::SetRowPicture(QTreeWidgetItem* row, const QString& key, const QIcon& picture)
{
    row->setIcon(0, picture);
    row->setData(0, IconKeyRole, key);
}

void frmFrames::ForceControlRedraw()
{
    // Item views paint into their viewport, so updating the outer widget would not redraw the
    // rows.
    ListView()->viewport()->update();
}

// Brings the widget, colours and row pictures in line with the checked menu entry; it can be
// called again at any time, and ListFramesOfFolder does so after each listing.
void frmFrames::UpdateViewStyle()
{
    std::optional<platform::PointerOverride> busy;
    try {
        const int style = CheckedViewStyle();
        if (style >= 0) {
            // Thumbnails are large icons of the thumbnail's size.
            static constexpr kit::ListStyle Styles[] = {kit::ListStyle::LargeIcons, kit::ListStyle::LargeIcons,
                                                        kit::ListStyle::SmallIcons, kit::ListStyle::List,
                                                        kit::ListStyle::Details};
            // Styles is indexed by menu position, so an entry added to the menu needs one in the
            // table too, or the index runs past its end.
            kit::ShowListStyle(LView, LIcons, Styles[style],
                               style == Thumbnails ? QSize(ThumbnailWidth, ThumbnailHeight) : QSize(32, 32));
        }
        if (style == Thumbnails) {
            // Sets its own pointer and reports its own errors, which is why the wait pointer is
            // set only in the other branch.
            ViewThumbnails();
        } else {
            busy.emplace(QCursor(Qt::WaitCursor));
            // An empty palette undoes the white and black that ViewThumbnails sets, and the views
            // take their inherited colours again.
            for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LView), static_cast<QAbstractItemView*>(LIcons)})
                view->setPalette(QPalette());
            // Rows that already show the frame icon are left alone: a long list is not repainted
            // row by row.
            const QString frameIcon = QStringLiteral("1");
            for (int i = 0; i < LView->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = LView->topLevelItem(i);
                if (row->data(0, IconKeyRole).toString() != frameIcon)
                    SetRowPicture(row, frameIcon, FrameIcon());
            }
            busy.reset();
        }
        ForceControlRedraw();
    } catch (const std::exception& error) {
        // The normal pointer returns before the box opens, since the user has to click in it.
        busy.reset();
        platform::ShowErrorBox(QStringLiteral("Error updating view style."), error, MessageIcon::Critical);
    }
}

// Colours both list widgets for thumbnails, has the thumbnails refreshed, then loads one picture
// for each row from the project's thumbnails folder.
void frmFrames::ViewThumbnails()
{
    std::optional<platform::PointerOverride> busy;
    try {
        for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LView), static_cast<QAbstractItemView*>(LIcons)}) {
            QPalette white = view->palette();
            white.setColor(QPalette::Base, Qt::white);
            white.setColor(QPalette::Text, Qt::black);
            view->setPalette(white);
        }
        // Done before the loop takes any row pointers, because the refresh may list the rows anew.
        RefreshThumbnails(this);
        busy.emplace(QCursor(Qt::WaitCursor));
        ImgListThumbs.clear();
        const QString folder = storage::ProjectPaths().ThumbnailsPath;
        for (int i = 0; i < LView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = LView->topLevelItem(i);
            const QString file = folder + row->text(0) + QStringLiteral(".bmp");
            const QPixmap picture = LoadThumbnail(file);
            // A row without a readable thumbnail keeps the picture it has.
            if (picture.isNull())
                continue;
            const QString key = storage::MakeKeyFromName(row->text(0));
            ImgListThumbs.insert(key, picture);
            SetRowPicture(row, key, ThumbnailIcon(picture));
        }
        busy.reset();
    } catch (const std::exception& error) {
        busy.reset();
        platform::ShowMessage(
            platform::ErrorText(error)
                + QStringLiteral("\n\nAn error has occurred while trying to display the thumbnails. If your project "
                                 "contains a high number of frames, you may be able to solve the problem by "
                                 "organizing the frames into sub-folders (click \"View Folders\") or by changing "
                                 "the \"View Style\"."),
            MessageIcon::Critical, QStringLiteral("Error"));
    }
}

// Deletes the stored thumbnail, runs the refresh and loads the file found afterwards. In the other
// view styles it stops after the deletion and shows the frame icon; a frame that is not listed
// only has its file deleted.
void frmFrames::UpdateOneThumbnail(const QString& frame)
{
    try {
        // The thumbnail's name may differ from the one given in letter case.
        storage::DeleteFileIfExists(platform::ResolvePath(ThumbnailPath(frame)));
        QTreeWidgetItem* row = FindFrameRow(frame);
        if (!row)
            return;
        if (CheckedViewStyle() != Thumbnails) {
            SetRowPicture(row, QStringLiteral("1"), FrameIcon());
            return;
        }
        RefreshThumbnails(this);
        const QString file = platform::ResolvePath(ThumbnailPath(frame));
        const QPixmap picture = LoadThumbnail(file);
        if (picture.isNull())
            return;
        ++ThumbnailUpdateCount;
        // The running number gives each update its own key, so a new picture does not share one
        // with an older picture of the same frame: the third update, for a frame named intro, is
        // stored as "intro update #3".
        const QString key = frame + QStringLiteral(" update #") + QString::number(ThumbnailUpdateCount);
        ImgListThumbs.insert(key, picture);
        // The refresh may have listed the rows anew.
        if ((row = FindFrameRow(frame)))
            SetRowPicture(row, key, ThumbnailIcon(picture));
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("Error updating the thumbnail."), error, MessageIcon::Critical);
    }
}

void frmFrames::mnuRecreateThumbnails_Click()
{
    // UpdateViewStyle loads thumbnails only in this style, so in another one the files would be
    // deleted with nothing to follow.
    if (CheckedViewStyle() != Thumbnails) {
        platform::ShowMessage(QStringLiteral("You must first click \"Thumbnails\" from the \"View Style\" menu."),
                              MessageIcon::Information);
        return;
    }
    if (platform::ShowMessage(
            QStringLiteral("In order to recreate the thumbnails, all the files that are located in the \"thumbnails\" "
                           "sub-folder of the project folder will be removed. The operation may take a few minutes."
                           "\n\nClick OK to continue..."),
            MessageIcon::Information, QStringLiteral("Warning"), platform::MessageButtons::OkCancel)
        != platform::AnswerOk)
        return;
    try {
        // Deleting comes first; UpdateViewStyle then goes through ViewThumbnails, which calls the
        // refresh.
        DeleteThumbnailFiles(storage::ProjectPaths().ThumbnailsPath);
        UpdateViewStyle();
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("Error recreating thumbnails."), error, MessageIcon::Critical);
    }
}

void frmFrames::MoveSelectedFramesToFolder(const QString& folder)
{
    // Problems are collected during the move and shown together afterwards. The rows are not
    // listed anew here.
    platform::MessageRequests problems;
    storage::MoveFramesToFolder(SelectedFrames(), folder, problems);
    platform::ShowMessages(problems);
}

// Gathers the state in twips, the unit that LoadFramesWindowSettings converts back to pixels.
void frmFrames::Config_Save()
{
    FramesWindowState state;
    state.sizeTwips = QSize(storage::PixelsToTwips(width()), storage::PixelsToTwips(height()));
    state.foldersShown = FoldersShown();
    for (int i = 0; i < mnuView.size() && i < 5; ++i)
        state.views[i] = mnuView[i]->isChecked();
    // Saved from treeWidth_ and not from the control, whose geometry is whatever the layout last
    // gave it.
    state.treeWidthTwips = storage::PixelsToTwips(treeWidth_);
    const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
    state.selectedFolder = nodes.isEmpty() ? QString() : nodes.first()->text(0);
    SaveFramesWindowSettings(state);
}

// Derives every control's place from the window size, the skin's edge pictures and treeWidth_, so
// it can be repeated after a change to any of them.
void frmFrames::ResizeAll()
{
    const bool shown = FoldersShown();
    TView->setVisible(shown);
    FrameResize->setVisible(shown);
    if (shown)
        storage::EnableStatusBarLink(QStringLiteral("createnewfolder"), this);
    else
        storage::DisableStatusBarLink(QStringLiteral("createnewfolder"), this);

    const kit::SkinPictures& skin = kit::Skin();
    FramesLayoutInput input;
    input.inner = size();
    input.edges = QMargins(skin.imgWF_Left.width(), skin.imgWF_Top.height(), skin.imgWF_Right.width(),
                           skin.imgWF_Bottom.height());
    input.treeWidth = treeWidth_;
    input.splitterWidth = FrameResize->width();
    input.foldersShown = shown;
    // isHidden() tells whether the toolbar itself was hidden; isVisible() would also be false
    // while the window has not been shown yet.
    input.toolbarShown = !picButtons->isHidden();
    const FramesLayout layout = LayOutFramesWindow(input);
    fmeContainer->setGeometry(layout.container);
    FrameResize->setGeometry(layout.splitter);
    TView->setGeometry(layout.tree);
    LView->setGeometry(layout.list);
    // Both list widgets get the same rectangle, so switching the view style needs no new layout.
    LIcons->setGeometry(layout.list);
    picButtons->setGeometry(layout.toolbar);

    // The two toolbar buttons side by side, each as wide as the longest line of its caption.
    int left = 8;
    for (kit::cpvButton* button : {btnCreateNewFrames, btnEditSelectedFrame}) {
        // Starts from the size hint and widens to the longest caption line plus 16 pixels. With a
        // hint of 90 and a line of 100 the first button is 116 wide, and the next one starts at 8
        // + 116 + 8 = 132.
        int width = button->sizeHint().width();
        for (const QString& line : kit::cpvButton::FaceLines(button->text()))
            width = std::max(width, button->fontMetrics().horizontalAdvance(line) + 16);
        button->setGeometry(left, 8, width, FramesToolbarHeight - 16);
        left += width + 8;
    }
    lblChooseFrame->adjustSize();
    kit::PlaceCloseAndMinimizeButtons(this, false);
    kit::PlaceStatusBarLinks(this, false);
    grip_->move(width() - grip_->width(), height() - grip_->height());
    // Raised so that the controls just laid out do not cover the resize corner.
    grip_->raise();
    update();
}

} // namespace frame_editor

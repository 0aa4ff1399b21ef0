#pragma once
// The Frames window: the project's frames listed by folder (LView) beside the folder tree (TView),
// with the commands to open, test, rename, duplicate and remove frames, the folders menu, dragging
// frames onto folders, the window's own frame (title band, toolbar, status-bar links, splitter)
// and its settings. The hotspot properties dialog borrows it as a modal destination picker
// (OpenSelectFrame). Frames open and their properties show through shell::LaterWindows().
// frmFrames.cpp makes the window and handles its events and the picker; frmFramesListing.cpp lists
// folders and frames, view styles and thumbnails; frmFramesCommands.cpp holds the commands on
// frames and folders; its rules without widgets are in frame_editor/FramesWindowRules.h.
#include "storage/FrameFolders.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QItemSelectionModel>
#include <QWidget>
#include <functional>

class QMenu;
class QAction;
class QEventLoop;
class QAbstractItemView;
class QLabel;
class QListView;
class QSizeGrip;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace kit {
class ClickableLabel;
class cpvButton;
}

namespace frame_editor {

// What the window reaches outside the frame editor. The defaults use the editor's main menu, its
// test runs and the dialog layer's input box; tests put stand-ins in their place.
struct FramesWindowLinks {
    std::function<void(int panel)> goBackToMenuScreen;
    // Starts a test run at the frame; false when nothing started.
    std::function<bool(const QString& frame)> testRunProject;
    // The toolbar's "Create New Frames..." (frames from chosen pictures).
    std::function<void()> createNewFrames;
    // "Organize Frames...": the frames operations dialog, modally; true when it was cancelled.
    std::function<bool()> organizeFrames;
    // "Compact Thumbnails View...": the frame browser.
    std::function<void()> showBrowser;
    // The rippling-water and dialogue commands of the frame menu.
    std::function<void(const QString& frame)> editDialogue;
    std::function<void(const QString& frame)> setRipplingWater;
    storage::AskForText askForText;
};
FramesWindowLinks& FramesLinks();
// Puts the defaults back.
void ResetFramesLinks();

class frmFrames : public QWidget {
    Q_OBJECT
public:
    explicit frmFrames(QWidget* parent = nullptr);
    ~frmFrames() override;

    // The frames list. Its rows show in LView in the "Details" style and in LIcons, a second
    // view over the same rows and selection, in the four others.
    QTreeWidget* LView = nullptr;
    QListView* LIcons = nullptr;
    QTreeWidget* TView = nullptr;
    QWidget* picButtons = nullptr;
    QWidget* fmeContainer = nullptr;
    QWidget* FrameResize = nullptr;
    QLabel* lblChooseFrame = nullptr;
    kit::cpvButton* btnCreateNewFrames = nullptr;
    kit::cpvButton* btnEditSelectedFrame = nullptr;
    kit::ClickableLabel* ButtonClose = nullptr;
    kit::ClickableLabel* ButtonMinimize = nullptr;
    QList<kit::ClickableLabel*> lblStatusBarLink;
    QMenu* mnuFrameModify = nullptr;
    QMenu* mnuFolders = nullptr;
    QList<QAction*> mnuView; // Thumbnails, Large Icons, Small Icons, List, Details
    QTimer* TimerShowFrameProperties = nullptr;
    QTimer* TimerFixDisplayBug = nullptr;

    // ---- settings and listing ----
    // Restores the folders link pair, the view style, the tree's width and the window's place and
    // size from the settings store, then loads the folder tree.
    void LoadFramesWindowSettings();
    void LoadFoldersTree();
    // The folder that "SelectedFolder" names: "Project Frames (All)", "Default Folder" or a user
    // folder in lower case that the tree holds.
    QString GetSelectedFolder() const;
    void ListFramesOfFolder(const QString& folder);
    // Lists the selected folder (all frames while the folders are hidden or none is selected).
    void RefreshFramesWindow();
    void MoveSelectedFramesToFolder(const QString& folder);
    void Config_Save();
    void ResizeAll();

    // ---- view styles and thumbnails ----
    enum ViewStyle { Thumbnails = 0, LargeIcons, SmallIcons, List, Details };
    // The ticked style, -1 when none is.
    int CheckedViewStyle() const;
    // Ticks the style alone and applies it.
    void mnuView_Click(int index);
    // Shows the rows in the ticked style (nothing changes when none is ticked); "Thumbnails" brings
    // the thumbnails up to date first.
    void UpdateViewStyle();
    void ViewThumbnails();
    // Deletes the frame's thumbnail; in the "Thumbnails" style a listed frame gets it made again.
    void UpdateOneThumbnail(const QString& frame);
    void mnuRecreateThumbnails_Click();
    // The view that shows the rows in the current style.
    QAbstractItemView* ListView() const;
    // The pictures the rows show in the "Thumbnails" style, by key: the frame's list key, or
    // "<frame> update #<n>" for a picture made by a single-frame update.
    QHash<QString, QPixmap> ImgListThumbs;
    int ThumbnailUpdateCount = 0;
    // The key of the picture a row shows: "1" for the frame icon, else a key of ImgListThumbs.
    static constexpr int IconKeyRole = Qt::UserRole + 2;
    bool FoldersShown() const;
    // The selected tree node's key ("rootnode", "default", "key_..."), empty when none.
    QString SelectedFolderKey() const;

    // ---- frame commands ----
    // The first selected row's frame, empty when none.
    QString SelectedFrame() const;
    QStringList SelectedFrames() const;
    bool SingleFrameCheck();
    void OpenSelectedFrame();
    void mnuFrameTest_Click();
    void mnuFrameDuplicate_Click();
    void RemoveSelectedFrames();
    void StartRename();
    // The end of a label edit: true when the row takes the new text.
    bool LView_AfterLabelEdit(const QString& newText);
    void DuplicateFrame(const QString& frame, bool silent);
    void RemoveFrame(const QString& frame);

    // ---- folders ----
    void mnuFolderAdd_Click();
    void mnuFolderRemove_Click();
    void mnuFolderRename_Click();
    void mnuFoldersRefresh_Click();
    void mnuFramesOrganize_Click();
    // Frames dropped on the tree: the node the drop highlights (none: nothing happens).
    void DropFramesOnFolder(QTreeWidgetItem* node);
    // The splitter dropped on the tree (x across it) or on the list (x across the list), pixels.
    void SplitterDroppedOnTree(int x);
    void SplitterDroppedOnList(int x);
    void StatusBarLinkClicked(const QString& tag);

    // ---- picker mode ----
    // Shows the window modally as the destination-frame picker at topLeft (kept on the screen),
    // with the frame that the dialog's button names selected; the frame picked, or empty when the
    // pick was ended without one. Place, size and look come back afterwards.
    QString OpenSelectFrame(QPoint topLeft, const QString& buttonCaption);
    bool InPickerMode() const;
    // Ends the pick: with a frame, or without one (empty).
    void EndPick(const QString& frame);

    bool bEditingLabel = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The controls, group by group in the order the constructor makes them.
    void BuildTitleTab();
    void BuildToolbar();
    void BuildFolderTree();
    void BuildFramesList();
    void BuildIconsView();
    void BuildTitleButtons();
    void BuildStatusBar();
    void BuildTimers();
    void BuildMenus();
    // Lets frame creation reach the list and the folder tree.
    void InstallFramesListHooks();
    kit::ClickableLabel* AddStatusBarLink(const QString& caption, const QString& tag);
    bool PreviewKey(QKeyEvent* event);
    bool ListKey(QKeyEvent* event);
    void ListMouseReleased(QMouseEvent* event);
    void ShowFrameMenu(QPoint globalPos);
    void ShowFoldersMenu(QPoint globalPos);
    void AddFrameRow(const QString& frame, const QString& folder, bool select);
    // The text of the title tab (the window's name, or the chooser's instruction) in that colour.
    void ShowCaption(const QString& caption, const QColor& colour);
    // Selects the row and makes it the current one.
    void SelectRow(QTreeWidgetItem* item, QItemSelectionModel::SelectionFlag how);
    QTreeWidgetItem* FindFrameRow(const QString& frame) const;
    QString FolderForNewFrames() const;
    void SelectFolderNode(const QString& key);
    void CreateFolderAndList();
    // The selected user folder for "remove" or "rename"; none (after saying why) when no folder or
    // a fixed one is selected.
    QTreeWidgetItem* FolderToChange(const QString& verb) const;
    void ShowFrameProperties();
    void SetRowPicture(QTreeWidgetItem* row, const QString& key, const QIcon& picture);
    void ForceControlRedraw();

    int iClickCount = 0;
    QEventLoop* pickLoop_ = nullptr;
    QString pickedFrameName_;
    bool relayoutPending_ = false;
    int treeWidth_ = 160;
    QSizeGrip* grip_ = nullptr;
    QTreeWidgetItem* dropHighlight_ = nullptr;
};

// The editor's one Frames window, made on first use; UnloadFramesWindow deletes it.
frmFrames& FramesWindow();
frmFrames* FramesWindowIfLoaded();
void UnloadFramesWindow();

// The destination picker of the hotspot properties dialog: the Frames window as OpenSelectFrame
// shows it.
QString PickDestinationFrame(QPoint topLeft, const QString& buttonCaption);

} // namespace frame_editor

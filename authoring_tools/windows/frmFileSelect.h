#pragma once
// The resource window: a category tree, the file list of the selected category and a preview
// pane. Dialogs open it as a picker for one category (ShowDialog returns the chosen file's name,
// without folder, or the default when closed without a choice); the main menu opens it as the
// resources manager (ShowFileManager), where choosing a file opens it with its program.
//
// The window is made for one use: construct it, prepare it with PrepareDialog or
// PrepareFileManager, show it modally and read SelectedFile(). Closing saves its size and, for a
// picker, its view style.

#include "authoring_tools/ResourceListing.h"
#include "authoring_tools/windows/ResourcePanes.h"
#include "platform/MediaPlayer.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QAction;
class QCheckBox;
class QAbstractItemView;
class QLabel;
class QListView;
class QMenu;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

namespace kit {
class ClickableLabel;
class cpvButton;
}

namespace authoring {

class frmFileSelect : public QDialog {
    Q_OBJECT
public:
    explicit frmFileSelect(QWidget* parent = nullptr);
    ~frmFileSelect() override;

    // The picker for category 1 to 9 or 11 to 15; "" for any other category (after its box).
    static QString ShowDialog(int category, const QString& sDefault, QWidget* parent = nullptr);
    // The resources manager; returns when the author closes it.
    static void ShowFileManager(QWidget* parent = nullptr);
    // The preview's player; the Qt player unless a test installs another factory.
    static void SetMediaPlayerFactory(platform::MediaPlayerFactory factory);

    // Preparing one use (ShowDialog and ShowFileManager call them before the modal show).
    bool PrepareDialog(int category, const QString& sDefault);
    bool PrepareFileManager();
    QString SelectedFile() const { return sSelectedFile_; }
    int DialogCategory() const { return iDialogCategory_; }

    // Listing and the tree.
    void FS_ListFiles(int category);
    void RefreshAll();
    void NodeClick(QTreeWidgetItem* node);
    void ColumnClick(int column);
    SortState Sort() const { return sort_; }
    void SelectView(int entry); // 1 "Large Icons" to 4 "Details"
    void UpdateViewStyle();
    QList<bool> ViewStyle() const;
    // The view that shows the files: LView in "Details", LIcons in the other styles.
    QAbstractItemView* ListView() const;
    QString FolderSizeCaption() const;

    // Choosing and closing; the keys as the window sees them; the pop-up menu's states.
    void Validate();
    void ClickCancel();
    bool HandleKey(int key);
    void ListDoubleClicked(QPoint viewportPosition);
    void UpdateFileMenu();
    QAction* MenuAction(const QString& objectName) const;

    // File operations.
    void ImportFile();
    void mnuFileDelete_Click();
    void StartRename();
    // The end of a label edit: true when the new label stands (the file was renamed).
    bool AfterLabelEdit(QTreeWidgetItem* item, const QString& newString);
    void ShellSelected();
    void OpenWithExplorer();

    // Preview.
    void PreviewSelected();
    void ResetPreview();
    void UpdatePicturePreviewSize();
    void SetAutoPlay(bool on);
    void SetLoop(bool on);
    platform::MediaPlayer& Player() { return *player_; }

    // Layout.
    void ResizeAll();
    void SetButtonBarVisible(bool visible);
    // The drop of a splitter bar on a control, at a position in that control.
    void DropSplitter(QWidget* bar, QWidget* target, QPoint position);

    // The controls, by their names.
    QTreeWidget* TView = nullptr;
    // The file list. Its rows show in LView in the "Details" style and in LIcons, a second view
    // of the same rows and selection, in the other styles.
    QTreeWidget* LView = nullptr;
    QListView* LIcons = nullptr;
    PreviewPane* FramePreview = nullptr;
    QWidget* fmeContainer = nullptr;
    QWidget* picButtons = nullptr;
    SplitterBar* FrameResize = nullptr;
    SplitterBar* FrameHResize = nullptr;
    QLabel* txtClickImportFile = nullptr;
    QLabel* lblFormCaption = nullptr;
    QLabel* lblFolderSize = nullptr;
    QLabel* lblPreview = nullptr;
    QLabel* lblPreviewOptions = nullptr;
    QWidget* MPlayerPreview = nullptr;
    QCheckBox* chkLoop = nullptr;
    QCheckBox* chkAutoPlay = nullptr;
    QLabel* lblNoteAVI = nullptr;
    QLabel* lblNoteOGG = nullptr;
    QLabel* lblNoteRWM = nullptr;
    QLabel* lblNoteICO = nullptr;
    kit::cpvButton* cpvButtonValidate = nullptr;
    kit::cpvButton* cpvButtonCancel = nullptr;
    kit::cpvButton* cpvButtonClose = nullptr;
    kit::cpvButton* cpvButtonImport = nullptr;
    kit::ClickableLabel* ButtonClose = nullptr;
    QMenu* mnuFile = nullptr;

public slots:
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, group by group in the order they are made.
    void BuildControls();
    void BuildTitle();
    void BuildButtonBar();
    void BuildTreeAndList();
    void BuildPreviewControls();
    void BuildStatusBar();
    void BuildTree();
    void BuildMenu();
    void LoadSettings();
    void SaveSettings();
    void AddEntry(const ResourceEntry& entry);
    void ApplySort();
    void UpdateFolderSize();
    void SelectCategoryNode(int category);
    int SelectedNodeCategory() const;
    bool DeleteFile(QTreeWidgetItem* item, bool multiple);
    void ReleasePreviewedFile();
    void ShowFormError(const QString& firstLine, const QString& description);
    QTreeWidgetItem* NodeForCategory(int category) const;
    void SplitterDropped(SplitterBar* bar, QPoint globalPosition);

    std::unique_ptr<platform::MediaPlayer> player_;
    QSlider* volumeSlider_ = nullptr;
    QList<QAction*> mnuView_;
    int iDialogCategory_ = 0;
    int iClickCount_ = 0;
    QString sLastPreviewedFile_;
    QString sSelectedFile_;
    SortState sort_;
    QList<ResourceEntry> entries_;
    QHash<QString, QIcon> images_;
    bool saved_ = false;
};

} // namespace authoring

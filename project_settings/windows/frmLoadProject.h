#pragma once
// The Load Project dialog: a modal folder browser that starts in the folder holding the last
// project, opens a project folder as soon as the browser enters it, and otherwise opens the
// folder that the author highlights and confirms. Opening, with every check, is
// storage::OpenProject; the dialog only chooses the folder and never sets the project path itself,
// so a cancelled browse leaves the open project as it was.
//
// Drives are the system's mount points; a path's drive is the mount point that holds it.
#include "project_settings/windows/FolderBrowser.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace kit {
class ClickableLabel;
class VHSkinControl;
}

namespace project_settings {

class frmLoadProject : public QDialog {
    Q_OBJECT
public:
    explicit frmLoadProject(QWidget* parent = nullptr);

    // Lays out the window and chooses the starting folder (which may open a project at once).
    void LoadAll();
    void ClickOK();
    void ClickCancel();
    // Shows the dialog unless a project was opened already while it was prepared.
    int exec() override;
    // True once a project was opened; the dialog is then done.
    bool projectOpened() const { return opened_; }

    // The folder shown (with a trailing '/') and the highlighted subfolder's list index: from 0
    // for a subfolder, negative for the folder shown and its parents, -1 when none is highlighted
    // and the folder shown is selected.
    QString Dir1Path() const { return browser_->path(); }
    int Dir1ListIndex() const { return browser_->listIndex(); }
    // The subfolders listed below the folder shown, in list order.
    QStringList Subfolders() const { return browser_->subfolders(); }
    // Highlights a subfolder by its list index; enters it on a double click (or Return).
    void HighlightSubfolder(int index) { browser_->highlight(index); }
    void DoubleClickSubfolder(int index) { browser_->enterSubfolder(index); }
    // Moves the browser to a folder (a jump, a drive change or a double click): "entering" it.
    void ChangeDir1Path(const QString& folder) { browser_->changePath(folder); }

    kit::VHSkinControl* VHSkinControl1 = nullptr;
    QWidget* fmeSize = nullptr;
    QLabel* lblInstruction = nullptr;
    QComboBox* cboDrive = nullptr;
    QListWidget* lstFolders = nullptr;
    QLabel* lblJumpTo = nullptr;
    kit::ClickableLabel* lblJumpToDesktop = nullptr;
    kit::ClickableLabel* lblJumpToProjectsFolder = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void EnterFolder();
    void Opened();

    FolderBrowser* browser_ = nullptr;
    bool opened_ = false;
};

} // namespace project_settings

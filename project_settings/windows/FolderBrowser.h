#pragma once
// The folder browser of the Load Project and New Project dialogs: a drive list (the system's
// mount points, reading the highlighted folder), a folder list that shows the folder shown with its parents above it and its
// subfolders below it, and the "Jump to:" links to the desktop and the "Projects" folder.
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QListWidget;

namespace kit {
class ClickableLabel;
class VHSkinControl;
}

namespace project_settings {

// The mount point that holds a path ("/" at the least).
QString DriveOfPath(const QString& path);

// The skinned frame of the folder dialogs: the title, the row links "OK" and "Cancel" (Tags "ok"
// and "cancel") and the close glyph, which acts as Cancel; the dialog is named after its window
// and modal. Returns the white content frame ("WhiteFrame") of the given size.
QWidget* MakeFolderDialogFrame(QDialog* dialog, const QString& name, const QString& title, QSize size, kit::VHSkinControl** skin,
                               std::function<void()> ok, std::function<void()> cancel);

class FolderBrowser : public QWidget {
    Q_OBJECT
public:
    explicit FolderBrowser(QWidget* parent);

    // The folder shown, with a trailing '/'.
    QString path() const { return path_; }
    // The highlighted subfolder's index (from 0); negative for the folder shown and its parents.
    int listIndex() const;
    QString highlightedPath() const;
    // The highlighted folder with a trailing '/' (the folder shown when nothing is highlighted):
    // the location a new project goes to.
    QString chosenFolder() const;
    // The text the drive list reads: the highlighted folder, whatever drive the list has selected.
    QString shownLocation() const;
    QStringList subfolders() const { return subfolders_; }
    void highlight(int index);
    // Enters the subfolder (a double click, or Return on it).
    void enterSubfolder(int index);
    // Shows a folder (a jump, a drive change or a double click); folderEntered follows.
    void changePath(const QString& folder);
    // A jump link: the folder, or "Folder Not Found" when it is missing.
    void jump(const QString& folder);
    // The user data's "Projects" folder.
    static QString projectsFolder();
    // The drive list reports a drive it cannot open with "Not a valid drive." (New Project).
    void setReportInvalidDrive(bool report) { reportInvalidDrive_ = report; }

    QComboBox* cboDrive = nullptr;
    QListWidget* lstFolders = nullptr;
    QLabel* lblJumpTo = nullptr;
    kit::ClickableLabel* lblJumpToDesktop = nullptr;
    kit::ClickableLabel* lblJumpToProjectsFolder = nullptr;

signals:
    void folderEntered();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillDrives();
    void fillFolderList();

    QString path_;
    QStringList subfolders_;
    int parentRows_ = 0;
    bool filling_ = false;
    bool reportInvalidDrive_ = false;
};

} // namespace project_settings

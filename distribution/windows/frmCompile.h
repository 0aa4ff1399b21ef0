#pragma once
// The installer builder window: the author names the installer and chooses the folder it goes to,
// then OK builds it (InstallerBuildJob). While the setup compiler runs, the waiting page shows its
// progress and an Abort link; the OK and Cancel links are hidden and Esc does nothing, so the
// clean-up always runs. A successful build closes the window; a cancelled or failed one leaves it
// open for another try.
//
// Entries: ShowWindow (shows it modally) and StartInstallerBuild (the main menu's installer
// command with its checks before the window).
#include "distribution/InstallerBuildJob.h"

#include <QDialog>
#include <QListWidget>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kit {
class ClickableLabel;
class ProgressCircle;
class VHTitleBarControl;
}

namespace distribution {

// A folder list as the classic dialogs show it: the opened folder's ancestors from the root, the
// opened folder, then its sub-folders, indented. Activating an entry opens it; the highlighted
// entry is the folder chosen.
class FolderListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FolderListBox(QWidget* parent = nullptr);
    // The opened folder, without a trailing separator (except the root).
    QString path() const { return path_; }
    // Opens the folder; false, with nothing changed, when it cannot be listed.
    bool setPath(const QString& folder);
    // The highlighted entry's folder: the one the author sees chosen (the opened folder when none is
    // highlighted).
    QString chosenPath() const;
    // The folder that an entry stands for.
    static QString entryPath(const QListWidgetItem* item);

private:
    QString path_;
};

class frmCompile : public QDialog {
    Q_OBJECT
public:
    explicit frmCompile(QWidget* parent = nullptr);
    ~frmCompile() override;

    // Shows the window modally, then redraws the backdrop's shadows.
    static void ShowWindow(QWidget* parent = nullptr);

    void cboDrive_Change();
    void ClickOK();
    void ClickCancel();
    void DisableCommands();
    void EnableCommands();

    InstallerBuildJob& job() { return *job_; }

    // Controls, by their names.
    QWidget* fmeBack = nullptr;
    QLabel* BackgroundImage = nullptr;
    kit::VHTitleBarControl* imgTitleBar = nullptr;
    QLabel* lblPleaseWait = nullptr;
    std::array<kit::ClickableLabel*, 2> lblStatusBarLink{};
    QWidget* fmeFileLocation = nullptr;
    QLabel* lblFileLocationHint = nullptr;
    QLabel* imgDrive = nullptr;
    QLabel* lblFileName = nullptr;
    QLineEdit* txtFileName = nullptr;
    QLabel* lblLocation = nullptr;
    QComboBox* cboDrive = nullptr;
    FolderListBox* lstFolders = nullptr;
    QWidget* fmeProgress = nullptr;
    QLabel* lblCompressingHint = nullptr;
    kit::ProgressCircle* ProgressCircle1 = nullptr;
    kit::ClickableLabel* lblAbort = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

public:
    void done(int result) override;

private:
    void Form_Load();
    void showPhase(InstallerBuildJob::Phase phase);

    std::unique_ptr<InstallerBuildJob> job_;
    int driveIndex_ = -1;
};

// The main menu's installer command: with no frame in the project the information box, without
// an initial frame the check's box; without distribution options the Distribution Options window
// first (and nothing more unless it saved them); then the builder window.
void StartInstallerBuild(QWidget* parent = nullptr);

} // namespace distribution

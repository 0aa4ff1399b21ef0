#pragma once
// The New Project dialog: the author names the project and chooses the folder that will hold it;
// after its checks it asks for the target platform and confirms the new folder, then creates the
// project through the project properties dialog, loaded hidden and driven to its OK. The new
// project becomes the last project of this editor version.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace kit {
class VHSkinControl;
}

namespace project_settings {

class FolderBrowser;

class frmNewProject : public QDialog {
    Q_OBJECT
public:
    explicit frmNewProject(QWidget* parent = nullptr);

    // Lays out the window and opens the folder browser on the "Projects" folder.
    void LoadAll();
    void ClickOK();
    void ClickCancel();
    // True once the project has been created (its Config/General exists).
    bool projectCreated() const { return created_; }

    kit::VHSkinControl* VHSkinControl1 = nullptr;
    QWidget* fmeSize = nullptr;
    QLabel* lblInstruction = nullptr;
    QLineEdit* txtName = nullptr;
    FolderBrowser* folderBrowser = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool created_ = false;
};

} // namespace project_settings

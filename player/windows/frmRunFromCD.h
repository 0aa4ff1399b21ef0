#pragma once
// The insert-CD dialog: asks the player to insert a disc and to choose the folder where it is
// mounted. OK keeps the folder as the "DriveLetter" setting when it can be listed and is not
// empty; Cancel stops the game.
#include <QDialog>
#include <QPoint>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace player {

class frmRunFromCD : public QDialog {
    Q_OBJECT
public:
    explicit frmRunFromCD(QWidget* parent = nullptr);

    QFrame* fmeMessage = nullptr;
    QLabel* lblMessage = nullptr;
    QLabel* lblDrive = nullptr;
    QComboBox* cboFolder = nullptr;
    QPushButton* cmdOK = nullptr; // OK
    QPushButton* cmdCancel = nullptr; // Cancel

    // The folder the combo names: the folder of a listed entry, or the text as typed.
    QString chosenFolder() const;
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override { cmdCancel_Click(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint dragOffset_;
    bool dragging_ = false;
};

} // namespace player

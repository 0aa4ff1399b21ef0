#pragma once
// The skinned message box: a title bar naming the kind of message, a tall picture on the left,
// a bold title line and a wrapped grey text, optionally a list of options, the caller's row of
// caption buttons and optionally the "never display again" check box. SkinnedMessageBox is the
// service the editor installs over platform/SkinnedMessageBox (InstallSkinnedMessageBox);
// platform::ShowMessageBox keeps the never-again store and turns the answer into the result.
//
// Layout in pixels (twips / 15): WhiteFrame at (8, 29); the picture at (32, 16); the title at
// (144, 32), 208 wide; the text at (144, 64) wrapping at 200; options from 20 below the text, 15
// apart, at left 160; the check box at left 8, 5 above the frame's bottom. The white frame is at
// least 365 x 205.
#include "platform/SkinnedMessageBox.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace kit {

class VHSkinControl;

class frmMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit frmMessageBox(QWidget* parent = nullptr);

    // Fills and sizes the box for the request, and places it.
    void Prepare(const platform::SkinnedMessageRequest& request);

    // "cancel" until a row button is clicked; then its caption in lower case, spaces kept.
    QString ClickedButton() const { return clickedButton_; }
    // The answer for the seam: the clicked button, the selected option, the check box.
    platform::SkinnedMessageAnswer Answer() const;

    // The title bar text and the check box colour of an icon kind (1 to 7; other values give
    // "Information" and black).
    static QString KindTitle(int iconKind);
    static QColor KindColour(int iconKind);
    static QString KindPicture(int iconKind);

    VHSkinControl* VHSkinControl1 = nullptr;
    QWidget* WhiteFrame = nullptr;
    QLabel* imgIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblBody = nullptr;
    QList<QRadioButton*> optChoice; // the shown options, element 1 first
    QCheckBox* chkNeverDisplayAgain = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString clickedButton_ = QStringLiteral("cancel");
};

// The service that shows frmMessageBox modally.
class SkinnedMessageBox : public platform::SkinnedMessageBoxService {
public:
    platform::SkinnedMessageAnswer show(const platform::SkinnedMessageRequest& request) override;
};

// Makes the skinned box the one platform::ShowMessageBox uses (for the program's whole run).
void InstallSkinnedMessageBox();

} // namespace kit

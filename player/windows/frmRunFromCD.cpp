#include "player/windows/frmRunFromCD.h"

#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "storage/EngineStatus.h"
#include "storage/InterfaceTexts.h"
#include "storage/MultiCdPlay.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "storage/ScreenUnits.h"
#include "storage/windows/FormHelpers.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace player {

frmRunFromCD::frmRunFromCD(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmRunFromCD");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(storage::TwipsSize(5304, 2028));
    setModal(true);

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(storage::TwipsRect(120, 0, 5055, 1935));
    lblMessage = new QLabel(Frame1);
    lblMessage->setGeometry(storage::TwipsRect(840 - 120, 360, 3375, 1050));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setFont(QFont(QStringLiteral("Arial"), 10));
    lblDrive = new QLabel(Frame1);
    lblDrive->move(storage::TwipsPoint(240 - 120, 1200));
    lblDrive->setFont(QFont(QStringLiteral("Arial"), 9));
    Combo1 = new QComboBox(Frame1);
    Combo1->setEditable(true);
    Combo1->setGeometry(storage::TwipsRect(240 - 120, 1440, 1935, 315));
    Command3 = new QPushButton(QStringLiteral("OK"), Frame1);
    Command3->setGeometry(storage::TwipsRect(2520 - 120, 1320, 1095, 375));
    Command3->setDefault(true);
    Command4 = new QPushButton(Frame1);
    Command4->setGeometry(storage::TwipsRect(3720 - 120, 1320, 1095, 375));

    lblDrive->setText(storage::InterfaceText(37));
    lblDrive->adjustSize();
    Command4->setText(storage::InterfaceText(11));

    QString lastDisc;
    for (const storage::DriveInfo& drive : storage::ListDrives()) {
        const QString label = storage::DriveTypeLabel(drive.type);
        if (label.isEmpty())
            continue;
        Combo1->addItem(drive.root + u' ' + label, drive.root);
        if (drive.type == storage::DriveType::CdRom)
            lastDisc = drive.root;
    }
    Combo1->setEditText(lastDisc);

    connect(Command3, &QPushButton::clicked, this, &frmRunFromCD::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmRunFromCD::Command4_Click);
    for (QWidget* grip : {static_cast<QWidget*>(this), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(lblDrive),
                          static_cast<QWidget*>(lblMessage)})
        grip->installEventFilter(this);
}

void frmRunFromCD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    storage::CenterFormOnScreen(this);
    raise();
}

QString frmRunFromCD::chosenFolder() const
{
    const QString text = Combo1->currentText().trimmed();
    // A typed folder confirmed with Enter becomes an entry of its own, without a mount folder.
    for (int i = 0; i < Combo1->count(); ++i) {
        const QString root = Combo1->itemData(i).toString();
        if (Combo1->itemText(i) == text && !root.isEmpty())
            return root;
    }
    return text;
}

void frmRunFromCD::Command3_Click()
{
    const QString folder = chosenFolder();
    if (storage::DiscFolderUsable(folder)) {
        try {
            storage::WriteProjectSetting(storage::ProjectSectionKey::DriveLetter, folder);
            accept();
            return;
        } catch (const platform::FileError&) {
            // Reported as an unusable device below.
        }
    }
    platform::ShowMessage(storage::InterfaceText(38), platform::MessageIcon::Warning,
                          storage::ProjectSettings().SoftwareTitle);
}

void frmRunFromCD::Command4_Click()
{
    storage::EngineStatus().GameStopping = true;
    QDialog::reject();
}

bool frmRunFromCD::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            dragging_ = true;
            dragOffset_ = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
        }
    } else if (event->type() == QEvent::MouseMove && dragging_) {
        move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset_);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        dragging_ = false;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace player

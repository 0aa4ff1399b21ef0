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

    fmeMessage = new QFrame(this);
    fmeMessage->setFrameShape(QFrame::Box);
    fmeMessage->setGeometry(storage::TwipsRect(120, 0, 5055, 1935));
    lblMessage = new QLabel(fmeMessage);
    lblMessage->setGeometry(storage::TwipsRect(840 - 120, 360, 3375, 1050));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setFont(QFont(QStringLiteral("Arial"), 10));
    lblDrive = new QLabel(fmeMessage);
    lblDrive->move(storage::TwipsPoint(240 - 120, 1200));
    lblDrive->setFont(QFont(QStringLiteral("Arial"), 9));
    cboFolder = new QComboBox(fmeMessage);
    cboFolder->setEditable(true);
    cboFolder->setGeometry(storage::TwipsRect(240 - 120, 1440, 1935, 315));
    cmdOK = new QPushButton(QStringLiteral("OK"), fmeMessage);
    cmdOK->setGeometry(storage::TwipsRect(2520 - 120, 1320, 1095, 375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(fmeMessage);
    cmdCancel->setGeometry(storage::TwipsRect(3720 - 120, 1320, 1095, 375));

    lblDrive->setText(storage::InterfaceText(37));
    lblDrive->adjustSize();
    cmdCancel->setText(storage::InterfaceText(11));

    QString lastDisc;
    for (const storage::DriveInfo& drive : storage::ListDrives()) {
        const QString label = storage::DriveTypeLabel(drive.type);
        if (label.isEmpty())
            continue;
        cboFolder->addItem(drive.root + u' ' + label, drive.root);
        if (drive.type == storage::DriveType::CdRom)
            lastDisc = drive.root;
    }
    cboFolder->setEditText(lastDisc);

    connect(cmdOK, &QPushButton::clicked, this, &frmRunFromCD::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRunFromCD::cmdCancel_Click);
    for (QWidget* grip : {static_cast<QWidget*>(this), static_cast<QWidget*>(fmeMessage), static_cast<QWidget*>(lblDrive),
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
    const QString text = cboFolder->currentText().trimmed();
    // A typed folder confirmed with Enter becomes an entry of its own, without a mount folder.
    for (int i = 0; i < cboFolder->count(); ++i) {
        const QString root = cboFolder->itemData(i).toString();
        if (cboFolder->itemText(i) == text && !root.isEmpty())
            return root;
    }
    return text;
}

void frmRunFromCD::cmdOK_Click()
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

void frmRunFromCD::cmdCancel_Click()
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

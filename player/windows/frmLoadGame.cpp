#include "player/windows/frmLoadGame.h"

#include "platform/MessageBox.h"
#include "storage/InterfaceTexts.h"
#include "storage/ScreenUnits.h"
#include "storage/windows/FormHelpers.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace player {

frmLoadGame::frmLoadGame(TargetFactory target, QWidget* parent) : QDialog(parent), target_(std::move(target))
{
    setObjectName("frmLoadGame");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(storage::TwipsSize(4080, 3852));
    setModal(true);

    lstSavedGames = new QListWidget(this);
    lstSavedGames->setObjectName("lstSavedGames");
    lstSavedGames->setGeometry(storage::TwipsRect(120, 120, 3855, 2736));
    lblSelectGame = new QLabel(this);
    lblSelectGame->setGeometry(storage::TwipsRect(120, 3000, 3855, 495));
    lblSelectGame->setWordWrap(true);
    cmdLoad = new QPushButton(this);
    cmdLoad->setGeometry(storage::TwipsRect(1680, 3360, 1095, 375));
    cmdLoad->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setGeometry(storage::TwipsRect(2880, 3360, 1095, 375));

    setWindowTitle(storage::InterfaceText(17));
    lblSelectGame->setText(storage::InterfaceText(18));
    cmdLoad->setText(storage::InterfaceText(19));
    cmdCancel->setText(storage::InterfaceText(11));

    connect(cmdLoad, &QPushButton::clicked, this, &frmLoadGame::cmdLoad_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoadGame::reject);
    connect(lstSavedGames, &QListWidget::itemDoubleClicked, this, [this] { cmdLoad_Click(); });
}

void frmLoadGame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    storage::CenterFormOnScreen(this);
}

void frmLoadGame::ListSavedGames()
{
    lstSavedGames->clear();
    lstSavedGames->addItems(storage::ListSavedGames());
}

void frmLoadGame::cmdLoad_Click()
{
    setEnabled(false);
    QListWidgetItem* selected = lstSavedGames->currentItem();
    if (!selected || !selected->isSelected()) {
        platform::ShowMessage(storage::InterfaceText(9), platform::MessageIcon::Information, storage::InterfaceText(17));
        setEnabled(true);
        return;
    }
    std::unique_ptr<storage::LoadGameTarget> target = target_ ? target_(*this) : nullptr;
    platform::MessageRequests problems;
    const bool loaded = target && storage::LoadSavedGame(selected->text(), bLoadedFromTheGame, *target, problems);
    platform::ShowMessages(problems);
    if (!loaded)
        setEnabled(true);
}

void frmLoadGame::reject()
{
    storage::SavedGames().LoadGameCancelled = true;
    QDialog::reject();
}

} // namespace player

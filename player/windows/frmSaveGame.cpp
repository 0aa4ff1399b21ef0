#include "player/windows/frmSaveGame.h"

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectSettings.h"
#include "storage/SavedGameLoading.h"
#include "storage/ScreenUnits.h"
#include "storage/windows/FormHelpers.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace player {

frmSaveGame::frmSaveGame(std::function<storage::RunningGameState()> running, QWidget* parent)
    : QDialog(parent), running_(std::move(running))
{
    setObjectName("frmSaveGame");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(storage::TwipsSize(4080, 3864));
    setModal(true);

    lstSavedGames = new QListWidget(this);
    lstSavedGames->setGeometry(storage::TwipsRect(120, 120, 3855, 1968));
    cmdRemoveSelected = new QPushButton(this);
    cmdRemoveSelected->setGeometry(storage::TwipsRect(2160, 2160, 1815, 375));
    lblEnterName = new QLabel(this);
    lblEnterName->setGeometry(storage::TwipsRect(120, 2640, 3855, 255));
    txtName = new QLineEdit(this);
    txtName->setGeometry(storage::TwipsRect(120, 2880, 3855, 285));
    txtName->setMaxLength(storage::MaxSaveNameLength);
    cmdSave = new QPushButton(this);
    cmdSave->setGeometry(storage::TwipsRect(1680, 3360, 1095, 375));
    cmdSave->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setGeometry(storage::TwipsRect(2880, 3360, 1095, 375));

    setWindowTitle(storage::InterfaceText(21));
    cmdRemoveSelected->setText(storage::InterfaceText(22));
    lblEnterName->setText(storage::InterfaceText(23));
    cmdSave->setText(storage::InterfaceText(25));
    cmdCancel->setText(storage::InterfaceText(11));

    connect(lstSavedGames, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { txtName->setText(item->text()); });
    connect(lstSavedGames, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        txtName->setText(item->text());
        cmdSave_Click();
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmSaveGame::cmdSave_Click);
    connect(cmdRemoveSelected, &QPushButton::clicked, this, &frmSaveGame::cmdRemoveSelected_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSaveGame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    storage::CenterFormOnScreen(this);
    txtName->setFocus();
}

void frmSaveGame::ListSavedGames()
{
    lstSavedGames->clear();
    lstSavedGames->addItems(storage::ListSavedGames());
}

void frmSaveGame::cmdSave_Click()
{
    const QString name = txtName->text();
    const QString folder = storage::SavedGamesFolder(true);
    switch (storage::CheckSaveName(name)) {
    case storage::SaveNameCheck::InvalidCharacter:
        platform::ShowMessage(storage::InterfaceText(35) + QStringLiteral("\n\" \\ / : * ? < > | ,"),
                              platform::MessageIcon::Information, storage::ProjectSettings().SoftwareTitle);
        return;
    case storage::SaveNameCheck::Empty:
        platform::ShowMessage(storage::InterfaceText(23), platform::MessageIcon::Information, storage::InterfaceText(21));
        return;
    case storage::SaveNameCheck::Valid: break;
    }
    if (platform::FileExists(storage::SavedGameFilePath(folder, name))
        && platform::ShowMessage(QStringLiteral("'") + name + QStringLiteral("' ") + storage::InterfaceText(24),
                                 platform::MessageIcon::Question, storage::InterfaceText(21),
                                 platform::MessageButtons::OkCancel)
               != platform::AnswerOk)
        return;
    platform::MessageRequests problems;
    const bool savedNow = storage::SaveGameAs(name, running_ ? running_() : storage::RunningGameState(), problems);
    platform::ShowMessages(problems);
    if (!savedNow)
        return;
    saved_ = true;
    accept();
}

void frmSaveGame::cmdRemoveSelected_Click()
{
    QListWidgetItem* selected = lstSavedGames->currentItem();
    if (!selected || !selected->isSelected()) {
        platform::ShowMessage(storage::InterfaceText(9), platform::MessageIcon::Information, storage::InterfaceText(26));
        return;
    }
    const QString path = storage::SavedGamesFolder(false) + selected->text() + QStringLiteral(".sav");
    if (platform::ShowMessage(storage::InterfaceText(27) + QStringLiteral(" '") + path + QStringLiteral("'?"),
                              platform::MessageIcon::Question, storage::InterfaceText(26),
                              platform::MessageButtons::OkCancel)
        != platform::AnswerOk)
        return;
    if (!QFile::remove(platform::ResolvePath(path))) {
        platform::ShowMessage(storage::InterfaceText(30) + QStringLiteral("\n\n") + storage::InterfaceText(31)
                                  + QStringLiteral(" Unable to remove '") + path + QStringLiteral("'."),
                              platform::MessageIcon::Critical, storage::InterfaceText(29));
        return;
    }
    ListSavedGames();
}

} // namespace player

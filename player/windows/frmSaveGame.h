#pragma once
// The save dialog: the list of saved games, the name box, SAVE, Remove Selected and Cancel.
#include "storage/SavedGames.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace player {

class frmSaveGame : public QDialog {
    Q_OBJECT
public:
    // running: what the game window holds when the save is made.
    explicit frmSaveGame(std::function<storage::RunningGameState()> running, QWidget* parent = nullptr);

    // Fills lstSavedGames with the saved games, oldest first.
    void ListSavedGames();
    // True once a game was saved.
    bool saved() const { return saved_; }

    QListWidget* lstSavedGames = nullptr;
    QPushButton* cmdRemoveSelected = nullptr; // Remove Selected
    QLabel* lblEnterName = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdSave = nullptr; // SAVE
    QPushButton* cmdCancel = nullptr; // Cancel

    void cmdSave_Click();
    void cmdRemoveSelected_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<storage::RunningGameState()> running_;
    bool saved_ = false;
};

} // namespace player

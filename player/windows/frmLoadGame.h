#pragma once
// The load dialog: the list of saved games, LOAD and Cancel. A load runs through
// storage::LoadSavedGame with the target that the dialog's opener provides (the game window).
#include "storage/SavedGameLoading.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace player {

class frmLoadGame : public QDialog {
    Q_OBJECT
public:
    using TargetFactory = std::function<std::unique_ptr<storage::LoadGameTarget>(frmLoadGame& dialog)>;
    explicit frmLoadGame(TargetFactory target, QWidget* parent = nullptr);

    void ListSavedGames();
    static QString GetResumeLocation(const QString& sFrameName) { return storage::GetResumeLocation(sFrameName); }

    // True when the dialog was opened from inside the running game.
    bool bLoadedFromTheGame = false;

    QListWidget* lstSavedGames = nullptr;
    QLabel* lblSelectGame = nullptr;
    QPushButton* cmdLoad = nullptr; // LOAD
    QPushButton* cmdCancel = nullptr; // Cancel

    void cmdLoad_Click();
    // Cancel, Esc and the close box: LoadGameCancelled, and the dialog unloads.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TargetFactory target_;
};

} // namespace player

#pragma once
// The game window's inventory: the picked-up items as icons in the drop-down bar or on the scene,
// the bar's slide, its automatic pop-up and the combination of two items. InstallGameInventory
// puts it in place of the null inventory service and links it to the saved games.
#include "player/GameServices.h"
#include "player/InventoryModel.h"

#include <QObject>
#include <memory>

class Game;

namespace player {

class GameInventory : public QObject, public InventoryService {
public:
    explicit GameInventory(Game& game);

    // InventoryService
    bool InventoryShown() const override { return slide_.shown; }
    void ShowInventory() override;
    void HideInventory() override;
    void Load_InventoryBackground() override;

    void RequestHideInventory();
    void AddPickedObject(const QString& objectName, bool bDoNotPopup);
    void RemovePickedObject(int objectIndex);
    // The item names, position 1 first.
    QStringList names() const;
    // Item dragged dropped on item target (both 1-based), as the item-on-item file says.
    void DropItemOnItem(int dragged, int target);
    void Inventory_Move();
    void Inventory_Hide();
    void TimerInventory_Timer();
    bool ShouldTheMenuButtonInTheInventoryBeVisible() const;
    const InventorySlide& slide() const { return slide_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InventoryModel layoutModel() const;
    void fitBarHeight();
    int itemIndexOf(QObject* object) const;

    Game& game_;
    InventorySlide slide_;
    int draggedItemIndex_ = 0;
};

// Owns the installed inventory; puts the previous service and empty links back when destroyed.
struct GameInventoryInstall {
    std::unique_ptr<GameInventory> inventory;
    InventoryService* previous = nullptr;
    ~GameInventoryInstall();
};

std::unique_ptr<GameInventoryInstall> InstallGameInventory(Game& game);

} // namespace player

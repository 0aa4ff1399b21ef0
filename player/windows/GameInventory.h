#pragma once
// The game window's inventory: the picked-up items as icons in the drop-down bar or on the scene,
// the bar's slide, its automatic pop-up and the combination of two items. InstallGameInventory
// puts it in place of the null inventory service and links it to the saved games.
#include "player/windows/GameServices.h"
#include "player/InventoryModel.h"

#include <QObject>
#include <memory>

class QWidget;

namespace player {

class Game;

class HotspotActions;

class GameInventory : public QObject, public InventoryService {
public:
    explicit GameInventory(Game& game);
    ~GameInventory() override;

    // InventoryService
    bool InventoryShown() const override { return slide_.shown; }
    void ShowInventory() override;
    void HideInventory() override;
    void Load_InventoryBackground() override;
    void RequestHideInventory();
    void AddPickedObject(const QString& objectName, bool bDoNotPopup) override;
    void RemovePickedObject(int objectIndex) override;
    // The older per-hotspot pick-up of the frame's ".fm4" pack, before a click's action.
    void PickOrNotPickObject(int AreaIndex) override;
    QString PickedObjectName(int objectIndex) const override;
    void HoldSlides() override { ++slideHolds_; }
    void ReleaseSlides() override;

    // What scripts ask of the inventory: the last item of that name (without regard to case) goes;
    // every item goes, the first one each time. False when no item had the name.
    bool RemoveItem(const QString& objectName);
    void RemoveAllItems();
    // A drag of an inventory item (a control named "pickedobject" in any case) over the scene asks
    // the bar to go.
    void HideInventoryIfItem(const QObject* control);
    // The item being dragged (0 when none).
    int DraggedItemIndex() const { return draggedItemIndex_; }
    // Items dropped on hotspots go to these actions (nullptr: such drops do nothing).
    void setHotspotActions(HotspotActions* actions) { hotspotActions_ = actions; }

    // A game reset: no show or hide request, no slide and no pop-up pending, no item dragged.
    void ResetInventoryState();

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
    int itemIndexOf(const QObject* object) const;
    bool isBarPart(const QObject* object) const;
    // The background, a hotspot, an animated GIF, a text or the message bar of the scene.
    bool isScenePart(const QObject* object) const;
    QWidget* sceneWidgetAt(const QPoint& globalPosition) const;
    void PressItem(int index, Qt::MouseButton button);
    void DragItemOver(const QPoint& globalPosition);
    void DropItem(const QPoint& globalPosition);
    void EndDrag();

    Game& game_;
    InventorySlide slide_;
    int draggedItemIndex_ = 0;
    int slideHolds_ = 0;
    bool dragIconShown_ = false;
    HotspotActions* hotspotActions_ = nullptr;
};

// Owns the installed inventory; puts the previous service and empty links back when destroyed.
struct GameInventoryInstall {
    std::unique_ptr<GameInventory> inventory;
    InventoryService* previous = nullptr;
    ~GameInventoryInstall();
};

std::unique_ptr<GameInventoryInstall> InstallGameInventory(Game& game);

} // namespace player

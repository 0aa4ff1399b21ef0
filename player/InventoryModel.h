#pragma once
// The rules of the inventory without its widgets: the items in the order they were picked up,
// where each icon sits, how tall the drop-down bar is, and the bar's show and hide requests and
// slide steps. Positions are in pixels; an icon cell is 32 x 32.
#include <QPoint>
#include <QStringList>

namespace player {

struct InventoryLayoutSettings {
    int projectWidth = 640;
    int spacingH = 10;
    int spacingV = 10;
    bool menuSlot = false; // the menu button takes the last cell of every row
};

class InventoryModel {
public:
    static constexpr int IconSize = 32;

    explicit InventoryModel(InventoryLayoutSettings settings = {}) : settings_(settings) {}

    const InventoryLayoutSettings& settings() const { return settings_; }
    void setSettings(const InventoryLayoutSettings& settings) { settings_ = settings; }

    // Icons per row; 0 when the project is too narrow for one.
    int columns() const;
    // Top-left of item k (1-based) inside the bar or the scene.
    QPoint itemPosition(int k) const;
    // The bar's height for count items (one row when there are none).
    int barHeight(int count) const;
    // The height of the bar after a reset: one row.
    int resetBarHeight() const { return IconSize + 2 * settings_.spacingV; }

    int ObjectsCount() const { return static_cast<int>(names_.size()); }
    const QStringList& names() const { return names_; }
    QString name(int k) const { return names_.value(k - 1); }
    // Adds the item at the end (an item may be held more than once). False when no icon fits a
    // row; the item counts all the same.
    bool AddPickedObject(const QString& name);
    // Removes item k (1-based); later items move up one place. False when k is out of range.
    bool RemovePickedObject(int k);
    // The last item of that name, without regard to case; 0 when none.
    int lastIndexOf(const QString& name) const;
    void clear() { names_.clear(); }

    // The indexes to remove, in order, when item dragged is dropped on item target and the
    // combination removes the first, the second or both.
    static QList<int> RemovalsForDrop(int dragged, int target, bool removeFirst, bool removeSecond);

private:
    InventoryLayoutSettings settings_;
    QStringList names_;
};

// The bar's show and hide requests and the slide that carries them out.
class InventorySlide {
public:
    enum Motion { None = 0, Show = 1, Hide = 2 };

    Motion motion = None;
    bool moving = false;
    bool poppedUp = false;
    bool shown = false;

    void requestShow() { motion = Show; shown = true; }
    void requestHide() { motion = Hide; shown = false; }
    // True while the bar with the given height and top still has to move.
    bool wantsToMove(int top, int height) const;
    // The next top for a step of the given size; progressive says whether the bar slides in that
    // direction or jumps.
    int nextTop(int top, int height, double step, bool appearProgressively, bool disappearProgressively);
};

} // namespace player

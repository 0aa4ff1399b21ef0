#include "player/InventoryModel.h"

#include <cmath>

namespace player {

int InventoryModel::columns() const
{
    const double perRow = std::floor(double(settings_.projectWidth) / double(settings_.spacingH + IconSize));
    const int c = static_cast<int>(perRow) - (settings_.menuSlot ? 1 : 0);
    return c > 0 ? c : 0;
}

QPoint InventoryModel::itemPosition(int k) const
{
    const int c = columns();
    if (c == 0 || k < 1)
        return {settings_.spacingH, settings_.spacingV};
    const int column = (k - 1) % c;
    const int row = (k - 1) / c;
    return {settings_.spacingH + column * (settings_.spacingH + IconSize),
            settings_.spacingV + row * (settings_.spacingV + IconSize)};
}

int InventoryModel::barHeight(int count) const
{
    const int c = columns();
    if (count < 1 || c == 0)
        return resetBarHeight();
    const int rows = (count - 1) / c + 1;
    return settings_.spacingV + rows * (settings_.spacingV + IconSize);
}

bool InventoryModel::AddPickedObject(const QString& name)
{
    names_.append(name);
    return columns() > 0;
}

bool InventoryModel::RemovePickedObject(int k)
{
    if (k < 1 || k > names_.size())
        return false;
    names_.removeAt(k - 1);
    return true;
}

int InventoryModel::lastIndexOf(const QString& name) const
{
    for (int k = static_cast<int>(names_.size()); k >= 1; --k)
        if (names_.at(k - 1).compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return 0;
}

QList<int> InventoryModel::RemovalsForDrop(int dragged, int target, bool removeFirst, bool removeSecond)
{
    QList<int> removals;
    if (removeFirst)
        removals.append(dragged);
    if (removeSecond)
        removals.append(removeFirst && dragged < target ? target - 1 : target);
    return removals;
}

bool InventorySlide::wantsToMove(int top, int height) const
{
    if (motion == None)
        return false;
    if (motion == Hide && top <= -height)
        return false;
    if (motion == Show && top >= 0)
        return false;
    return true;
}

int InventorySlide::nextTop(int top, int height, double step, bool appearProgressively, bool disappearProgressively)
{
    if (poppedUp)
        motion = Show; // a popped-up bar does not hide
    if (motion == Show) {
        if (!appearProgressively)
            return 0;
        return std::min(0, static_cast<int>(std::lround(top + step)));
    }
    if (motion == Hide) {
        if (!disappearProgressively)
            return -height;
        const int n = static_cast<int>(std::lround(top - step));
        return n <= -height ? -height : n;
    }
    return top;
}

} // namespace player

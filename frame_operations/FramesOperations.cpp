/*
 * Holds the small rules the dialog's modes share: which sort a column click leads to, where the
 * panel and list go, how typed numbers are read and how a failed file step is worded.
 */
#include "frame_operations/FramesOperations.h"

#include "platform/EngineText.h"
#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include <algorithm>

namespace frame_operations {

ListSort SortAfterColumnClick(FramesOperationsMode mode, ListSort current, int column)
{
    // Columns count from 1 and keys from 0. File sizes are clicked at column 3 but sorted by key
    // 5, hence the second test; without it a repeated click would never flip to smallest first.
    if (current.key == column - 1 || (current.key == SizeKeyColumn && column == 3))
        return {current.key, !current.descending};
    if (column == 3 && mode == MultiCdMode)
        return {SizeKeyColumn, true};
    return {column - 1, false};
}

FramesOperationsLayout LayOutFramesOperations(QSize inner, int panelWidth, WhiteFrameBorders borders)
{
    constexpr int top = 21;
    constexpr int statusBar = 28;
    const auto atLeastOne = [](int value) { return std::max(1, value); };
    FramesOperationsLayout layout;
    // In a window narrower than the panel this becomes 1, and the panel runs past the right edge.
    const int panelLeft = atLeastOne(inner.width() - panelWidth);
    layout.panel = QRect(panelLeft, top, panelWidth, atLeastOne(inner.height() - top - statusBar));
    layout.whiteFrame = QRect(0, top, atLeastOne(panelLeft), atLeastOne(inner.height() - statusBar - top));
    layout.list = QRect(borders.left, top + borders.top, atLeastOne(panelLeft - borders.left - borders.right + 1),
                        atLeastOne(inner.height() - statusBar - top - borders.top - borders.bottom + 1));
    return layout;
}

double NumericValue(const QString& text)
{
    try {
        return vb::Val(platform::View(text));
    } catch (const vb::VbError&) {
        return 0;
    }
}

platform::MessageRequest FileStepError(const QString& sentence, const QString& description)
{
    return {QStringLiteral("Error"), sentence + QStringLiteral("\r\n\r\n") + description,
            platform::MessageIcon::Critical, platform::MessageButtons::Ok};
}

} // namespace frame_operations

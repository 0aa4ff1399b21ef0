#pragma once
// What the frames operations dialog shares between its five modes: the list's column-sorting rule,
// the layout of its list and panel column, and the box that reports a failed file step.
#include "platform/MessageBox.h"
#include "shell/FramesOperationsMode.h"

#include <QRect>
#include <QSize>
#include <QString>

namespace frame_operations {

// The dialog's modes; its `iMode` holds their numbers.
using shell::FramesOperationsMode;
using enum shell::FramesOperationsMode;

// The sort of the list: 0-based key column and direction.
struct ListSort {
    int key = 0;
    bool descending = false;
    friend bool operator==(const ListSort&, const ListSort&) = default;
};
// The list's sort after a click on column `column` (1-based): the current column (or "File Size"
// while sorted on its hidden kilobyte column) flips the order; "File Size" of the file list sorts
// its kilobyte column, largest first; any other column sorts ascending.
ListSort SortAfterColumnClick(FramesOperationsMode mode, ListSort current, int column);
// The hidden column of zero-padded kilobytes that "File Size" sorts by.
inline constexpr int SizeKeyColumn = 5;

// Positions in pixels inside the window: the panel column at the right, the white frame around the
// list at the left, and the list inside it; every width and height at least one pixel.
struct FramesOperationsLayout {
    QRect panel;
    QRect whiteFrame;
    QRect list;
};
struct WhiteFrameBorders {
    int left = 0, top = 0, right = 0, bottom = 0;
};
FramesOperationsLayout LayOutFramesOperations(QSize inner, int panelWidth, WhiteFrameBorders borders);

// The leading number of a typed text, as the dialogs read numbers; 0 when none or out of range.
double NumericValue(const QString& text);

// The box of a failed file step: "<sentence>", a blank line and the description, with the critical
// icon and the title "Error".
platform::MessageRequest FileStepError(const QString& sentence, const QString& description);

} // namespace frame_operations

#pragma once
// The four styles of a file or frame list. The rows live in a report (a QTreeWidget with
// columns, the "Details" style); a QListView over the same rows and the same selection shows them
// in the three other styles, and one of the two views shows at a time.

#include <QSize>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QListView;
class QTreeWidget;

namespace kit {

enum class ListStyle { LargeIcons, SmallIcons, List, Details };

// The icon view's delegate: in the "Large Icons" style it draws the name under the picture wrapped
// at blanks or, where a word is wider than the item, anywhere, and makes the item as tall as its
// whole name needs, so no name is cut; elsewhere it draws as QStyledItemDelegate does. The lists'
// own delegates (label editing) derive from it.
class IconNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Makes `icons` a second view of the report's rows: the same model and selection, whole rows
// selected, items that stay where they are laid out and flow again when the view is resized,
// names that wrap. Its drag and drop settings are the caller's and no style changes them.
void PairWithReport(QListView* icons, QTreeWidget* report);

// Shows the rows in a style: "Large Icons" `largeIcon` pictures with the names below, in rows
// from left to right that wrap, in columns of one width (with an IconNameDelegate), "Small Icons" 16-pixel pictures in rows from left to right, "List" 16-pixel pictures in
// columns from top to bottom, "Details" the report. The view that had the focus hands it on.
// Returns the view that now shows the rows.
QAbstractItemView* ShowListStyle(QTreeWidget* report, QListView* icons, ListStyle style,
                                 QSize largeIcon = QSize(32, 32));

// The view that shows the rows: the icon view when it is shown, the report otherwise.
QAbstractItemView* ShownListView(QTreeWidget* report, QListView* icons);

} // namespace kit

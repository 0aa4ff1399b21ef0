#include "kit/ListViewStyles.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QTextLayout>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// Room around the name, and between the picture and the name.
constexpr int NameMargin = 3;

const QListView* LargeIconsView(const QStyleOptionViewItem& option)
{
    const auto* view = qobject_cast<const QListView*>(option.widget);
    return view && view->viewMode() == QListView::IconMode ? view : nullptr;
}

// Every item of a large-icon view is this wide: the columns line up.
int ItemWidth(const QListView* view)
{
    return std::max(view->iconSize().width() + 16, 96);
}

// The name's lines in a box `width` wide, from (0, 0); its height in `height`.
void LayOutName(QTextLayout& layout, int width, int& height)
{
    QTextOption wrapping(Qt::AlignHCenter);
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    const int leading = QFontMetrics(layout.font()).leading();
    height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += leading;
        line.setPosition(QPointF(0, height));
        height += static_cast<int>(std::ceil(line.height()));
    }
    layout.endLayout();
}

} // namespace

QSize IconNameDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QListView* view = LargeIconsView(option);
    if (!view)
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const int width = ItemWidth(view);
    QTextLayout name(item.text, item.font);
    int height = 0;
    LayOutName(name, width - 2 * NameMargin, height);
    return QSize(width, NameMargin + view->iconSize().height() + 2 * NameMargin + height + NameMargin);
}

void IconNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QListView* view = LargeIconsView(option);
    if (!view) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QString text = item.text;
    const bool selected = option.state & QStyle::State_Selected;
    // The picture centred at the top, tinted when selected as the style tints it.
    const QSize iconSize = view->iconSize();
    const QRect iconRect(item.rect.left() + (item.rect.width() - iconSize.width()) / 2, item.rect.top() + NameMargin,
                         iconSize.width(), iconSize.height());
    const QIcon::Mode mode = !(option.state & QStyle::State_Enabled) ? QIcon::Disabled
                             : selected                              ? QIcon::Selected
                                                                     : QIcon::Normal;
    item.icon.paint(painter, iconRect, Qt::AlignCenter, mode, QIcon::Off);

    QTextLayout name(text, item.font);
    int height = 0;
    const int width = item.rect.width() - 2 * NameMargin;
    LayOutName(name, width, height);
    const QPoint origin(item.rect.left() + NameMargin, item.rect.top() + NameMargin + view->iconSize().height() + 2 * NameMargin);
    const QRectF lines = name.boundingRect();
    const QRect box = QRect(origin.x() + static_cast<int>(lines.left()) - 1, origin.y() - 1,
                            static_cast<int>(std::ceil(lines.width())) + 2, height + 2);
    const QPalette::ColorGroup group = option.state & QStyle::State_Enabled
                                           ? (option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive)
                                           : QPalette::Disabled;
    painter->save();
    if (selected)
        painter->fillRect(box, option.palette.brush(group, QPalette::Highlight));
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    name.draw(painter, origin);
    painter->restore();
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = box;
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

void PairWithReport(QListView* icons, QTreeWidget* report)
{
    icons->setModel(report->model());
    icons->setSelectionModel(report->selectionModel());
    icons->setSelectionMode(report->selectionMode());
    // A click selects the whole row, every column, as the report selects it: a row with only its
    // name selected would show highlighted here while its item counts as unselected.
    icons->setSelectionBehavior(QAbstractItemView::SelectRows);
    icons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons->setMovement(QListView::Static);
    icons->setResizeMode(QListView::Adjust);
    // Items are measured one by one: a row's picture may change after it was laid out.
    icons->setWordWrap(true);
    // Scrolled by pixels: by items, a last column of the "List" style that starts inside the view
    // but ends outside it could not be scrolled to.
    icons->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    icons->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    icons->setItemDelegate(new IconNameDelegate(icons));
    icons->hide();
}

QAbstractItemView* ShowListStyle(QTreeWidget* report, QListView* icons, ListStyle style, QSize largeIcon)
{
    const bool details = style == ListStyle::Details;
    const bool hadFocus = ShownListView(report, icons)->hasFocus();
    if (!details) {
        // Changing the mode sets the view's drag and drop from its item movement; the caller's
        // settings stand.
        const bool drags = icons->dragEnabled();
        const bool drops = icons->acceptDrops();
        if (style == ListStyle::LargeIcons) {
            icons->setViewMode(QListView::IconMode);
            icons->setFlow(QListView::LeftToRight);
            icons->setIconSize(largeIcon);
            // No grid: the items are of one width and as tall as their names (IconNameDelegate).
            icons->setGridSize(QSize());
            icons->setSpacing(4);
        } else {
            icons->setViewMode(QListView::ListMode);
            icons->setFlow(style == ListStyle::SmallIcons ? QListView::LeftToRight : QListView::TopToBottom);
            icons->setIconSize(QSize(16, 16));
            icons->setGridSize(QSize());
            icons->setSpacing(0);
        }
        icons->setWrapping(true);
        icons->setMovement(QListView::Static);
        icons->setDragEnabled(drags);
        icons->setAcceptDrops(drops);
    }
    icons->setHidden(details);
    report->setHidden(!details);
    QAbstractItemView* shown = ShownListView(report, icons);
    if (hadFocus)
        shown->setFocus();
    shown->viewport()->update();
    return shown;
}

QAbstractItemView* ShownListView(QTreeWidget* report, QListView* icons)
{
    if (icons->isHidden())
        return report;
    return icons;
}

} // namespace kit

/*
 * Turns mouse, drag and label-editing events of the Frames window's controls into calls to
 * frmFrames and to frame creation. The list packs dragged names under a private MIME type, which
 * the folder tree accepts; the list and the icon view accept file URLs instead and pass the local
 * paths on. The tree only checks that the type is present and tells the window which node was hit,
 * without reading the names. Controls that call back hold a plain pointer to the window, so it
 * must be alive whenever they handle an event.
 */
#include "frame_editor/windows/FramesWindowViews.h"

#include "frame_editor/windows/NewFrames.h"
#include "frame_editor/windows/frmFrames.h"
#include "kit/DialogParts.h"
#include "kit/ListViewStyles.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QUrl>

namespace frame_editor {
namespace {

// The list writes this type and the tree tests for it, so both ends must go on using the same
// constant or frames can no longer be dropped on folders.
const QString FramesMimeType = QStringLiteral("application/x-varnholt-frame-names");

// Picture files dropped from outside on the list become frames.
void AcceptFiles(QDropEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        // Copy is forced whatever the source proposed, so a program that offers a move gets no
        // reason to delete the user's pictures. It needs accept() after it: acceptProposedAction()
        // would put the proposed action back.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DropFiles(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QStringList paths;
    // URLs that are not local files, such as a picture dragged from a web page, are left out
    // without a message.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    CreateFramesFromDroppedFiles(paths);
}

// The list of frames: drags carry the selected frames' names in a format of our own.
class FrameListView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptFiles(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { AcceptFiles(event); }
    void dropEvent(QDropEvent* event) override { DropFiles(event); }
    QStringList mimeTypes() const override { return {FramesMimeType}; }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        // One name per line in UTF-8: dragging Lake and Hill gives "Lake", a line feed and "Hill".
        // The returned object belongs to the caller.
        QStringList names;
        for (QTreeWidgetItem* item : items)
            names << item->text(0);
        auto* data = new QMimeData;
        data->setData(FramesMimeType, names.join(u'\n').toUtf8());
        return data;
    }
};

// The same rows as pictures or a flowing list; drags take their data from the rows' own view.
class FrameIconView : public QListView {
public:
    using QListView::QListView;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptFiles(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { AcceptFiles(event); }
    void dropEvent(QDropEvent* event) override { DropFiles(event); }
};

// The folder tree: takes drops of frames dragged from the list, highlighting the node under the
// pointer.
class FolderTreeView : public QTreeWidget {
public:
    FolderTreeView(frmFrames* window, QWidget* parent) : QTreeWidget(parent), window_(window) {}
    // The node now painted as the drop target, or null. It is not owned: call
    // SetHighlight(nullptr) before deleting that node, because the next change of highlight writes
    // to it.
    QTreeWidgetItem* highlighted = nullptr;

    void SetHighlight(QTreeWidgetItem* node)
    {
        // Move events keep coming while the pointer stays on one node, so an unchanged node is
        // left alone. When the node does change, the empty QVariant takes the old one's colour
        // away, and the view draws its normal background again.
        if (node == highlighted)
            return;
        if (highlighted)
            highlighted->setData(0, Qt::BackgroundRole, QVariant());
        highlighted = node;
        if (highlighted)
            highlighted->setBackground(0, palette().highlight().color().lighter(160));
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasFormat(FramesMimeType))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (!event->mimeData()->hasFormat(FramesMimeType)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // Over empty space itemAt gives null, which simply removes the highlight.
        SetHighlight(itemAt(event->position().toPoint()));
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { SetHighlight(nullptr); }
    void dropEvent(QDropEvent* event) override
    {
        if (!event->mimeData()->hasFormat(FramesMimeType)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // Taken before the highlight is cleared, since clearing sets the member to null. The node
        // may be null already when the drop lands on empty space, and DropFramesOnFolder is then
        // called with null.
        QTreeWidgetItem* node = highlighted;
        SetHighlight(nullptr);
        window_->DropFramesOnFolder(node);
    }

private:
    frmFrames* window_;
};

// The label editing of the list: the editor opens on F2 or the menu item only, and the window
// decides whether the row takes the typed name.
class FrameNameDelegate : public kit::IconNameDelegate {
public:
    FrameNameDelegate(frmFrames* window, QTreeWidget* view) : kit::IconNameDelegate(view), window_(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Raised before the editor exists, so the window already knows of the edit when the
        // editor's first events arrive. This delegate does not lower it.
        window_->bEditingLabel = true;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // If the window's handling takes the focus from the editor, for instance by opening a box,
        // Qt can commit the same text a second time. The flag drops that nested call, so one edit
        // is handled once.
        if (running_)
            return;
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        running_ = true;
        // The row may move while the files are renamed; its index is kept across.
        const QPersistentModelIndex row(index);
        // Copied out first, because the editor may be gone by the time the window returns. The
        // model changes only when the window accepts the text; if the row was removed meanwhile,
        // the persistent index is invalid and setData does nothing.
        const QString text = line->text();
        if (window_->LView_AfterLabelEdit(text))
            model->setData(row, text);
        running_ = false;
    }

private:
    frmFrames* window_;
    // Mutable because Qt declares setModelData const.
    mutable bool running_ = false;
};

// The splitter: dragged with the mouse and dropped on the tree or the list.
class Splitter : public QWidget {
public:
    Splitter(frmFrames* window, QWidget* parent) : QWidget(parent), window_(window)
    {
        setObjectName(QStringLiteral("FrameResize"));
        setCursor(Qt::SizeHorCursor);
        kit::PaintBackground(this, QColor(0xE0, 0xE0, 0xE0));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // Qt sends the release to the widget that was pressed, even with the pointer far outside
        // it, so the screen position is converted to each view's own coordinates. If the tree
        // starts at screen x 100 and the button is released at 340, SplitterDroppedOnTree gets
        // 240. A release over neither view changes nothing.
        const QPoint global = event->globalPosition().toPoint();
        const QPoint inTree = window_->TView->mapFromGlobal(global);
        const QPoint inList = window_->LView->mapFromGlobal(global);
        if (window_->TView->rect().contains(inTree))
            window_->SplitterDroppedOnTree(inTree.x());
        else if (window_->LView->rect().contains(inList))
            window_->SplitterDroppedOnList(inList.x());
    }

private:
    frmFrames* window_;
};

} // namespace

// The caller sees only the Qt base class. As with any child widget, the parent deletes it; without
// a parent it is the caller's to delete.
QTreeWidget* NewFrameListView(QWidget* parent)
{
    return new FrameListView(parent);
}

QListView* NewFrameIconView(QWidget* parent)
{
    return new FrameIconView(parent);
}

QTreeWidget* NewFolderTreeView(frmFrames* window, QWidget* parent)
{
    return new FolderTreeView(window, parent);
}

QStyledItemDelegate* NewFrameNameDelegate(frmFrames* window, QTreeWidget* view)
{
    return new FrameNameDelegate(window, view);
}

QWidget* NewFramesSplitter(frmFrames* window, QWidget* parent)
{
    return new Splitter(window, parent);
}

} // namespace frame_editor

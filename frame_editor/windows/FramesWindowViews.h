#pragma once
// The Frames window's own controls: the frames list and its icons view (drags carry the selected
// frames' names; dropped picture files become frames), the folder tree (takes frames dropped on a
// folder), the label editing of frame names, and the splitter between the tree and the list.
#include <QString>

class QListView;
class QStyledItemDelegate;
class QTreeWidget;
class QWidget;

namespace frame_editor {

class frmFrames;

QTreeWidget* NewFrameListView(QWidget* parent);
QListView* NewFrameIconView(QWidget* parent);
QTreeWidget* NewFolderTreeView(frmFrames* window, QWidget* parent);
// The editor of a row's name: opens on F2 or the menu item only; the window decides whether the
// row takes the typed name (frmFrames::LView_AfterLabelEdit).
QStyledItemDelegate* NewFrameNameDelegate(frmFrames* window, QTreeWidget* view);
// Named "FrameResize"; dropped on the tree or the list, it sets the tree's width.
QWidget* NewFramesSplitter(frmFrames* window, QWidget* parent);

} // namespace frame_editor

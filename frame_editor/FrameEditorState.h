#pragma once
// What the frame editor shares with the windows around it: the hotspot in progress
// (EditorStatus), the inventory item whose drop is being edited, and the seam through which the
// hotspot properties dialog is opened. The dialog itself belongs to the property dialogs; until one
// is installed the frame editor uses a stand-in.
#include <QString>

#include <functional>
#include <memory>

namespace frame_editor {

struct FrameEditorState {
    // "0" when idle, the number of the hotspot being drawn or whose properties dialog is open, or
    // "cancel" after that dialog was cancelled.
    QString EditorStatus = QStringLiteral("0");
    // The inventory item dropped on a hotspot while the item-drop dialog is open; empty otherwise.
    QString CurrentDraggedItem;
    // The number in EditorStatus; 0 for "0", "cancel" or anything else that is not a number.
    int statusNumber() const;
};
FrameEditorState& EditorState();

// The hotspot properties dialog as the frame editor uses it. SetType prepares the mode (0 the
// hotspot's own click settings, 1 an inventory item dropped on it) for the hotspot numbered by
// EditorStatus; the loaders read that hotspot's working files (and the item-drop file of
// CurrentDraggedItem) from the working folder; ShowModal returns when the dialog has closed. On
// OK the dialog writes the hotspot's files, updates the hotspot's controls in the frame editor and
// sets EditorStatus to "0"; on Cancel it sets EditorStatus to "cancel" and writes nothing.
class AreaPropertiesDialog {
public:
    virtual ~AreaPropertiesDialog() = default;
    virtual void SetType(int mode, const QString& itemName) = 0;
    virtual void LoadAreaProperties() = 0;
    virtual void LoadObjectOnArea() = 0;
    virtual void RefreshEnabled() = 0;
    virtual void ShowModal() = 0;
};

using AreaPropertiesFactory = std::function<std::unique_ptr<AreaPropertiesDialog>()>;
// Installs the dialog the frame editor opens (nullptr: the frame editor's stand-in).
void SetAreaPropertiesFactory(AreaPropertiesFactory factory);
const AreaPropertiesFactory& InstalledAreaPropertiesFactory();

} // namespace frame_editor

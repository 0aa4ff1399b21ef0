#pragma once
// What the frame editor shares with the windows around it: the inventory item whose drop is being
// edited, and the seam through which the hotspot properties dialog is opened. The dialog itself
// belongs to the property dialogs; until one is installed the frame editor keeps no new hotspot.
#include <QString>

#include <functional>
#include <memory>

namespace frame_editor {

class FrameDocument;

struct FrameEditorState {
    // The inventory item dropped on a hotspot while the item-drop dialog is open; empty otherwise.
    QString CurrentDraggedItem;
};
FrameEditorState& EditorState();

// What the hotspot properties dialog edits: what a click on the hotspot does, or what an inventory
// item dropped on it does.
enum class HotspotDialogMode : qint16 { Hotspot = 0, ItemDrop = 1 };

// The hotspot properties dialog as the frame editor uses it, made for one hotspot of the open
// frame's document. SetType prepares the mode; then the loaders read the hotspot's working files
// (and the item-drop file of the item), or NewHotspot makes it the dialog of the hotspot just
// drawn, which its OK adds to the document (FrameDocument::AddHotspot: its files and the raised
// count together). ShowModal returns when the dialog has closed: true when it was accepted (OK
// wrote the hotspot's files and updated its controls in the frame editor), false after Cancel,
// which writes nothing.
class AreaPropertiesDialog {
public:
    virtual ~AreaPropertiesDialog() = default;
    virtual void SetType(HotspotDialogMode mode, const QString& itemName) = 0;
    virtual void LoadAreaProperties() = 0;
    virtual void LoadObjectOnArea() = 0;
    virtual void NewHotspot() = 0;
    virtual void RefreshEnabled() = 0;
    virtual bool ShowModal() = 0;
};

using AreaPropertiesFactory = std::function<std::unique_ptr<AreaPropertiesDialog>(FrameDocument& document, int hotspot)>;
// Installs the dialog the frame editor opens (nullptr: none).
void SetAreaPropertiesFactory(AreaPropertiesFactory factory);
const AreaPropertiesFactory& InstalledAreaPropertiesFactory();

} // namespace frame_editor

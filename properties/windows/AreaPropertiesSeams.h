#pragma once
// What the hotspot properties dialog reaches in windows that are built after it (the frame
// editor, the Frames window, the plugin pages). The editor installs them when it starts; without
// them the dialog still opens and writes its files, and says nothing of what it can't reach.
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace properties {

class HotspotSurface;

// The plugin page of a property dialog: the ticked plugins and their parameters.
class PluginsPage {
public:
    virtual ~PluginsPage() = default;
    virtual QWidget* widget() = 0;
    // The plugins' data of the ticked plugins; empty when none is ticked.
    virtual QString GetPluginsData() const = 0;
    virtual void SetPluginsData(const QString& data) = 0;
    // False, after its message, when a value can't be stored in the plugins' data.
    virtual bool CheckPluginValues() const { return true; }
};

struct AreaPropertiesSeams {
    // The plugin page for hotspot commands (itemDrop: the item-drop captions), inside parent;
    // when not set, the page of the project's enabled plugins.
    std::function<std::unique_ptr<PluginsPage>(QWidget* parent, bool itemDrop)> pluginsPage;
    // The Frames window as the destination picker, placed at the given screen point: the picked
    // frame's name, or empty when it was closed without a choice. `current` is preselected.
    std::function<QString(QWidget* dialog, QPoint where, const QString& current)> pickFrame;
    // Hotspot n of the frame editor in pixels; none when it has no such hotspot.
    std::function<std::optional<QRect>(int n)> hotspotRect;
    // The frame editor's surface for the live update; nullptr when no frame is open.
    std::function<HotspotSurface*()> surface;
    // Creates an inventory item and returns its name (empty when cancelled).
    std::function<QString()> createNewItem;
    // Refreshes the items window's list (run when the dialog closes).
    std::function<void()> listInventoryItems;
    // The file picker (category, default) -> name; the resource picker when not set.
    std::function<QString(int category, const QString& current)> pickFile;
};

AreaPropertiesSeams& AreaPropertiesHooks();

} // namespace properties

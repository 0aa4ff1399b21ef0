#pragma once
// The Plugins page of the project properties dialog: the list of installed plugins with a tick for
// each one the project enables. The plugin subsystem provides the list; the dialog only places it
// on its page and says when to fill, tick and save it. The editor installs the factory
// (apps/EditorWindows); without one the page shows a note and saves nothing.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace project_settings {

class ProjectPluginsList {
public:
    virtual ~ProjectPluginsList() = default;
    // The list with its own links, placed on the page; the page owns it.
    virtual QWidget* widget() = 0;
    // Lists the installed plugins, none ticked.
    virtual void ListInstalledPlugins() = 0;
    // Ticks the plugins that the project's Config/Plugins names.
    virtual void LoadEnabledPluginsList() = 0;
    // Writes Config/Plugins from the ticked rows; throws platform::FileError when it can't.
    virtual void SaveEnabledPluginsList() = 0;
    // Once per opening of the dialog (the list's header style is flipped then).
    virtual void Activated() {}
    // The selected row's plugin file name without ".pl1"; empty without a selection.
    virtual QString SelectedPluginFileName() const { return QString(); }
    // What a double click on a row does (the dialog shows the plugin's description).
    virtual void SetDoubleClickHandler(std::function<void()> handler) { (void)handler; }
};

using ProjectPluginsListFactory = std::function<std::unique_ptr<ProjectPluginsList>(QWidget* parent)>;
void SetProjectPluginsListFactory(ProjectPluginsListFactory factory);
// The list made by the installed factory, or the stand-in that lists nothing.
std::unique_ptr<ProjectPluginsList> MakeProjectPluginsList(QWidget* parent);
// The plugin subsystem's list of installed plugins (authoring::PluginListView) as the page's
// list: what the editor's factory makes.
std::unique_ptr<ProjectPluginsList> MakeInstalledPluginsList(QWidget* parent);

} // namespace project_settings

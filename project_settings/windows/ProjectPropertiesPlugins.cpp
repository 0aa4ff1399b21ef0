// The project properties dialog's Plugins page links: the selected plugin's description, its
// configuration utility, and the plugins web page.
#include "project_settings/windows/frmProjectProperties.h"

#include "authoring_tools/PluginPropertyQuery.h"
#include "authoring_tools/windows/ScriptEditorEntries.h"
#include "platform/FileLookup.h"
#include "platform/FolderConfinement.h"
#include "platform/MessageBox.h"
#include "project_settings/windows/ProjectPluginsPage.h"
#include "kit/DialogHelpers.h"
#include "kit/UIBackgroundModule.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/ProjectPaths.h"

#include <QFileInfo>

namespace project_settings {

using namespace authoring::plugin_query;

void frmProjectProperties::lblViewDescription_Click()
{
    // The name comes without its ".pl1" ending and is empty when no row is selected.
    const QString plugin = PluginsList->SelectedPluginFileName();
    if (plugin.isEmpty()) {
        platform::ShowMessage(QStringLiteral("To view the description you must select a plugin."),
                              platform::MessageIcon::Information, QStringLiteral("No Plugin Selected"));
        return;
    }
    platform::MessageRequests problems;
    const QString description = authoring::GetPluginProperty(ByFileName, Description, plugin, false, problems);
    // Problems met while reading the plugin are shown before the result is looked at, so an
    // unreadable plugin can bring up its own message and then the one for an empty description.
    platform::ShowMessages(problems);
    if (description.isEmpty()) {
        platform::ShowMessage(QStringLiteral("No description available."), platform::MessageIcon::Information,
                              QStringLiteral("Plugin Description"));
        return;
    }
    authoring_tools::ShowLockedText(this, description, QStringLiteral("Plugin Description"));
    kit::RenderShadows();
}

// Starts the configuration utility that the selected plugin names. Each condition has its own
// message and ends the method: no selection, no utility named, a path outside the plugins folder,
// a missing file, and a program that does not start.
void frmProjectProperties::Label15_Click()
{
    const QString plugin = PluginsList->SelectedPluginFileName();
    if (plugin.isEmpty()) {
        platform::ShowMessage(QStringLiteral("To configure a plugin you must select it first."),
                              platform::MessageIcon::Information, QStringLiteral("No Plugin Selected"));
        return;
    }
    platform::MessageRequests problems;
    const QString utility = authoring::GetPluginProperty(ByFileName, ConfigurationUtility, plugin, false, problems);
    platform::ShowMessages(problems);
    if (utility.isEmpty()) {
        platform::ShowMessage(QStringLiteral("The selected plugin has no external configuration utility."),
                              platform::MessageIcon::Information, QStringLiteral("Configuration Utility"));
        return;
    }
    // The name comes from the plugin's file: only a program inside the plugins folder is started.
    const QString pluginsPath = storage::ApplicationPaths().PluginsPath;
    // The folder test is made on the resolved path and not on the name, so it judges the file that
    // would really be started.
    const QString path = platform::ResolveInFolder(pluginsPath, utility);
    if (!platform::IsInsideFolder(path, pluginsPath)) {
        kit::ShowProgramNotRun(path, platform::OutsideFolderDescription());
        return;
    }
    // False for a folder as well as for a missing path, so a name that leads to a directory is
    // reported here and not started.
    if (!QFileInfo(path).isFile()) {
        platform::ShowMessage(QStringLiteral("The configuration utility of the selected plugin was not found.\n\n"
                                             "The missing file is:\n")
                                  + path,
                              platform::MessageIcon::Warning, QStringLiteral("File Not Found"));
        return;
    }
    // Started and left to run, with the project folder as its one argument.
    QString error;
    // The call returns whether the program started and fills error when it did not. Nothing here
    // waits for it to finish.
    if (!kit::StartProgram(path, {storage::ProjectPaths().ProjectPath}, &error))
        kit::ShowProgramNotRun(path, error);
}

void frmProjectProperties::lblDownloadPlugins_Click()
{
    // The question to the author is passed in as a function, so the link code itself needs no
    // message box.
    storage::VisitPluginsWebSite(platform::AskWithBox());
}

} // namespace project_settings

#pragma once
// A project with every kind of file that the installer script names, the editor's shared folders
// and a build folder holding the runtime copy and "Temp.dat", in a temporary folder.
#include "DistributionTestSupport.h"
#include "authoring_tools/PluginCompilation.h"
#include "distribution/InstallerScript.h"
#include "scripting/plugins/PluginFile.h"
#include "tests/scripting/PluginFileFixture.h"

#include <QTemporaryDir>
#include <tuple>

namespace distribution_test {

using distribution::InstallerScriptInput;

inline QByteArray CdContents(const QList<std::tuple<QString, int, int>>& entries)
{
    QString text = QStringLiteral("\"CONTENTS OF EACH CD\"\r\n\"-------------------\"\r\n\"Version 4.7.1\"\r\n1\r\n\"\"\r\n\"\"\r\n");
    for (const auto& [name, cd, kind] : entries)
        text += QStringLiteral("\"%1\"\r\n%2\r\n%3\r\n").arg(name).arg(cd).arg(kind);
    return text.toLatin1();
}

// A project with every kind of file the script names, the shared editor folders and a build folder.
struct InstallerFixture {
    QTemporaryDir dir;
    QString root = dir.path() + '/';
    InstallerScriptInput input;

    InstallerFixture()
    {
        const QString p = root + "Hall Game/";
        for (const char* file : {"Config/general", "Config/Distribution", "Frames/Hall.jpg", "Frames/Door.wav", "Frames/notes.txt", "Frames/Caf\u00e9.txt",
                                 "Areas/Hall.bmp", "Icons/Key.ico", "FramesData/Hall.fm0", "FramesData/Hall.fm1",
                                 "FramesData/Hall.fm2", "FramesData/Hall.mr2", "FramesData/Hall.fm4", "FramesData/Talk.dlg",
                                 "Root/manual.pdf", "Root/setup.exe", "Components/grid.ocx", "TempCompiledPlugins/a.cp",
                                 "Frames/.hidden.jpg"})
            WriteFile(p + file, "x");
        QDir().mkpath(p + "External");
        WriteFile(root + "Data/Schemes/Classic/title.bmp", "x");
        WriteFile(root + "Data/Messages/Read.txt", "readme");
        WriteFile(root + "Data/Messages/Licence.txt", "licence");
        WriteFile(root + "Data/Messages/French.isl", "[Messages]");
        WriteFile(root + "Data/Icons/game.ico", "icon");
        WriteFile(root + "Data/Plugins/b.ocx", "b");
        WriteFile(root + "Data/Inventory/button.bmp", "b");
        WriteFile(root + "Build/Hall Game", "runtime");
        WriteFile(root + "Build/Temp.dat", "");
        storage::SetProjectPaths(p);
        input.project = storage::ProjectPaths();
        storage::ResetProjectPaths();
        input.application.AppPath = root + "App/";
        input.application.UserDataPath = root + "User/";
        input.application.SchemesPath = root + "Data/Schemes/";
        input.application.MessagesPath = root + "Data/Messages/";
        input.application.SoftwareIconsPath = root + "Data/Icons/";
        input.application.PluginsPath = root + "Data/Plugins/";
        input.application.InventoryGraphicsPath = root + "Data/Inventory/";
        QDir().mkpath(input.application.UserDataPath);
        input.ProjectName = "Hall";
        input.SoftwareTitle = "Hall Game";
        input.SoftwareVersion = "Version 1.0";
        input.SchemeName = "Classic";
        input.BuildFolder = root + "Build/";
        // One control file of an enabled plugin, unless a test installs real plugins.
        distribution::InstallerPlugins().pluginComponentsText = [](platform::MessageRequests&) {
            return QStringLiteral("b.ocx}");
        };
        input.options.WizardBackColor = "Blue";
    }

    ~InstallerFixture()
    {
        distribution::InstallerPlugins() = {};
        storage::ResetProjectPaths();
        storage::ApplicationPaths() = {};
    }

    // Installs one plugin definition per control-file list into the shared plugins folder,
    // enables them in the project's Config/Plugins in that order, and lets the script ask the
    // editor's plugin query for their control files.
    void enablePlugins(const QList<QStringList>& controlFiles)
    {
        QStringList names;
        for (qsizetype i = 0; i < controlFiles.size(); ++i) {
            plugin_fixture::PluginContent plugin;
            plugin.compiled = false;
            plugin.fileName = QStringLiteral("Plugin%1").arg(i);
            plugin.internalName = QStringLiteral("plugin%1").arg(i);
            plugin.components = controlFiles[i];
            WriteFile(input.application.PluginsPath + plugin.fileName + ".pl1", plugin_fixture::PluginBytes(plugin));
            names << plugin.internalName;
        }
        WriteFile(input.project.ConfigPath + "Plugins", scripting::EnabledPluginListBytes(names));
        storage::SetProjectPaths(input.project.ProjectPath);
        storage::ApplicationPaths().PluginsPath = input.application.PluginsPath;
        distribution::InstallerPlugins().pluginComponentsText = authoring::GetISSTextForPluginsComponents;
    }
};

} // namespace distribution_test

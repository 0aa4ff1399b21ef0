#include "authoring_tools/PluginCompilation.h"

#include "authoring_tools/PluginPropertyQuery.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "scripting/plugins/PluginCompiler.h"
#include "scripting/plugins/PluginFile.h"
#include "storage/FileHelpers.h"
#include "storage/FolderHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/SafeNames.h"

namespace authoring {
namespace {

using namespace plugin_query;

const QString ContinuesNote = QStringLiteral(
    "The compilation process will continue but it is very likely that the produced files will not work properly.");

// The internal names of the open project's enabled plugins; none when it has no list. Throws
// platform::FileError for a list that can't be read.
QStringList EnabledPlugins()
{
    const QString config = storage::ProjectPaths().ConfigPath;
    if (config.isEmpty())
        return {};
    const QString list = platform::ResolveInFolder(config, QStringLiteral("Plugins"));
    if (!platform::FileExists(list))
        return {};
    return scripting::ReadEnabledPluginList(list);
}

platform::MessageRequest Warning(const QString& text)
{
    return {QStringLiteral("Error"), text, platform::MessageIcon::Warning};
}

platform::MessageRequest CompileFailure(const QString& description)
{
    return {QStringLiteral("Unable to compile plugins"),
            scripting::PluginFailureText(QStringLiteral("Error while compiling the enabled plugins."), description),
            platform::MessageIcon::Critical};
}

} // namespace

bool CompilePlugins(platform::MessageRequests& problems)
{
    const storage::ProjectPathState& project = storage::ProjectPaths();
    const QString folder = project.CompiledPluginsPath;
    if (project.ProjectPath.isEmpty() || !folder.startsWith(project.ProjectPath) || folder == project.ProjectPath) {
        problems.append(Warning(QStringLiteral("Varnholt was unable to compile the plugins. No project is open.")));
        return false;
    }
    if (!storage::DeleteAllFilesInFolder(folder)) {
        problems.append(Warning(
            QStringLiteral("Varnholt was unable to delete the files that are located in the following folder:\n") + folder
            + QStringLiteral("\n\nPlease make sure that the folder and the files that it contains are not "
                             "read-only. You can also solve the problem by manually deleting the folder.\n\n"
                             "Compilation Aborted.")));
        return false;
    }
    try {
        storage::MakeFolder(folder);
        bool compiled = true;
        const QString plugins = storage::ApplicationPaths().PluginsPath;
        for (const QString& internalName : EnabledPlugins()) {
            const QString fileName = GetPluginProperty(ByInternalName, FileName, internalName, false, problems);
            if (fileName.isEmpty() || !platform::FileExists(plugins + fileName + QStringLiteral(".pl1")))
                continue;
            // The compiled copy is named after the internal name, which must stay inside the folder.
            const QString copy = internalName + QStringLiteral(".cp");
            if (!storage::IsPlainName(copy)) {
                problems.append(CompileFailure(QStringLiteral("The internal name \"") + internalName
                                               + QStringLiteral("\" cannot name a file.")));
                compiled = false;
                continue;
            }
            try {
                scripting::CompilePluginFile(plugins + fileName + QStringLiteral(".pl1"), folder + copy, true);
            } catch (const std::exception& error) {
                problems.append(CompileFailure(platform::ErrorText(error)));
                compiled = false;
            }
        }
        return compiled;
    } catch (const std::exception& error) {
        problems.append(Warning(QStringLiteral("Varnholt was unable to compile the plugins. ") + platform::ErrorText(error)
                                + QStringLiteral("\n\n") + ContinuesNote));
        return false;
    }
}

QString GetISSTextForPluginsComponents(platform::MessageRequests& problems)
{
    QString text;
    try {
        for (const QString& internalName : EnabledPlugins())
            text += GetPluginProperty(ByInternalName, ComponentFiles, internalName, false, problems);
    } catch (const std::exception& error) {
        problems.append(Warning(QStringLiteral("Error in GetISSTextForPluginsComponents(). ") + ContinuesNote
                                + QStringLiteral("\n\n") + platform::ErrorText(error)));
    }
    return text;
}

bool IsThereAtLeastOnePluginThatRequiresDirectX7(platform::MessageRequests& problems)
{
    bool required = false;
    try {
        for (const QString& internalName : EnabledPlugins()) {
            // A plugin that is not installed answers an empty text: it needs nothing.
            if (GetPluginProperty(ByInternalName, UsesDirectX7, internalName, false, problems) == QLatin1String("True"))
                required = true;
        }
    } catch (const std::exception& error) {
        problems.append(Warning(QStringLiteral("Error in IsThereAtLeastOnePluginThatRequiresDirectX7(). ") + ContinuesNote
                                + QStringLiteral("\n\n") + platform::ErrorText(error)));
    }
    return required;
}

} // namespace authoring

/*
 * Builds the rows of the project's plugin list from the installed plugin files and carries their
 * ticks to and from the project's list file. Rows are keyed by plugin name, while the saved list
 * holds internal names, so loading and saving both translate between the two through
 * GetPluginProperty. ListInstalledPlugins has to run before LoadEnabledPluginsList, because it
 * clears the rows and with them their ticks, and loading can only tick rows that exist.
 * SaveEnabledPluginsList then writes whatever is ticked at that moment. Warnings collect in the
 * caller's problems list, while file failures in these methods' own reads and writes are thrown.
 */
#include "authoring_tools/PluginProjectList.h"

#include "authoring_tools/PluginPropertyQuery.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "scripting/plugins/PluginFile.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"

#include <algorithm>

namespace authoring {
namespace {

using namespace plugin_query;

QString YesNo(bool yes)
{
    return yes ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Takes the file name without its extension, as the file name search compares it that way. An
// answer of "a.ocx}b.ocx}" becomes "a.ocx, b.ocx, " and then, with the last separator cut, "a.ocx,
// b.ocx".
QString JoinedComponents(const QString& fileName, platform::MessageRequests& problems)
{
    QString text = GetPluginProperty(ByFileName, ComponentFiles, fileName, false, problems);
    text.replace(QChar(165), QStringLiteral(", "));
    text.replace(QLatin1Char('}'), QStringLiteral(", "));
    if (text.size() > 2 && text.endsWith(QStringLiteral(", ")))
        text.chop(2);
    return text.isEmpty() ? QStringLiteral("[none]") : text;
}

platform::MessageRequest SameInternalName(const QString& file, const QString& earlier)
{
    return {
        QStringLiteral("WARNING!"),
        QStringLiteral("WARNING! The two following plugins have the same \"Internal Name\":\n\n    ") + file
            + QStringLiteral("\n    ") + earlier
            + QStringLiteral("\n\nIn order to prevent plugins-related data loss and conflicts, it is STRONGLY recommended "
                             "that you remove one of the two plugins. To do so, close the \"Project Properties\" window, "
                             "go to the Varnholt main menu, click \"Create/Modify Plugins\", select one of the two "
                             "plugins and click \"Remove\"."),
        platform::MessageIcon::Warning};
}

// Saving builds the list from the rows alone, so a name that no installed plugin has drops out of
// it and no longer brings up this box on the next load.
platform::MessageRequest NotInstalled(const QString& internalName)
{
    return {
        QStringLiteral("Plugin Not Installed"),
        QStringLiteral("WARNING! The plugin which internal name is \"") + internalName
            + QStringLiteral("\" is required by the project but is currently not installed.\n\n"
                             "To install a plugin, copy the plugin files into the \"Plugins\" sub-folder that is inside "
                             "the Varnholt folder, then restart Varnholt and enable the plugin from the \"Plugins\" tab "
                             "of the Project Properties window.\n\n"
                             "Note: to prevent this message from appearing again, close the Project Properties window "
                             "by clicking the OK button."),
        platform::MessageIcon::Warning};
}

} // namespace

// Enabled is left out because it is the row's tick and not a column. A new column must go in at
// the same position here and in ColumnHeaders.
QStringList ProjectPluginRow::Columns() const
{
    return {PluginName, FileName, InternalName, ConfigurationUtility, Encrypted, HasDescription, LastModified,
            CreatedWith, ComponentFiles};
}

QStringList ProjectPluginList::ColumnHeaders()
{
    return {QStringLiteral("Plugin Name"), QStringLiteral("File Name"), QStringLiteral("Internal Name"),
            QStringLiteral("Configuration Utility"), QStringLiteral("Encrypted"), QStringLiteral("Has Description"),
            QStringLiteral("Last Modified"), QStringLiteral("Created with"), QStringLiteral("Associated OCX files")};
}

QString EnabledPluginsListPath()
{
    // The empty case is answered first so that "Plugins" is not resolved against an empty folder.
    // Callers test for the empty text to learn that no project is open.
    const QString config = storage::ProjectPaths().ConfigPath;
    return config.isEmpty() ? QString() : platform::ResolveInFolder(config, QStringLiteral("Plugins"));
}

void ProjectPluginList::ListInstalledPlugins(platform::MessageRequests& problems)
{
    rows_.clear();
    QStringList seenFiles;
    QStringList seenInternalNames;
    const QString folder = storage::ApplicationPaths().PluginsPath;
    for (const QString& file : InstalledPluginFiles(problems)) {
        // The identity part of the file is enough for all columns but the component files, which
        // JoinedComponents asks for in a query of its own that reads the whole file.
        const scripting::PluginInfo plugin =
            scripting::ReadPluginFile(folder + file, nullptr, scripting::PluginFileReach::Identity);
        // The two seen lists run in parallel, so index i gives the file that brought internal name
        // i. Stopping at the first hit gives at most one warning per file: three files sharing a
        // name give two warnings, both naming the first file.
        for (qsizetype i = 0; i < seenInternalNames.size(); ++i) {
            if (seenInternalNames[i].compare(plugin.InternalName, Qt::CaseInsensitive) == 0) {
                problems.append(SameInternalName(file, seenFiles[i]));
                break;
            }
        }
        // Recorded before the test for an owned name, so that a file that gets no row of its own
        // still counts in the check for equal internal names.
        seenFiles.append(file);
        seenInternalNames.append(plugin.InternalName);
        const bool owned = std::any_of(rows_.cbegin(), rows_.cend(), [&](const ProjectPluginRow& row) {
            return row.PluginName.compare(plugin.Name, Qt::CaseInsensitive) == 0;
        });
        if (owned)
            continue;
        ProjectPluginRow row;
        row.PluginName = plugin.Name;
        row.FileName = file;
        row.InternalName = plugin.InternalName;
        row.ConfigurationUtility = plugin.ConfigurationUtility.isEmpty()
            ? QStringLiteral("No") : QStringLiteral("Yes: ") + plugin.ConfigurationUtility;
        row.Encrypted = YesNo(plugin.Encrypted);
        // A stored description of one single space counts as having none.
        row.HasDescription = YesNo(!plugin.StoredDescription.isEmpty() && plugin.StoredDescription != QLatin1String(" "));
        row.LastModified = plugin.SaveDate;
        row.CreatedWith = plugin.EditorVersion;
        row.ComponentFiles = JoinedComponents(storage::RemoveExtension(file), problems);
        rows_.append(row);
    }
}

void ProjectPluginList::LoadEnabledPluginsList(platform::MessageRequests& problems)
{
    for (ProjectPluginRow& row : rows_)
        row.Enabled = false;
    const QString path = EnabledPluginsListPath();
    if (path.isEmpty() || !platform::FileExists(path))
        return;
    // An internal name is first turned into a plugin name because a row shows only its first
    // file's internal name. If a.pl1 and b.pl1 are both called "Clock" with internal names "ca"
    // and "cb", the one row shows "ca", yet a list naming "cb" must tick it too.
    for (const QString& internalName : scripting::ReadEnabledPluginList(path)) {
        const QString name = GetPluginProperty(ByInternalName, Name, internalName, false, problems);
        if (name.isEmpty()) {
            problems.append(NotInstalled(internalName));
            continue;
        }
        for (ProjectPluginRow& row : rows_)
            if (row.PluginName.compare(name, Qt::CaseInsensitive) == 0)
                row.Enabled = true;
    }
}

void ProjectPluginList::SaveEnabledPluginsList(platform::MessageRequests& problems) const
{
    const QString path = EnabledPluginsListPath();
    // Loading takes a missing project as an empty list, but here it is an error, since the ticks
    // would have nowhere to go.
    if (path.isEmpty())
        throw platform::FileError(QStringLiteral("Config/Plugins"), QStringLiteral("writing"), QStringLiteral("No project is open."));
    QStringList internalNames;
    for (const ProjectPluginRow& row : rows_) {
        if (!row.Enabled)
            continue;
        // Asks for all matches because one row can stand for several files. For the "Clock" row
        // above the answer is "{ca{cb", which splits into an empty text, "ca" and "cb"; mid(1)
        // drops the empty one. An empty answer likewise adds nothing.
        QString answer = GetPluginProperty(ByName, InternalName, row.PluginName, true, problems);
        answer.replace(QChar(164), QLatin1Char('{'));
        internalNames.append(answer.split(QLatin1Char('{')).mid(1));
    }
    platform::WriteFileAtomically(path, scripting::EnabledPluginListBytes(internalNames));
}

} // namespace authoring

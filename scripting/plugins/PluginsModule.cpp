/*
 * Fills the table of loaded plugins from the project's list of enabled ones and builds script text
 * from it. LoadPlugins turns each internal name into a file name, checks the file's head and then
 * takes the whole entry. The frame code, the procedure calls and the variable lists are made from
 * that table on request, so they reflect the latest load and are empty before the first.
 */
#include "scripting/plugins/PluginsModule.h"

#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "scripting/plugins/PluginFile.h"
#include "storage/GameErrorBox.h"
#include "storage/MediaNames.h"
#include "storage/ProjectPaths.h"
#include "storage/SafeNames.h"
#include "storage/ProjectVariables.h"
#include "storage/RunningMode.h"

#include <exception>

namespace scripting {
namespace {

QString QuotedName(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A missing list file means that no plugins are enabled. Names that differ only in case count as
// one and the first spelling stays: "Clock", "clock" gives just "Clock".
QStringList ReadEnabledPluginNames()
{
    const QString listPath = platform::ResolveInFolder(storage::ProjectPaths().ConfigPath, QStringLiteral("Plugins"));
    QStringList names;
    if (!platform::FileExists(listPath))
        return names;
    for (const QString& name : ReadEnabledPluginList(listPath)) {
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

void ShowPluginNotInstalled(const QString& internalName)
{
    platform::ShowMessage(
        QStringLiteral("WARNING! The plugin which internal name is ") + QuotedName(internalName)
            + QStringLiteral(" is required by the project but is currently not installed.\n\n"
                             "To install a plugin, copy the plugin files into the \"Plugins\" sub-folder that is inside "
                             "the Varnholt folder, then restart Varnholt and enable the plugin from the \"Plugins\" tab "
                             "of the Project Properties.\n\n"
                             "Note: To prevent this message from appearing again, open the Project Properties window and "
                             "then close it by clicking the OK button."),
        platform::MessageIcon::Warning, QStringLiteral("Plugin Not Installed"));
}

// Leaves the bracket open; the caller's text must begin with the closing one.
QString RefusalStart(const PluginInfo& plugin)
{
    return QStringLiteral("WARNING! The plugin named ") + QuotedName(plugin.Name)
        + QStringLiteral(" (which corresponds to the file: ") + QuotedName(plugin.FileName + QStringLiteral(".pl1"));
}

// During a game session the error goes to the game's own error box, otherwise to a plain message
// box.
void ShowLoadingError(const QString& description)
{
    if (storage::RunningMode().GameSessionActive)
        storage::ReportGameErrorBox(QStringLiteral(" Error loading plugins. ") + description);
    else
        platform::ShowMessage(QStringLiteral("Error loading plugins.\n\n") + description, platform::MessageIcon::Warning,
                              QStringLiteral("Error"));
}

// Called back by the variables loader; it reads the table at the time of the call, so the lists
// follow a later reload.
QList<storage::PluginVariableNames> EnabledPluginVariables()
{
    QList<storage::PluginVariableNames> lists;
    for (const PluginInfo& plugin : LoadedPlugins().Plugins)
        lists.append({plugin.IntegerVariables, plugin.VariantVariables});
    return lists;
}

} // namespace

PluginsState& LoadedPlugins()
{
    static PluginsState state;
    return state;
}

void ResetLoadedPlugins()
{
    // Assigns in place, so references to the state stay valid, while references to single plugins
    // in it do not.
    LoadedPlugins() = PluginsState();
}

PluginSeamsState& PluginSeams()
{
    static PluginSeamsState seams;
    return seams;
}

// Rebuilds the table in list order. A plugin that is refused or not found is skipped and the loop
// goes on, but an exception ends the load: entries made before it stay, the failing one with
// whatever was read, and later names are not tried.
void LoadPlugins()
{
    // The variables loader reads the plugins' variable lists from this table.
    storage::VariableSeams().enabledPluginVariables = EnabledPluginVariables;
    const storage::RunningModeState& mode = storage::RunningMode();
    const bool game = mode.RunningCompiledGame;
    QList<PluginInfo>& plugins = LoadedPlugins().Plugins;
    QString reading;   // the file being read, for the message
    plugins.clear();
    const QString& folder = storage::ApplicationPaths().PluginsPath;
    try {
        // Set before the list is read, so that an error there names the list and not a plugin.
        reading = platform::ResolveInFolder(storage::ProjectPaths().ConfigPath, QStringLiteral("Plugins"));
        const QStringList names = ReadEnabledPluginNames();
        for (const QString& internalName : names) {
            QString fileName;
            if (game) {
                // A game finds its copy by internal name alone: "Clock" is looked for as
                // "Clock.cp". The editor has to ask which file carries that internal name.
                fileName = internalName + QStringLiteral(".cp");
            } else {
                // The lookup is optional; when none is set, the plugin counts as not installed.
                const QString installed = PluginSeams().installedPluginFileName
                    ? PluginSeams().installedPluginFileName(internalName) : QString();
                if (installed.isEmpty() && mode.GameSessionActive)
                    ShowPluginNotInstalled(internalName);
                // With nothing installed this is just ".pl1", which the leading dot test below
                // skips.
                fileName = installed + QStringLiteral(".pl1");
            }
            // A name from the list or the lookup must stay a plain file name inside the plugins folder.
            if (folder.isEmpty() || fileName.startsWith(QLatin1Char('.')) || !storage::IsPlainName(fileName))
                continue;
            const QString path = platform::ResolveInFolder(folder, fileName);
            if (!platform::FileExists(path))
                continue;

            reading = path;
            // The entry is added first and filled in place. The reference holds only until the
            // list changes, so nothing may use it after a removeLast or the next append.
            plugins.append(PluginInfo());
            PluginInfo& plugin = plugins.last();
            // Asking for the head alone lets the two refusals below come first: a compiled or
            // newer file whose later items can't be read gets its own warning, not a loading error
            // that ends the load.
            const int version = ReadPluginFileInto(path, plugin, PluginFileReach::Head);
            if (!game && plugin.Compiled) {
                platform::ShowMessage(RefusalStart(plugin)
                                          + QStringLiteral(") is in its compiled form, meaning that you cannot use it in "
                                                           "your project.\n\nTo avoid malfunction, please disable the plugin "
                                                           "from the \"Plugins\" tab of the Plugin Properties window."),
                                      platform::MessageIcon::Warning, QStringLiteral("Compiled Plugin Detected"));
                plugins.removeLast();
                continue;
            }
            // Version 5 passes and 6 is refused. A running compiled game skips this test as well
            // as the one above.
            if (!game && version > SupportedPluginVersion) {
                platform::ShowMessage(RefusalStart(plugin)
                                          + QStringLiteral(") was created with a version of Varnholt that is newer than "
                                                           "the current one. It is possible that you will experience "
                                                           "problems with that plugin.\n\nTo solve the problem, either "
                                                           "disable the plugin from the \"Plugins\" tab of the Project "
                                                           "Properties window, or upgrade to a newer version of Varnholt."),
                                      platform::MessageIcon::Warning, QStringLiteral("Unsupported Plugin Detected"));
                plugins.removeLast();
                continue;
            }
            // Fills the entry anew, normally from the parse kept by the first call, so the file is
            // seldom read twice.
            ReadPluginFileInto(path, plugin, PluginFileReach::Whole);
        }
    } catch (const platform::FileError& error) {
        ShowLoadingError(platform::ErrorText(error));
    } catch (const std::exception& error) {
        // Errors of other kinds get the path in `reading` put before their text.
        ShowLoadingError(reading + QStringLiteral(": ") + platform::ErrorText(error));
    }
}

// Joins the parts in table order with a line break after each, the last included, so the result is
// either empty or ends with a line break.
QString PluginsOnFrameCode(bool after)
{
    QString code;
    for (const PluginInfo& plugin : LoadedPlugins().Plugins) {
        const QString& part = after ? plugin.OnFrameAfterCode : plugin.OnFrameBeforeCode;
        if (!part.isEmpty())
            code += part + QStringLiteral("\r\n");
    }
    return code;
}

// Character 164 and "{" both start a call, and text before the first of them is ignored. For
// example "{Clock}5{Fog" splits into an empty part, "Clock}5" and "Fog", and the last two become
// one line each.
QString GetPluginsVBScriptCode(const QString& data, bool bHotspot)
{
    QString text = data;
    text.replace(QChar(164), QLatin1Char('{'));
    const QStringList parts = text.split(QLatin1Char('{'));
    QString code;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // Tested on the text so far and not on `i`, so that a first part whose plugin isn't loaded
        // leaves no blank line at the start.
        if (!code.isEmpty())
            code += QStringLiteral("\r\n");
        code += GetPluginVBScriptCall(parts[i], bHotspot);
    }
    return code;
}

// The first field is the internal name and the rest are arguments. With a frame procedure
// ShowClock, "Clock}5}red" gives ShowClock "5","red"; numbers too are passed as quoted texts.
// Without arguments the result is the procedure name and a space.
QString GetPluginVBScriptCall(const QString& part, bool bHotspot)
{
    QString text = part;
    text.replace(QChar(165), QLatin1Char('}'));
    const QStringList fields = text.split(QLatin1Char('}'));
    const PluginInfo* found = nullptr;
    // The comparison respects case, unlike the one that removes duplicates from the list. The loop
    // runs to the end, so of two entries with the same internal name the later one is used.
    for (const PluginInfo& plugin : LoadedPlugins().Plugins) {
        if (plugin.InternalName == fields[0])
            found = &plugin;
    }
    if (!found)
        return QString();
    QString call = (bHotspot ? found->HotspotProcedure : found->FrameProcedure) + QLatin1Char(' ');
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (i > 1)
            call += QLatin1Char(',');
        call += QLatin1Char('"') + fields[i] + QLatin1Char('"');
    }
    return call;
}

} // namespace scripting

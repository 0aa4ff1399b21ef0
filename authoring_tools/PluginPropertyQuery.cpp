/*
 * Answers one property of the installed plugin files by walking through them in list order. Each
 * file passes a search test, and the property of a match is either returned at once or appended to
 * a growing text. Nothing is kept between calls, so every query reads the files again. Exceptions
 * end the walk and become a message box, so callers get a text and not a throw.
 */
#include "authoring_tools/PluginPropertyQuery.h"

#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "scripting/plugins/PluginCipher.h"
#include "scripting/plugins/PluginCompiler.h"
#include "scripting/plugins/PluginFile.h"
#include "storage/FileHelpers.h"
#include "storage/MediaNames.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "vbscript/Conversions.h"

namespace authoring {
namespace {

using namespace plugin_query;

// Text that can't be read as a truth value makes the conversion throw, which GetPluginProperty
// catches and reports.
bool TruthValue(const QString& text)
{
    return vb::ToBoolean(vb::Value::string(text.toStdU16String()));
}

QString FlagText(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

bool SameText(const QString& left, const QString& right)
{
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

// The value is tested against one file at a time, so an unsupported search field warns again for
// each file, and a flag value is converted only once a file has been read. The description search
// uses the stored form, while PropertyOf returns the readable one, so a description obtained from
// a query need not find its plugin again.
bool Matches(int searchBy, const scripting::PluginInfo& plugin, const QString& value, platform::MessageRequests& problems)
{
    switch (searchBy) {
    case SearchNone:
        problems.append({QString(), QStringLiteral("GetPluginProperty parameter not supported"),
                         platform::MessageIcon::Warning});
        return false;
    case ByFileName: return true;   // compared before the file was opened
    case ByName: return SameText(plugin.Name, value);
    case ByDescription: return SameText(plugin.StoredDescription, value);
    case ByInternalName: return SameText(plugin.InternalName, value);
    case ByCompiled: return plugin.Compiled == TruthValue(value);
    case ByEncrypted: return plugin.Encrypted == TruthValue(value);
    case ByConfigurationUtility: return SameText(plugin.ConfigurationUtility, value);
    default: return false;
    }
}

QString PropertyOf(int property, const scripting::PluginInfo& plugin, int version, const QString& fileName)
{
    switch (property) {
    case FormatVersion: return QString::number(version);
    case FileName: return fileName;
    case Name: return plugin.Name;
    case Description: return plugin.Description;
    case InternalName: return plugin.InternalName;
    case IsCompiled: return FlagText(plugin.Compiled);
    case IsEncrypted: return FlagText(plugin.Encrypted);
    case ConfigurationUtility: return plugin.ConfigurationUtility;
    case ComponentFiles: {
        QString text;
        // Every component gets its closing brace, the last one too: two components give
        // "a.ocx}b.ocx}". Callers can therefore join the answers of several plugins without adding
        // a separator.
        for (const QString& component : plugin.Components)
            text += component + QLatin1Char('}');
        return text;
    }
    case UsesDirectX7: return FlagText(plugin.UsesDirectX7);
    default: return QString();
    }
}

} // namespace

QStringList InstalledPluginFiles(platform::MessageRequests& problems)
{
    QStringList files = storage::ListFiles(storage::ApplicationPaths().PluginsPath, QStringLiteral("*.pl1"), problems);
    // The listing's first entry is dropped and the rest returned. The test is needed because
    // removeFirst must not be called on an empty list.
    if (!files.isEmpty())
        files.removeFirst();
    return files;
}

QString GetPluginProperty(int iSearchBy, int iProperty, const QString& sValue, bool bAllMatches,
                          platform::MessageRequests& problems)
{
    // This start value is also the answer when nothing matches. With bAllMatches it stays in front
    // of the matches, so two flags give "False{True{False", while a text property gives "{ca{cb".
    QString result = iProperty == IsCompiled || iProperty == IsEncrypted ? QStringLiteral("False") : QString();
    const QString folder = storage::ApplicationPaths().PluginsPath;
    try {
        for (const QString& file : InstalledPluginFiles(problems)) {
            const QString fileName = storage::RemoveExtension(file);
            // Tested before opening, so a search by file name reads only the file it asks for and
            // can't fail on another.
            if (iSearchBy == ByFileName && !SameText(fileName, sValue))
                continue;
            // Only these two properties need the whole file; the others are filled by the shorter
            // identity read.
            const bool whole = iProperty == ComponentFiles || iProperty == UsesDirectX7;
            int version = 0;
            const scripting::PluginInfo plugin = scripting::ReadPluginFile(
                folder + file, &version, whole ? scripting::PluginFileReach::Whole : scripting::PluginFileReach::Identity);
            if (!Matches(iSearchBy, plugin, sValue, problems))
                continue;
            const QString value = PropertyOf(iProperty, plugin, version, fileName);
            // Returning here leaves later files unopened, so one that can't be read does no harm
            // once a match is found.
            if (!bAllMatches)
                return value;
            result += QLatin1Char('{') + value;
        }
    } catch (const std::exception& error) {
        problems.append({QStringLiteral("Unable to compile plugins"),
                         scripting::PluginFailureText(QStringLiteral("Error in GetPluginProperty."),
                                                      platform::ErrorText(error)),
                         platform::MessageIcon::Critical});
    }
    return result;
}

} // namespace authoring

#include "scripting/plugins/PluginFile.h"

#include "platform/AtomicFile.h"
#include "platform/SequentialFile.h"
#include "platform/Version.h"
#include "scripting/plugins/PluginCipher.h"
#include "storage/MediaNames.h"

namespace scripting {
namespace {

QStringList ReadNames(platform::SequentialReader& file)
{
    QStringList names;
    const int count = file.readInteger();
    for (int i = 0; i < count; ++i)
        names.append(file.readItem().toText());
    return names;
}

void WriteNames(platform::SequentialWriter& file, const QStringList& names)
{
    file.writeInteger(qint16(names.size()));
    for (const QString& name : names)
        file.writeString(name);
}

} // namespace

int ReadPluginFileHead(platform::SequentialReader& file, PluginInfo& plugin)
{
    const int version = file.readInteger();
    plugin.EditorVersion = file.readItem().toText();
    plugin.SaveDate = file.readItem().toText();
    plugin.ConfigurationUtility = file.readItem().toText();
    file.skipItems(4);
    plugin.Compiled = file.readBoolean();
    plugin.Encrypted = file.readBoolean();
    plugin.FileName = file.readString();
    plugin.Name = file.readString();
    return version;
}

void ReadPluginFileIdentity(platform::SequentialReader& file, PluginInfo& plugin)
{
    plugin.StoredDescription = file.readString();
    plugin.Description =
        storage::DecodeQuotes(DecryptPluginText(plugin.StoredDescription, PluginReadingLevel(plugin.Compiled, plugin.Encrypted)));
    plugin.InternalName = file.readString();
}

void ReadPluginFileBody(platform::SequentialReader& file, int version, PluginInfo& plugin)
{
    ReadPluginFileIdentity(file, plugin);
    ReadPluginFileRest(file, version, plugin);
}

PluginInfo ReadPluginFile(const QString& path, int* version)
{
    platform::SequentialReader file = platform::SequentialReader::fromFile(path);
    PluginInfo plugin;
    const int read = ReadPluginFileHead(file, plugin);
    ReadPluginFileBody(file, read, plugin);
    if (version)
        *version = read;
    return plugin;
}

void ReadPluginFileRest(platform::SequentialReader& file, int version, PluginInfo& plugin)
{
    const int level = PluginReadingLevel(plugin.Compiled, plugin.Encrypted);
    const auto code = [&] { return storage::DecodeQuotes(DecryptPluginText(file.readString(), level)); };
    plugin.OnLoadCode = code();
    plugin.OnFrameBeforeCode = code();
    plugin.GlobalProcedures = code();
    plugin.IntegerVariables = ReadNames(file);
    plugin.VariantVariables = ReadNames(file);
    plugin.HasHotspotCommand = file.readBoolean();
    plugin.HasFrameCommand = file.readBoolean();
    plugin.HotspotCaption = storage::DecodeQuotes(file.readString());
    plugin.HotspotItemCaption = storage::DecodeQuotes(file.readString());
    plugin.HotspotProcedure = storage::DecodeQuotes(file.readString());
    plugin.FrameCaption = storage::DecodeQuotes(file.readString());
    plugin.FrameProcedure = storage::DecodeQuotes(file.readString());
    const int parameters = file.readInteger();
    for (int i = 0; i < parameters; ++i) {
        plugin.ParameterCaptions.append(storage::DecodeQuotes(file.readString()));
        plugin.ParameterTypes.append(file.readInteger());
        if (version >= 2) {
            plugin.ParameterDefaults.append(file.readItem().toText());
            plugin.ParameterFolders.append(file.readItem().toText());
        } else {
            plugin.ParameterDefaults.append(QString());
            plugin.ParameterFolders.append(QString());
        }
    }
    plugin.ParameterControls.clear();
    plugin.Components = ReadNames(file);
    if (version >= 3)
        plugin.OnFrameAfterCode = code();
    if (version >= 5)
        plugin.UsesDirectX7 = file.readBoolean();
}

QByteArray PluginFileBytes(const PluginInfo& plugin, const QDate& savedOn, int version)
{
    const int level = PluginReadingLevel(plugin.Compiled, plugin.Encrypted);
    const auto code = [level](const QString& text) { return EncryptPluginText(storage::EncodeQuotes(text), level); };
    platform::SequentialWriter file;
    file.writeInteger(qint16(version))
        .writeString(platform::VersionCaptionText())
        .writeString(savedOn.toString(QStringLiteral("MM/dd/yyyy")))
        .writeString(plugin.ConfigurationUtility)
        .writeInteger(0).writeInteger(0).writeInteger(0).writeBoolean(false)
        .writeBoolean(plugin.Compiled).writeBoolean(plugin.Encrypted)
        .writeString(plugin.FileName).writeString(plugin.Name)
        .writeString(code(plugin.Description)).writeString(plugin.InternalName)
        .writeString(code(plugin.OnLoadCode)).writeString(code(plugin.OnFrameBeforeCode))
        .writeString(code(plugin.GlobalProcedures));
    WriteNames(file, plugin.IntegerVariables);
    WriteNames(file, plugin.VariantVariables);
    file.writeBoolean(plugin.HasHotspotCommand).writeBoolean(plugin.HasFrameCommand)
        .writeString(storage::EncodeQuotes(plugin.HotspotCaption))
        .writeString(storage::EncodeQuotes(plugin.HotspotItemCaption))
        .writeString(storage::EncodeQuotes(plugin.HotspotProcedure))
        .writeString(storage::EncodeQuotes(plugin.FrameCaption))
        .writeString(storage::EncodeQuotes(plugin.FrameProcedure));
    file.writeInteger(qint16(plugin.ParameterCaptions.size()));
    for (qsizetype i = 0; i < plugin.ParameterCaptions.size(); ++i) {
        file.writeString(storage::EncodeQuotes(plugin.ParameterCaptions[i])).writeInteger(qint16(plugin.ParameterTypes.value(i)));
        if (version >= 2)
            file.writeString(plugin.ParameterDefaults.value(i)).writeString(plugin.ParameterFolders.value(i));
    }
    WriteNames(file, plugin.Components);
    if (version >= 3)
        file.writeString(code(plugin.OnFrameAfterCode));
    if (version >= 5)
        file.writeBoolean(plugin.UsesDirectX7);
    return file.bytes();
}

void WritePluginFile(const QString& path, const PluginInfo& plugin, const QDate& savedOn)
{
    platform::WriteFileAtomically(path, PluginFileBytes(plugin, savedOn));
}

QStringList ReadEnabledPluginList(const QString& path)
{
    platform::SequentialReader list = platform::SequentialReader::fromFile(path);
    list.skipItems(10);
    QStringList names;
    while (!list.atEnd())
        names.append(list.readItem().toText());
    return names;
}

QByteArray EnabledPluginListBytes(const QStringList& internalNames)
{
    platform::SequentialWriter list;
    list.writeString(QStringLiteral("LIST OF ENABLED PLUGINS")).writeString(QStringLiteral("-----------------------"))
        .writeString(platform::VersionCaptionText())
        .writeInteger(5).writeInteger(0).writeInteger(0).writeString(QString()).writeString(QString())
        .writeBoolean(false).writeBoolean(false);
    for (const QString& name : internalNames)
        list.writeString(name);
    return list.bytes();
}

} // namespace scripting

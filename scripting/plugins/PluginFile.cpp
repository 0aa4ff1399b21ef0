/*
 * Reads and writes plugin files as a bare sequence of items, so the order of the read and write
 * calls is the format itself. Reading by path goes through ParsedFile, which parses a file in
 * three stages and keeps the result in a table shared behind one mutex. ReadPluginFileInto then
 * compares the stage reached with the one asked for and rethrows the kept error when it falls
 * short. Writing builds all the bytes in memory first and drops the kept parse around the
 * replacement.
 */
#include "scripting/plugins/PluginFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileStamp.h"
#include "platform/SequentialFile.h"
#include "platform/Version.h"
#include "scripting/plugins/PluginCipher.h"
#include "storage/MediaNames.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace scripting {
namespace {

// A count of zero or less gives an empty list. The names are taken as stored, without the quote
// decoding that captions get.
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
    // The count is a 16-bit item, so a list must hold no more than 32767 names to read back.
    file.writeInteger(qint16(names.size()));
    for (const QString& name : names)
        file.writeString(name);
}

// A plugin file parsed as far as it goes: what was read, the furthest reach completed (-1 for
// none) and why the reading stopped before the end.
struct ParsedPluginFile {
    PluginInfo plugin;
    int version = 0;
    // A PluginFileReach held as an int, so that -1 can stand below Head.
    int reached = -1;
    // Null only when `reached` is Whole, so a caller that finds the reach too short has an error
    // to rethrow.
    std::exception_ptr error;
};

// The parse is shared and const: a reader that took it can go on using it after the table has
// dropped or replaced the entry.
struct KeptPluginFile {
    platform::FileStamp stamp;
    std::shared_ptr<const ParsedPluginFile> parsed;
};

// Files modified less than this before they were parsed are parsed again at the next read: a
// rewrite within the same tick of the file system's clock keeps the modification time.
constexpr qint64 SettlingNs = 200'000'000;

QMutex& KeptFilesLock()
{
    static QMutex lock;
    return lock;
}

// Touch the table only while holding KeptFilesLock, as each use below does.
QHash<QString, KeptPluginFile>& KeptFiles()
{
    static QHash<QString, KeptPluginFile> files;
    return files;
}

// Makes spellings of one path share an entry: `Plugins\a.pl1` and `Plugins/./a.pl1` both give
// `Plugins/a.pl1`. Letter case is kept and a relative path is not made absolute, so those variants
// have entries of their own.
QString KeyOf(const QString& path)
{
    QString key = path;
    key.replace(u'\\', u'/');
    return QDir::cleanPath(key);
}

// Reading errors are stored instead of thrown. `reached` moves on only after a stage completes: a
// file that ends within its code fields stays at Identity, so a request for the head still
// succeeds.
std::shared_ptr<const ParsedPluginFile> Parse(const QString& path)
{
    auto parsed = std::make_shared<ParsedPluginFile>();
    try {
        platform::SequentialReader file = platform::SequentialReader::fromFile(path);
        parsed->version = ReadPluginFileHead(file, parsed->plugin);
        parsed->reached = int(PluginFileReach::Head);
        ReadPluginFileIdentity(file, parsed->plugin);
        parsed->reached = int(PluginFileReach::Identity);
        ReadPluginFileRest(file, parsed->version, parsed->plugin);
        parsed->reached = int(PluginFileReach::Whole);
    } catch (...) {
        parsed->error = std::current_exception();
    }
    return parsed;
}

std::shared_ptr<const ParsedPluginFile> ParsedFile(const QString& path)
{
    const QString key = KeyOf(path);
    const std::optional<platform::FileStamp> stamp = platform::RegularFileStamp(key);
    {
        // The lock covers the lookup only, not the parsing below. Two threads may therefore parse
        // the same file at once, and the later insert replaces the earlier one.
        QMutexLocker locker(&KeptFilesLock());
        const auto kept = KeptFiles().constFind(key);
        // A file without a stamp is never answered from the table, since nothing could show that
        // it changed.
        if (stamp && kept != KeptFiles().cend() && kept->stamp == *stamp)
            return kept->parsed;
        KeptFiles().remove(key);
    }
    // Taken before the reading, so that the file's age is not overstated by a slow parse. A file
    // changed 150 ms earlier is returned but not kept; at 250 ms it is kept. A time stamp in the
    // future gives a negative age and is not kept either.
    const qint64 parsedAt = platform::WallClockNs();
    std::shared_ptr<const ParsedPluginFile> parsed = Parse(path);
    // A file that changed between the stamp and the reading shows another stamp next time, so
    // it is parsed again then.
    if (stamp && parsedAt - std::max(stamp->modifiedNs, stamp->changedNs) > SettlingNs) {
        QMutexLocker locker(&KeptFilesLock());
        // Failed parses are kept too, so a garbled file throws the same error again without being
        // read until its stamp changes.
        KeptFiles().insert(key, KeptPluginFile{*stamp, parsed});
    }
    return parsed;
}

} // namespace

int ReadPluginFileHead(platform::SequentialReader& file, PluginInfo& plugin)
{
    const int version = file.readInteger();
    plugin.EditorVersion = file.readItem().toText();
    plugin.SaveDate = file.readItem().toText();
    plugin.ConfigurationUtility = file.readItem().toText();
    file.skipItems(4);
    // The two flags must be in the entry before any enciphered item is read, because they decide
    // the cipher level.
    plugin.Compiled = file.readBoolean();
    plugin.Encrypted = file.readBoolean();
    plugin.FileName = file.readString();
    plugin.Name = file.readString();
    return version;
}

void ReadPluginFileIdentity(platform::SequentialReader& file, PluginInfo& plugin)
{
    plugin.StoredDescription = file.readString();
    // Deciphering comes before the quotes are restored, the reverse of the writer's order;
    // swapped, the decoding would work on enciphered text.
    plugin.Description =
        storage::DecodeQuotes(DecryptPluginText(plugin.StoredDescription, PluginReadingLevel(plugin.Compiled, plugin.Encrypted)));
    plugin.InternalName = file.readString();
}

// Expects an entry that ReadPluginFileHead has filled, as both stages take the cipher level from
// its flags.
void ReadPluginFileBody(platform::SequentialReader& file, int version, PluginInfo& plugin)
{
    ReadPluginFileIdentity(file, plugin);
    ReadPluginFileRest(file, version, plugin);
}

int ReadPluginFileInto(const QString& path, PluginInfo& plugin, PluginFileReach needed)
{
    const std::shared_ptr<const ParsedPluginFile> parsed = ParsedFile(path);
    // Replaces the whole entry before the reach is tested, which is how a partial reading gets to
    // the caller. The entry may also hold more than `needed`, since the parse always tries for the
    // whole file.
    plugin = parsed->plugin;
    if (parsed->reached < int(needed))
        std::rethrow_exception(parsed->error);
    return parsed->version;
}

PluginInfo ReadPluginFile(const QString& path, int* version, PluginFileReach needed)
{
    PluginInfo plugin;
    const int read = ReadPluginFileInto(path, plugin, needed);
    // Set only on success; after a throw the caller's variable is unchanged.
    if (version)
        *version = read;
    return plugin;
}

void ForgetPluginFile(const QString& path)
{
    QMutexLocker locker(&KeptFilesLock());
    KeptFiles().remove(KeyOf(path));
}

void ReadPluginFileRest(platform::SequentialReader& file, int version, PluginInfo& plugin)
{
    const int level = PluginReadingLevel(plugin.Compiled, plugin.Encrypted);
    // Each call consumes one item, so the order of the assignments below must follow the file.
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
    // The parameter lists are appended to, so the entry must come with them empty, as the fresh
    // one in Parse does.
    const int parameters = file.readInteger();
    for (int i = 0; i < parameters; ++i) {
        plugin.ParameterCaptions.append(storage::DecodeQuotes(file.readString()));
        plugin.ParameterTypes.append(file.readInteger());
        if (version >= 2) {
            plugin.ParameterDefaults.append(file.readItem().toText());
            plugin.ParameterFolders.append(file.readItem().toText());
        } else {
            // Version 1 has no such items; the empty texts keep the four lists the same length.
            plugin.ParameterDefaults.append(QString());
            plugin.ParameterFolders.append(QString());
        }
    }
    plugin.ParameterControls.clear();
    plugin.Components = ReadNames(file);
    // The two tests are separate because a version 3 or 4 file has this code but no DirectX flag
    // after it.
    if (version >= 3)
        plugin.OnFrameAfterCode = code();
    if (version >= 5)
        plugin.UsesDirectX7 = file.readBoolean();
}

// Mirrors the three reading stages item for item, so a change to one side needs the same change on
// the other. The entry's EditorVersion, SaveDate and StoredDescription are not written: the
// current version text, `savedOn` and a newly enciphered Description take their places.
QByteArray PluginFileBytes(const PluginInfo& plugin, const QDate& savedOn, int version)
{
    // The same level function as the reader's, so the flags written below tell a later reading how
    // to decipher.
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
    // The captions set the number of parameters. `value(i)` gives 0 or an empty text where another
    // list is shorter, so each parameter still gets its full set of items.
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
    // Forgetting first means that a failed write leaves no kept parse behind; forgetting again
    // afterwards drops one that another thread made from the old contents meanwhile.
    ForgetPluginFile(path);
    platform::WriteFileAtomically(path, PluginFileBytes(plugin, savedOn));
    ForgetPluginFile(path);
}

QStringList ReadEnabledPluginList(const QString& path)
{
    platform::SequentialReader list = platform::SequentialReader::fromFile(path);
    // The ten items are the title, the dashes, the version text and seven fixed values;
    // EnabledPluginListBytes must write just as many before the first name.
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

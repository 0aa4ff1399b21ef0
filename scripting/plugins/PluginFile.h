#pragma once
// The plugin files: the reader and the writer of a plugin definition file (".pl1") and of its
// compiled copy (".cp"), and of a project's list of enabled plugins (`Config/Plugins`).
//
// A plugin file (format version 1 to 5), one item each:
//   version                     16-bit, 5 when written
//   editor version              "Version 4.7.1", skipped
//   date saved                  "mm/dd/yyyy", skipped
//   configuration utility       a program's file name
//   0, 0, 0, #FALSE#            reserved, skipped
//   compiled, encrypted         Booleans
//   file name, name
//   description                 quotes as "~"; enciphered in encrypted and compiled files
//   internal name
//   start-up code, frame code before, global procedures   quotes as "~"; enciphered likewise
//   integer variables, variant variables                  count, then the names
//   hotspot command, frame command                        Booleans
//   hotspot caption, item caption, procedure; frame caption, procedure    quotes as "~"
//   parameters                  count, then per parameter: caption (quotes as "~"), type
//                               (PluginParameterType); from version 2 the default value and the
//                               category, a text that is empty for every type but a file box
//   component files             count, then the file names
//   frame code after            from version 3; quotes as "~", enciphered like the other code
//   DirectX 7 flag              from version 5
// The cipher level of the code fields follows from the two flags (PluginCipher.h).
//
// `Config/Plugins`: a title, dashes, the version text and seven fixed values that readers skip,
// then one internal name an item.
#include "scripting/plugins/PluginInfo.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace platform {
class SequentialReader;
}

namespace scripting {

inline constexpr int SupportedPluginVersion = 5;

// Items 1 to 12 (up to the name) into the entry; returns the format version. Throws
// platform::FileError for a short or garbled file.
int ReadPluginFileHead(platform::SequentialReader& file, PluginInfo& plugin);
// Items 13 and 14, the description and the internal name: what the editor's plugin queries need
// beside the head.
void ReadPluginFileIdentity(platform::SequentialReader& file, PluginInfo& plugin);
// Items 15 to the end at that version.
void ReadPluginFileRest(platform::SequentialReader& file, int version, PluginInfo& plugin);
// Items 13 to the end (identity and rest); what was read stays when the file ends early (it throws).
void ReadPluginFileBody(platform::SequentialReader& file, int version, PluginInfo& plugin);
// How far into a plugin file a reader needs to get: items 1 to 12, items 1 to 14, or every item.
enum class PluginFileReach { Head = 0, Identity = 1, Whole = 2 };

// The one reader of plugin files by path. Reads the file's items up to `needed` into plugin and
// answers its format version; when the file can't be read that far, what was read stays in plugin
// and the reading's error is thrown (platform::FileError for a short or garbled file).
// A file is parsed once and kept with its platform::FileStamp: a later call parses it again only
// when the stamp changed, when the file had been modified just before it was parsed (a change in
// the same tick of the file system's clock could leave the stamp as it was), or after
// ForgetPluginFile. WritePluginFile forgets the file it writes.
int ReadPluginFileInto(const QString& path, PluginInfo& plugin, PluginFileReach needed = PluginFileReach::Whole);
// The same as a value, its format version to `version` when given; throws as above.
PluginInfo ReadPluginFile(const QString& path, int* version = nullptr, PluginFileReach needed = PluginFileReach::Whole);
// Drops what is kept of the file at path, so that the next read parses it again.
void ForgetPluginFile(const QString& path);

// The file's bytes at a format version (1 to 5), written as the plugin dialog writes them, with
// the code enciphered at the level that the plugin's two flags give.
QByteArray PluginFileBytes(const PluginInfo& plugin, const QDate& savedOn, int version = SupportedPluginVersion);
// Writes the file whole (platform/AtomicFile); throws platform::FileError.
void WritePluginFile(const QString& path, const PluginInfo& plugin, const QDate& savedOn);

// The internal names of `Config/Plugins` in file order, as stored.
QStringList ReadEnabledPluginList(const QString& path);
QByteArray EnabledPluginListBytes(const QStringList& internalNames);

} // namespace scripting

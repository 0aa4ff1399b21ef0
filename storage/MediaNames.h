#pragma once
// Compiled media names and the text escapes of project files.
//
// A distributed game may store a media file under a name that hides its type: the path without
// its extension (".jpg", ".wav"; ".webm" the only one of four letters), ".", and a number of at least three digits derived from the
// extension (the plain code) or from the extension and the first three characters of the file
// name (the mixed form that distribution writes). No file stores a compiled name; the game
// derives it again from the plain name whenever it opens a media file.
//
// Scripts are stored with each double quote written as "|"; plugin data with each double quote
// written as "~" (read back from "~" or from character 254).
#include "platform/MessageBox.h"

#include <QString>
#include <functional>

namespace storage {

// The video files a project takes, as file patterns: the formats the first editors took, and those
// that Linux tools make and GStreamer plays best. Every list that chooses or sorts videos by their
// names takes them from here.
inline constexpr char ClassicVideoPatterns[] = "*.avi;*.wmv;*.mpg;*.mpeg;*.mpe;*.m1v;*.wm;*.asf";
inline constexpr char PlatformVideoPatterns[] = "*.ogv;*.webm;*.mp4;*.mkv";
// Both lists, the classic first.
QString VideoFilePatterns();

// The fixed code of a coded extension (".jpg", any case), or 0 when it is none. Pictures, icons
// and cursors are always coded; sound and video only when mediaToo is true.
int CompiledExtensionCode(const QString& extension, bool mediaToo);

// The compiled name of path in the plain form (plainCode true) or the mixed form; the path
// unchanged when its file name is no longer than its extension or its extension is not coded.
QString GetCompiledFileName(const QString& path, bool plainCode, bool mediaToo);

// The multi-CD file lookup that ResolveMediaFilePath asks once the plain and compiled names are
// missing. Returns the path unchanged until multi-CD play installs its lookup.
struct MediaLookupSeams {
    std::function<QString(const QString& path)> locateFileOnCD;
};
MediaLookupSeams& MediaLookup();
QString LocateFileOnCD(const QString& path);

// A path at which the media file to open exists, found without regard to case: the file itself,
// one of its compiled names, or its copy on the CD. When none exists (and the game is not
// stopping) adds the missing-file warning (title interface text 29, warning icon: interface text
// 33, the candidate and interface text 34) to problems and returns the candidate anyway; the
// caller's window shows the warning before the file is opened
// (storage/windows/MediaFileWarning.h). In a test run from the editor only the path itself is
// tried. A path that leads outside the game's folder (by ".." or through a link) is warned about
// the same way and gives an empty text, which opens nothing.
QString ResolveMediaFilePath(const QString& path, platform::MessageRequests& problems);

QString EncodeQuotes(const QString& text);  // '"' -> '~'
QString DecodeQuotes(const QString& text);  // character 254 -> '"', then '~' -> '"'
QString QuotesToBars(const QString& text);  // '"' -> '|'
QString BarsToQuotes(const QString& text);  // '|' -> '"'

} // namespace storage

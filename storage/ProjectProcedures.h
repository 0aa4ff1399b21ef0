#pragma once
// The project procedures (Config/Procedures) and the project's INI file Config/More.
//
// Config/Procedures: raw CR LF lines: "PROJECT PROCEDURES", 18 hyphens, the editor version text,
// then one line per script line, each enciphered with EncryptText94 under the key offset
// GetTextChecksum(ProjectName) when More's "ProcEncr" is 1, plain otherwise (older projects).
// Config/More, section "General": "Link", "ProcEncr", "ScriptTimeOut", "AllowCreateObject",
// "DisableSyntaxHighlight".
#include "platform/FileError.h"
#include "platform/MessageBox.h"

#include <QString>
#include <optional>

namespace storage {

// The sum of the text's Windows-1252 character codes; an addition that would overflow 32 bits
// is skipped. 0 for the empty text.
qint32 GetTextChecksum(const QString& text);

// The path of Config/More in the current project.
QString MoreFilePath();
// A value of Config/More's section "General" (ReadINIValue: trimmed, empty when missing).
QString ReadMoreValue(const QString& key);

// "ScriptTimeOut": the script time-out in milliseconds (the value in seconds, rounded half to
// even, times 1000); nothing when the value rounds to 0 or is no number, so the time-out stays.
std::optional<qint64> ScriptTimeOutMilliseconds();
// "AllowCreateObject": scripts may create objects only when the value is exactly "1".
bool IsCreateObjectAllowed();
// "DisableSyntaxHighlight": the script editor colours keywords unless the value is "1".
bool IsSyntaxHighlightDisabled();

// The procedures as one text, lines joined by CR LF; empty when the file is missing. An error
// adds the box "Error loading projet procedures. " with the description to problems and gives the
// empty text.
QString LoadProjectProcedures(platform::MessageRequests& problems);

// The bytes of Config/Procedures for procedures enciphered under offset.
QByteArray ProjectProceduresFileBytes(const QString& procedures, qint32 offset);

// The script editor's save: sets "ProcEncr" to "1", then writes Config/Procedures enciphered
// under the current project name's checksum. A failure adds the box "Error saving project
// procedures. " with the description to problems and returns false (the "ProcEncr" key may
// already be set). A procedures file that failed to load in this session is not replaced.
bool SaveProjectProcedures(const QString& procedures, platform::MessageRequests& problems);

} // namespace storage

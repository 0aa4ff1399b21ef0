#pragma once
// Finding files without regard to letter case, so projects made on case-blind systems play
// unchanged. Stored names may use backslashes; they are read as separators.
#include <QString>
#include <QStringList>

namespace platform {

// Backslashes become '/'.
QString ToNativeSeparators(const QString& path);

// The path of an existing entry whose components equal the given ones without regard to case;
// an exact match wins over other spellings. Components that match nothing are kept as given,
// so the result also names where a new file of that name would go.
QString ResolvePath(const QString& path);

// ResolvePath of folder joined with a relative name ("config\general", "FRAMES/Hall.FME").
QString ResolveInFolder(const QString& folder, const QString& relativeName);

// A dot-file stands for a hidden file: it counts as missing wherever existence is asked.
bool IsHiddenName(const QString& fileName);

// True when a normal file (not a folder, not hidden) answers the path in any letter case. A path
// whose last component holds '*' or '?' exists when any normal file of the folder fits it.
bool FileExists(const QString& path);

// ResolvePath of path when FileExists(path), found with one lookup; empty otherwise.
QString ExistingFilePath(const QString& path);

// True when a folder answers the path in any letter case.
bool FolderExists(const QString& path);

// The file-name part of the existing file as it is stored on disk; empty when it is missing.
QString ExistingFileName(const QString& path);

// Pattern match in the manner of the language's Like operator: '*' any run, '?' one character,
// '#' one digit, "[abc]" or "[a-z]" one of a list, "[!abc]" one outside it.
bool MatchesPattern(const QString& text, const QString& pattern, Qt::CaseSensitivity sensitivity);

// Names of the normal, non-hidden files of a folder that fit a pattern (without regard to case),
// sorted without regard to case.
QStringList VisibleFiles(const QString& folder, const QString& pattern = QStringLiteral("*"));

} // namespace platform

#pragma once
// Text operations on paths and file names; none of them touches the disk. Both '/' and '\'
// count as separators, since stored names may still hold backslashes.
#include <QString>

namespace storage {

bool IsPathSeparator(QChar c);

// The text after the last separator; the whole text when it has none.
QString ExtractFileName(const QString& path);
// The same as ExtractFileName.
QString GetFileNameOnly(const QString& path);
// The text up to and including the last separator; empty when it has none.
QString GetFolderPart(const QString& path);

// These assume a dot and three letters: "a.BMP" gives "bmp"; a name of four characters or
// fewer (".BMP") has no extension.
QString GetLowerCaseExtension(const QString& fileName);
QString RemoveExtension(const QString& fileName);

// Drops one trailing separator from a text of three or more characters ("C:/" gives "C:",
// "a/" stays).
QString RemoveTrailingBackslash(const QString& path);
// Appends '/' unless the text already ends with a separator; an empty text becomes "/".
QString EnsureTrailingBackslash(const QString& path);

} // namespace storage

#pragma once
// Small procedures that the page writers of the exports share: writing page text, joining
// variable ids into a JavaScript array, and turning a stored colour into an HTML colour.
#include "publishing/ProjectDataStructure.h"

#include <QIODevice>
#include <QList>
#include <QString>

namespace publishing {

// Writes the text one byte a character (Windows-1252), without a line end. Throws
// platform::FileError naming the file when the write fails.
void PrintToFile(QIODevice& file, const QString& text);
// The same followed by CR LF and nothing else.
void PrintLineToFile(QIODevice& file, const QString& text);

// The "id" of each named variable, in the names' order, in single quotes and separated by commas:
// 'v00001','v00003'. A name that is not a variable throws vb::VbError 5.
QString CollectionToJSArray(const QStringList& names, const ProjectCollection& variables);

// Mode 3 (the only one the exports use): a stored colour (red in the lowest byte) as RRGGBB in
// upper-case hexadecimal, from the value's last six hexadecimal digits. Other modes give "".
QString ConvertColor(qint32 mode, const QList<qint64>& values);

} // namespace publishing

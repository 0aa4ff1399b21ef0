#pragma once
// The project variables list Config/Variables: the number of variables (readers skip it), the
// names of the integer variables one a line, then, when variant variables follow, the marker
// "***" and their names. Written by the editor's variables window; read by the game.
#include <QString>
#include <QStringList>
#include <functional>

namespace storage {

inline const QString VariantVariablesMarker = QStringLiteral("***");

// Reads the list and hands each name to add in file order, with variant true after the marker.
// Throws platform::FileError naming the file and the item; the names before it were handed on.
// An exception thrown by add passes through.
void ReadVariablesList(const QString& path, const std::function<void(const QString& name, bool variant)>& add);

// Writes the list through a temporary file. Throws platform::FileError for a name that the list
// can't hold or load back: empty, the marker, holding a double quote or a line break, or equal to
// another name of its kind without regard to case. Refuses a list that failed to load.
void WriteVariablesList(const QString& path, const QStringList& integerNames, const QStringList& variantNames);

} // namespace storage

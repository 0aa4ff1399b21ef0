/*
 * Converts the variables list between its file and name lists. The marker's position alone
 * separates integer names from variant ones. Writing checks both lists before it builds any
 * output, so a refused name leaves the file untouched. Reading passes each name straight to the
 * callback and collects nothing.
 */
#include "storage/ProjectVariablesFile.h"

#include "platform/FileError.h"
#include "platform/SequentialFile.h"
#include "storage/LoadFailures.h"

#include <QSet>

namespace storage {
namespace {

// Each call starts with its own empty set, so an integer and a variant variable may share a name.
// Within one kind, "Door" and "DOOR" fold to the same key and the second is refused.
void CheckNames(const QString& path, const QStringList& names, const char* kind)
{
    QSet<QString> seen;
    for (const QString& name : names) {
        QString problem;
        if (name.isEmpty())
            problem = QStringLiteral("an empty name");
        else if (name == VariantVariablesMarker)
            problem = QStringLiteral("the name \"***\"");
        else if (name.contains(u'"') || name.contains(u'\r') || name.contains(u'\n'))
            problem = QStringLiteral("a double quote or a line break in \"%1\"").arg(name);
        else if (seen.contains(name.toCaseFolded()))
            problem = QStringLiteral("\"%1\" twice").arg(name);
        if (!problem.isEmpty())
            throw platform::FileError(path, QStringLiteral("Saving"),
                                      QStringLiteral("the %1 variables hold %2").arg(QLatin1String(kind), problem));
        seen.insert(name.toCaseFolded());
    }
}

} // namespace

void ReadVariablesList(const QString& path, const std::function<void(const QString& name, bool variant)>& add)
{
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    reader.readItem(); // the count plays no part
    bool variant = false;
    while (!reader.atEnd()) {
        const QString name = reader.readString();
        // The marker only switches the kind and is never handed on; a second marker changes
        // nothing.
        if (name == VariantVariablesMarker)
            variant = true;
        else
            add(name, variant);
    }
}

void WriteVariablesList(const QString& path, const QStringList& integerNames, const QStringList& variantNames)
{
    CheckNames(path, integerNames, "integer");
    CheckNames(path, variantNames, "variant");
    platform::SequentialWriter writer;
    // The marker isn't counted: two integer names and one variant name give 3, though four items
    // follow.
    writer.writeInteger(integerNames.size() + variantNames.size());
    for (const QString& name : integerNames)
        writer.writeString(name);
    if (!variantNames.isEmpty())
        writer.writeString(VariantVariablesMarker);
    for (const QString& name : variantNames)
        writer.writeString(name);
    SaveProjectFile(path, writer.bytes());
}

} // namespace storage

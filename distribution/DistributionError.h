#pragma once
// The typed error of the package formats and jobs: what kind of fault, which operation raised it
// (the source text that messages show), what went wrong, and the file concerned when there is one.
#include "platform/Error.h"

#include <QString>

namespace distribution {

enum class ErrorKind {
    Identification,  // not a container of ours
    Checksum,        // the check byte does not match the decoded data
    Overflow,        // a size or count beyond the format's limits
    Corrupt,         // a length, table or entry that does not fit the bytes present
    UnsafeEntry,     // an archive entry whose name would leave the destination folder
    SourceMissing,   // the file to read does not exist
    File,            // a file that cannot be read or written
};

class DistributionError : public platform::Error {
public:
    DistributionError(ErrorKind kind, QString source, QString description, const QString& file = QString())
        : platform::Error(Compose(source, description, file), file)
        , kind_(kind), source_(std::move(source)), description_(std::move(description)) {}

    ErrorKind kind() const { return kind_; }
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }
    // The description followed by the file it concerns, as messages show it.
    QString message() const { return file().isEmpty() ? description_ : description_ + QStringLiteral(" (") + file() + QStringLiteral(")"); }

    DistributionError withFile(const QString& file) const { return DistributionError(kind_, source_, description_, file); }

private:
    static QString Compose(const QString& source, const QString& description, const QString& file)
    {
        QString text = source + QStringLiteral(": ") + description;
        if (!file.isEmpty())
            text += QStringLiteral(" (") + file + QStringLiteral(")");
        return text;
    }

    ErrorKind kind_;
    QString source_;
    QString description_;
};

} // namespace distribution

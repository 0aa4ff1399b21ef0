#pragma once
// The typed error that file readers and writers throw: which file, which step, and what went wrong.
#include "platform/Error.h"

#include <QString>

namespace platform {

class FileError : public Error {
public:
    FileError(const QString& file, const QString& step, QString message)
        : Error(step + " " + file + ": " + message, file, step), message_(std::move(message)) {}

    const QString& step() const { return item(); }
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace platform

#pragma once
// The error that the imaging classes raise to their callers: a number and a description, as the
// editor's handlers show them, plus the file and the step where it happened (empty when none).
#include "platform/Error.h"

#include <QString>

namespace imaging {

// Error numbers that the imaging classes use.
enum ImagingErrorNumber {
    ErrorInvalidArgument = 1,  // "Invalid Sampling Value", "Illegal Comment Length"
    ErrorOverflow = 6,         // a value that does not fit its field
    ErrorOutOfMemory = 7,
    ErrorSubscriptOutOfRange = 9,
    ErrorFileAccess = 75,      // a file that cannot be created, written or replaced
};

class ImagingError : public platform::Error {
public:
    ImagingError(int number, QString description, const QString& file = QString(), const QString& step = QString())
        : platform::Error(Compose(description, file, step), file, step), number_(number), description_(std::move(description)) {}

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& step() const { return item(); }

private:
    static QString Compose(const QString& description, const QString& file, const QString& step)
    {
        if (file.isEmpty())
            return description;
        return step + " " + file + ": " + description;
    }

    int number_;
    QString description_;
};

} // namespace imaging

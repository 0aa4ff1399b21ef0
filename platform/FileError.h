#pragma once
// The typed error that file readers and writers throw: which file, which step, and what went wrong.
#include <QString>
#include <stdexcept>

namespace platform {

class FileError : public std::runtime_error {
public:
    FileError(QString file, QString step, QString message)
        : std::runtime_error((step + " " + file + ": " + message).toStdString())
        , file_(std::move(file)), step_(std::move(step)), message_(std::move(message)) {}

    const QString& file() const { return file_; }
    const QString& step() const { return step_; }
    const QString& message() const { return message_; }

private:
    QString file_;
    QString step_;
    QString message_;
};

} // namespace platform

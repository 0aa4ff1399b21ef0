#pragma once
// The base of the program's error classes, and the one way an error becomes the words that a box
// shows. An Error keeps its words as written (what() holds the same text in UTF-8), with the file
// and the item it concerns where there is one.
#include <QString>

#include <exception>
#include <stdexcept>

namespace platform {

class Error : public std::runtime_error {
public:
    explicit Error(QString words, QString file = QString(), QString item = QString())
        : std::runtime_error(words.toStdString()), words_(std::move(words)), file_(std::move(file)), item_(std::move(item))
    {
    }

    const QString& words() const { return words_; }
    // The file concerned; empty when none.
    const QString& file() const { return file_; }
    // The item of the file, or the step of the work, concerned; empty when none.
    const QString& item() const { return item_; }

private:
    QString words_;
    QString file_;
    QString item_;
};

// The words a box shows for any error: an Error's words, a script error's description (its
// standard text when it has none), else what() read as UTF-8.
QString ErrorText(const std::exception& error);

} // namespace platform

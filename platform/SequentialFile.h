#pragma once
// The sequential text files that every project file uses: items separated by commas or line
// ends, texts in double quotes (which may hold commas and line breaks), Booleans as #TRUE# and
// #FALSE#, numbers bare, #NULL#, #ERROR n# and dates between '#' signs. The writer puts one item
// on a line, ending with CR LF. Files are Windows-1252; one character stands for one byte.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

struct SequentialItem {
    enum class Kind { Empty, Text, Number, Boolean, Null, Date, Error };
    Kind kind = Kind::Empty;
    QString text;       // Text: the text; Number: the number as written; Date: between the '#'s
    bool boolean = false;
    int errorCode = 0;

    static SequentialItem fromText(const QString& value) { return {Kind::Text, value, false, 0}; }
    static SequentialItem fromNumberToken(const QString& token) { return {Kind::Number, token, false, 0}; }
    static SequentialItem fromBoolean(bool value) { return {Kind::Boolean, QString(), value, 0}; }

    bool isSeparatorText(const QString& separator) const { return kind == Kind::Text && text == separator; }
    // The item as the language turns it into text (True/False for Booleans).
    QString toText() const;
};

// Reads items from the whole content of a file. Typed reads convert as the language's typed
// Input does and throw FileError naming the file and the item when the item does not fit.
class SequentialReader {
public:
    SequentialReader(const QByteArray& bytes, QString fileName);
    // Reads the file whole; throws FileError when it cannot be read.
    static SequentialReader fromFile(const QString& path);

    bool atEnd() const { return position_ >= text_.size(); }
    qsizetype position() const { return position_; }
    void setPosition(qsizetype position) { position_ = qBound<qsizetype>(0, position, text_.size()); }
    int itemsRead() const { return itemsRead_; }
    const QString& fileName() const { return fileName_; }

    // Throws FileError "Input past end of file" at the end.
    SequentialItem readItem();
    // The next item without moving on; an Empty item at the end.
    SequentialItem peekItem() const;

    QString readString();
    qint16 readInteger();
    qint32 readLong();
    double readDouble();
    bool readBoolean();
    void skipItems(int count);

private:
    [[noreturn]] void fail(int itemNumber, const QString& message) const;
    double numberOf(const SequentialItem& item);

    QString text_;
    QString fileName_;
    qsizetype position_ = 0;
    int itemsRead_ = 0;
    // The item last peeked, where it starts and where the next one starts: readers peek at an
    // item before they read it, and it is scanned once.
    mutable SequentialItem peeked_;
    mutable qsizetype peekedAt_ = -1;
    mutable qsizetype peekedEnd_ = 0;
};

// Builds a file's content one item a line; bytes() gives it in Windows-1252.
class SequentialWriter {
public:
    SequentialWriter& writeString(const QString& value);
    SequentialWriter& writeInteger(qint64 value);
    SequentialWriter& writeDouble(double value);
    SequentialWriter& writeBoolean(bool value);
    SequentialWriter& writeItem(const SequentialItem& item);
    // Appends text as it stands (already in the file's form), as a raw copy of another file.
    SequentialWriter& writeRaw(const QString& content);

    const QString& text() const { return text_; }
    QByteArray bytes() const;
    // Saves through a temporary file; throws FileError.
    void save(const QString& path) const;

private:
    void endLine() { text_ += QStringLiteral("\r\n"); }
    QString text_;
};

// A number as the sequential writer writes it: no leading blank, no leading zero before the
// decimal point, at most 15 significant digits, exponent form "1E+20" for very large or small.
QString FormatSequentialNumber(double value);

} // namespace platform

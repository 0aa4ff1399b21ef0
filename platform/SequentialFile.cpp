/*
 * Turns the text of a sequential file into typed items and back. Reading rests on one scanner,
 * which takes the item at a position and moves the position past one delimiter; peeking keeps its
 * result so that the next read can take it over. The typed reads take an item, count it and then
 * convert it, so a failed conversion has already moved past the item. Language errors from the
 * conversions are thrown on as file errors with the item's number. Writing gathers the text in
 * memory, and nothing reaches the disk before the save.
 */
#include "platform/SequentialFile.h"

#include "platform/AtomicFile.h"
#include "platform/EngineText.h"
#include "platform/FileError.h"
#include "platform/TextCodec.h"
#include "vbscript/VbNumbers.h"

#include <cmath>
#include <utility>

namespace platform {
namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool IsLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Reads one item starting at position; returns the item and the position after its delimiter.
SequentialItem Scan(const QString& text, qsizetype& position)
{
    // Unless the text is used up, a call moves forward by at least one character, since even an
    // empty item takes its delimiter.
    qsizetype p = position;
    while (p < text.size() && IsBlank(text[p]))
        ++p;
    SequentialItem item;
    if (p < text.size() && text[p] == u'"') {
        qsizetype close = text.indexOf(u'"', p + 1);
        if (close < 0)
            close = text.size(); // an unclosed text runs to the end, as the language reads it
        item.kind = SequentialItem::Kind::Text;
        item.text = text.mid(p + 1, close - p - 1);
        p = qMin(close + 1, text.size());
        while (p < text.size() && text[p] != u',' && !IsLineEnd(text[p]))
            ++p; // anything between the closing quote and the delimiter is dropped
    } else {
        qsizetype start = p;
        while (p < text.size() && text[p] != u',' && !IsLineEnd(text[p]))
            ++p;
        // Blanks inside the token stay, those at its end go: "12 ,5" gives 12. For "1,,2" the
        // second scan starts on a comma, so the token is empty and so is the item.
        QString token = text.mid(start, p - start).trimmed();
        if (token.isEmpty()) {
            item.kind = SequentialItem::Kind::Empty;
        } else if (token.size() >= 2 && token.startsWith(u'#') && token.endsWith(u'#')) {
            QString inner = token.mid(1, token.size() - 2);
            QString upper = inner.toUpper();
            if (upper == u"TRUE" || upper == u"FALSE") {
                item.kind = SequentialItem::Kind::Boolean;
                item.boolean = upper == u"TRUE";
            } else if (upper == u"NULL") {
                item.kind = SequentialItem::Kind::Null;
            } else if (upper.startsWith(u"ERROR")) {
                item.kind = SequentialItem::Kind::Error;
                item.errorCode = inner.mid(5).trimmed().toInt();
            } else {
                item.kind = SequentialItem::Kind::Date;
                item.text = inner;
            }
        } else {
            item.kind = SequentialItem::Kind::Number;
            item.text = token;
        }
    }
    // One delimiter: a comma, or a line end (CR LF, CR or LF).
    if (p < text.size()) {
        if (text[p] == u',') {
            ++p;
        } else if (text[p] == u'\r') {
            ++p;
            // CR LF has to go as one delimiter: an LF left behind would be read as an extra Empty
            // item before the next line.
            if (p < text.size() && text[p] == u'\n')
                ++p;
        } else if (text[p] == u'\n') {
            ++p;
        }
    }
    position = p;
    return item;
}

} // namespace

QString SequentialItem::toText() const
{
    switch (kind) {
    case Kind::Empty: return QString();
    case Kind::Text:
    case Kind::Number:
    case Kind::Date: return text;
    case Kind::Boolean: return boolean ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Null: return QStringLiteral("Null");
    case Kind::Error: return QStringLiteral("Error %1").arg(errorCode);
    }
    return QString();
}

SequentialReader::SequentialReader(const QByteArray& bytes, QString fileName)
    : text_(DecodeWindows1252(bytes)), fileName_(std::move(fileName))
{
}

SequentialReader SequentialReader::fromFile(const QString& path)
{
    return SequentialReader(ReadWholeFileBytes(path), path);
}

void SequentialReader::fail(int itemNumber, const QString& message) const
{
    throw FileError(fileName_, QStringLiteral("Reading item %1").arg(itemNumber), message);
}

SequentialItem SequentialReader::readItem()
{
    // The missing item has not been counted yet, hence the + 1; conversions fail after the count
    // and pass itemsRead_ itself.
    if (atEnd())
        fail(itemsRead_ + 1, QStringLiteral("Input past end of file"));
    ++itemsRead_;
    // The peeked item is valid only at the position it was scanned from, so after a setPosition
    // elsewhere the next read scans afresh. Its content is moved out here, so peekedAt_ must go to
    // -1, which no position equals; otherwise a return to this place would yield the emptied item.
    if (peekedAt_ == position_) {
        peekedAt_ = -1;
        position_ = peekedEnd_;
        return std::move(peeked_);
    }
    return Scan(text_, position_);
}

SequentialItem SequentialReader::peekItem() const
{
    if (atEnd())
        return SequentialItem();
    if (peekedAt_ != position_) {
        qsizetype position = position_;
        peeked_ = Scan(text_, position);
        peekedAt_ = position_;
        peekedEnd_ = position;
    }
    return peeked_;
}

QString SequentialReader::readString()
{
    return readItem().toText();
}

// Gives the language's number for an item that readItem has just counted: True is -1, an Empty
// item is 0, and a quoted text is converted like a bare number. Null, Date and Error items fail.
double SequentialReader::numberOf(const SequentialItem& item)
{
    switch (item.kind) {
    case SequentialItem::Kind::Empty: return 0;
    case SequentialItem::Kind::Boolean: return item.boolean ? -1 : 0;
    case SequentialItem::Kind::Number:
    case SequentialItem::Kind::Text:
        try {
            return vb::TextToDouble(View(item.text));
        } catch (const vb::VbError& error) {
            fail(itemsRead_, QStringLiteral("%1 (\"%2\" is not a number)")
                     .arg(QString::fromStdU16String(error.description()), item.text.left(40)));
        }
    default:
        fail(itemsRead_, QStringLiteral("Type mismatch (the item is not a number)"));
    }
}

qint16 SequentialReader::readInteger()
{
    double value = numberOf(readItem());
    try {
        return vb::CInt(value);
    } catch (const vb::VbError& error) {
        fail(itemsRead_, QString::fromStdU16String(error.description()));
    }
}

qint32 SequentialReader::readLong()
{
    double value = numberOf(readItem());
    try {
        return vb::CLng(value);
    } catch (const vb::VbError& error) {
        fail(itemsRead_, QString::fromStdU16String(error.description()));
    }
}

double SequentialReader::readDouble()
{
    return numberOf(readItem());
}

bool SequentialReader::readBoolean()
{
    SequentialItem item = readItem();
    if (item.kind == SequentialItem::Kind::Boolean)
        return item.boolean;
    // Only these two words are recognised in a quoted text; another text must convert to a number,
    // where 0 is False and the rest True. A bare 0 or an Empty item is False as well.
    if (item.kind == SequentialItem::Kind::Text) {
        if (item.text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (item.text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
    }
    return numberOf(item) != 0;
}

void SequentialReader::skipItems(int count)
{
    for (int i = 0; i < count; ++i)
        readItem();
}

SequentialWriter& SequentialWriter::writeString(const QString& value)
{
    text_ += u'"';
    text_ += value;
    text_ += u'"';
    endLine();
    return *this;
}

SequentialWriter& SequentialWriter::writeInteger(qint64 value)
{
    text_ += QString::number(value);
    endLine();
    return *this;
}

SequentialWriter& SequentialWriter::writeDouble(double value)
{
    text_ += FormatSequentialNumber(value);
    endLine();
    return *this;
}

SequentialWriter& SequentialWriter::writeBoolean(bool value)
{
    text_ += value ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    endLine();
    return *this;
}

SequentialWriter& SequentialWriter::writeItem(const SequentialItem& item)
{
    switch (item.kind) {
    case SequentialItem::Kind::Empty: endLine(); break;
    case SequentialItem::Kind::Text: writeString(item.text); break;
    // Number and Date go out as they were scanned, so 1.50 stays 1.50 and does not pass through
    // FormatSequentialNumber.
    case SequentialItem::Kind::Number: text_ += item.text; endLine(); break;
    case SequentialItem::Kind::Boolean: writeBoolean(item.boolean); break;
    case SequentialItem::Kind::Null: text_ += QStringLiteral("#NULL#"); endLine(); break;
    case SequentialItem::Kind::Date: text_ += u'#' + item.text + u'#'; endLine(); break;
    case SequentialItem::Kind::Error: text_ += QStringLiteral("#ERROR %1#").arg(item.errorCode); endLine(); break;
    }
    return *this;
}

// Adds no line end, so content that lacks a final one runs into the item written next.
SequentialWriter& SequentialWriter::writeRaw(const QString& content)
{
    text_ += content;
    return *this;
}

QByteArray SequentialWriter::bytes() const
{
    return EncodeWindows1252(text_);
}

void SequentialWriter::save(const QString& path) const
{
    WriteFileAtomically(path, bytes());
}

QString FormatSequentialNumber(double value)
{
    // The limit keeps the cast within the range of qint64 and leaves 1E+15 and above to
    // DoubleToText; 3.0 gives "3". An infinity fails the second test, a NaN the first.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = QString::fromStdU16String(vb::DoubleToText(value));
    // The writer drops the zero before the decimal point: .5 and -.5.
    if (text.startsWith(u"0."))
        text.remove(0, 1);
    else if (text.startsWith(u"-0."))
        text.remove(1, 1);
    return text;
}

} // namespace platform

/*
 * Finds a frame's packs on disk, writes single records and cuts a pack into its records.
 * FramePack::read loads the bytes, fromBytes puts them in a reader, and split runs scan over a
 * copy of it to note each record's name, number, part and content position. The content itself is
 * not interpreted here: readerAt and contentItems go back to the noted position when asked. A
 * caller that needs just one pass can give scan its own visitor instead. PackRecordBytes writes
 * the same ten header items that scan skips, so the two must change together.
 */
#include "storage/FramePacks.h"

#include "platform/AtomicFile.h"
#include "platform/EngineText.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "vbscript/VbNumbers.h"

namespace storage {
namespace {

using platform::SequentialItem;

constexpr int HeaderItems = 10;

// The name item as the game's 16-bit Input reads it; -1 when it does not read as one.
int NumberOf(const SequentialItem& item)
{
    try {
        switch (item.kind) {
        // An empty name item counts as number 0, which findNumbered can still match; the -1 of an
        // unreadable one is refused there.
        case SequentialItem::Kind::Empty: return 0;
        case SequentialItem::Kind::Number:
        case SequentialItem::Kind::Text: {
            const QString& text = item.text;
            return vb::CInt(vb::TextToDouble(
                platform::View(text)));
        }
        default: return -1;
        }
    } catch (const vb::VbError&) {
        return -1;
    }
}

} // namespace

QString RecordSeparatorText()
{
    return QStringLiteral("----- SEPARATOR -----");
}

QString FramePackPath(const QString& frame, int kind)
{
    return platform::ResolveInFolder(ProjectPaths().FramesDataPath, frame + QStringLiteral(".fm%1").arg(kind));
}

QString MergedPackPath(const QString& frame, int kind)
{
    return platform::ResolveInFolder(ProjectPaths().FramesDataPath, frame + QStringLiteral(".mr%1").arg(kind));
}

QString PackToRead(const QString& frame, int kind)
{
    // Each name is looked up once: ExistingFilePath resolves it as MergedPackPath and
    // FramePackPath do.
    const QString folder = platform::ToNativeSeparators(ProjectPaths().FramesDataPath);
    // An empty folder gets no slash, because a leading one would turn the bare file name into a
    // path from the root.
    const QString base = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
    if (kind >= TextPack && kind <= ClickPack) {
        QString merged = platform::ExistingFilePath(base + platform::ToNativeSeparators(frame + QStringLiteral(".mr%1").arg(kind)));
        if (!merged.isEmpty())
            return merged;
    }
    return platform::ExistingFilePath(base + platform::ToNativeSeparators(frame + QStringLiteral(".fm%1").arg(kind)));
}

bool IsEndOfRecord(const platform::SequentialReader& reader)
{
    // The end is tested first, so a last record without its separator still ends and nothing is
    // peeked past the data.
    return reader.atEnd() || reader.peekItem().isSeparatorText(RecordSeparatorText());
}

QString ReadWholeFile(const QString& path, platform::MessageRequests& boxes)
{
    try {
        return platform::DecodeWindows1252(platform::ReadWholeFileBytes(path));
    } catch (const platform::FileError& error) {
        boxes.append({QStringLiteral("Error"),
                      QStringLiteral("An error has occurred while reading file data.\n\n") + error.message(),
                      platform::MessageIcon::Critical, platform::MessageButtons::Ok});
        // An empty file gives the same empty text, so only the added box tells a failure from it.
        return QString();
    }
}

QByteArray PackRecordBytes(const QString& nameItem, const QByteArray& content)
{
    QByteArray bytes;
    // The fixed text of a record takes 71 bytes, which leaves 25 of the 96 for the version and the
    // name. It is only a size hint; longer names still fit.
    bytes.reserve(content.size() + 96);
    bytes += '"';
    bytes += platform::EncodeWindows1252(EditorVersionText());
    bytes += "\"\r\n";
    bytes += platform::EncodeWindows1252(nameItem);
    bytes += "\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n0\r\n#FALSE#\r\n#FALSE#\r\n";
    bytes += content;
    // Empty content needs no break, since the header already ended its line. Content "5" becomes
    // "5" and a line break; without it the separator would run on from the 5.
    if (!content.isEmpty() && !content.endsWith('\n') && !content.endsWith('\r'))
        bytes += "\r\n";
    bytes += "\"----- SEPARATOR -----\"\r\n";
    return bytes;
}

FramePack FramePack::read(const QString& path)
{
    return fromBytes(platform::ReadWholeFileBytes(path), path);
}

FramePack FramePack::fromBytes(const QByteArray& bytes, const QString& fileName)
{
    FramePack pack;
    pack.reader_ = platform::SequentialReader(bytes, fileName);
    // The reader must be in place before this call, because split scans a copy of it.
    pack.split();
    return pack;
}

// A visitor may read as little of the content as it likes but must stop before the separator. If
// it took the separator too, the skip loop would run on to the next one and swallow the following
// record.
int FramePack::scan(platform::SequentialReader& reader, const RecordVisitor& visit)
{
    const QString separator = RecordSeparatorText();
    int previousNumber = 0;
    int count = 0;
    Record record;
    while (!reader.atEnd()) {
        // Everything is reset except the part, which carries over. With numbers 1, 2, 3, 1, 2 the
        // last record is above the one before it and would otherwise fall back into part 0.
        record = Record{QString(), -1, record.part, 0};
        bool ended = false;
        // The header: version, name, eight placeholders. A separator among them ends a cut record.
        for (int item = 0; item < HeaderItems && !reader.atEnd(); ++item) {
            SequentialItem read = reader.readItem();
            if (read.isSeparatorText(separator)) {
                ended = true;
                break;
            }
            if (item == 1) {
                record.name = read.toText();
                record.number = NumberOf(read);
            }
        }
        record.contentStart = reader.position();
        // With numbers 1, 2, 3, 1, 2 the fourth record starts part 1, as 1 is not above 3. The
        // frame's own records must therefore be in rising order: 1, 3, 2 would start part 1 at the
        // 2.
        if (count > 0 && record.part == 0 && record.number >= 0 && record.number <= previousNumber)
            record.part = 1;
        previousNumber = record.number;
        ++count;
        if (visit) {
            if (ended) {
                // The real reader already stands behind the separator, at the next record, so the
                // visitor gets an empty one rather than a neighbour's items.
                platform::SequentialReader nothing(QByteArray(), reader.fileName());
                visit(record, nothing);
            } else {
                visit(record, reader);
            }
        }
        // Whatever the visitor left of the record, up to and including its separator.
        while (!ended && !reader.atEnd())
            ended = reader.readItem().isSeparatorText(separator);
    }
    return count;
}

void FramePack::split()
{
    // The scan moves this copy only; reader_ stays as the source that readerAt copies.
    platform::SequentialReader reader = reader_;
    scan(reader, [this](const Record& record, platform::SequentialReader&) {
        // The first record is never in part 1, so 1 can stand for "not set yet". For 1, 2, 3, 1, 2
        // three records are stored when the fourth arrives, giving 3 + 1 = 4.
        if (record.part == 1 && mergedIndex_ == 1)
            mergedIndex_ = int(records_.size()) + 1;
        records_.append(record);
    });
}

platform::SequentialReader FramePack::readerAt(int index) const
{
    platform::SequentialReader reader = reader_;
    reader.setPosition(records_.at(index).contentStart);
    return reader;
}

QList<platform::SequentialItem> FramePack::contentItems(int index) const
{
    platform::SequentialReader reader = readerAt(index);
    QList<SequentialItem> items;
    // Each item is scanned once: read, then told from the separator that ends the record.
    const QString separator = RecordSeparatorText();
    while (!reader.atEnd()) {
        SequentialItem item = reader.readItem();
        if (item.isSeparatorText(separator))
            break;
        items.append(std::move(item));
    }
    return items;
}

// The part is needed because both frames may use the same number: in 1, 2, 3, 1, 2 number 1 is
// index 0 in part 0 and index 3 in part 1. Refusing negative numbers keeps a search for -1 from
// matching records whose name is no number.
int FramePack::findNumbered(int part, int number) const
{
    if (number < 0)
        return -1;
    for (int i = 0; i < records_.size(); ++i) {
        if (records_[i].part == part && records_[i].number == number)
            return i;
    }
    return -1;
}

// Searches both parts in pack order and gives the first match, so a later record of the same name
// is not reached.
int FramePack::findNamed(const QString& name) const
{
    for (int i = 0; i < records_.size(); ++i) {
        if (records_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace storage

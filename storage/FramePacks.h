#pragma once
// Frame data packs: FramesData/<frame>.fm0 to .fm5 hold a frame's working files as records, the
// merged packs .mr1 to .mr3 a frame's records followed by its partner frame's. A record is:
//   "Version 4.7.1"            the writer's version, ignored by readers
//   name item                  quoted file name (item-drop pack), else a bare number
//   "" "" "" "" 0 0 #FALSE# #FALSE#   eight placeholders that every reader skips
//   ...                        the working file's bytes, unchanged
//   "----- SEPARATOR -----"    ends the record
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace storage {

enum PackKind : int {
    ItemDropPack = 0,
    TextPack = 1,
    AppearancePack = 2,
    ClickPack = 3,
    LegacyItemPack = 4,
    LegacySoundPack = 5,
};

QString RecordSeparatorText();

// FramesDataPath & frame & ".fm" & kind, found in any letter case.
QString FramePackPath(const QString& frame, int kind);
// FramesDataPath & frame & ".mr" & kind.
QString MergedPackPath(const QString& frame, int kind);
// The pack the game reads: the merged pack when it exists (kinds 1 to 3), else the frame's own;
// empty when neither exists.
QString PackToRead(const QString& frame, int kind);

// True at the end of the file or when the next item is the separator; never moves the reader.
bool IsEndOfRecord(const platform::SequentialReader& reader);

// A file's whole content, one character per byte. A failure adds the box "An error has occurred
// while reading file data." to boxes and gives an empty text.
QString ReadWholeFile(const QString& path, platform::MessageRequests& boxes);

// One record as packing writes it. nameItem is the name line's item as written ("3_Lamp.drg" in
// quotes, or a bare number). Content that does not end with a line break gets one, so the
// separator always begins a line.
QByteArray PackRecordBytes(const QString& nameItem, const QByteArray& content);

// A pack read whole and split into its records. The records of a merged pack fall into two parts:
// the frame's own and, from the first record whose number is not above the number before it, the
// merged-in frame's (their numbering starts again at 1).
class FramePack {
public:
    struct Record {
        QString name;            // the name item as text
        int number = -1;         // the name item as a 16-bit number; -1 when it is not one
        int part = 0;            // 0: the frame's own records, 1: the merged-in frame's
        qsizetype contentStart = 0;
    };

    // Called for each record with a reader at its first content item (an empty reader for a record
    // cut inside its header); the record goes on while IsEndOfRecord is false.
    using RecordVisitor = std::function<void(const Record& record, platform::SequentialReader& reader)>;

    FramePack() : reader_(QByteArray(), QString()) {}
    // Reads a pack from the reader's position in one pass, record by record; after each visit the
    // rest of the record is skipped. Gives the number of records.
    static int scan(platform::SequentialReader& reader, const RecordVisitor& visit);
    // Throws FileError when the file cannot be read.
    static FramePack read(const QString& path);
    static FramePack fromBytes(const QByteArray& bytes, const QString& fileName);

    const QList<Record>& records() const { return records_; }
    const QString& fileName() const { return reader_.fileName(); }
    // A reader at the record's first content item; the record goes on while IsEndOfRecord is false.
    platform::SequentialReader readerAt(int index) const;
    // The items of a record's content, up to its separator.
    QList<platform::SequentialItem> contentItems(int index) const;
    // The 1-based position of the first record of the merged-in part; 1 when there is none.
    int mergedIndex() const { return mergedIndex_; }
    // The index of the record of that part whose number is n; -1 when none.
    int findNumbered(int part, int number) const;
    // The index of the record whose name item equals name without regard to case; -1 when none.
    int findNamed(const QString& name) const;

private:
    void split();

    platform::SequentialReader reader_;
    QList<Record> records_;
    int mergedIndex_ = 1;
};

} // namespace storage

#pragma once
// The file-location mode of the frames operations dialog: every picture, sound and video file of
// the Frames and Areas folders with the disc it goes on ("CD/DVD #n") or "Hard Disk", read from and
// written to the CD index Config/CDContents.
#include "platform/MessageBox.h"
#include "storage/MultiCdPlay.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace frame_operations {

inline const QString HardDisk = QStringLiteral("Hard Disk");
// "CD/DVD #" and the disc number.
QString DiscCaption(int disc);

// One row of the file list, its columns in order.
struct CdFileRow {
    QString name;
    QString location = HardDisk;
    QString sizeText;
    QString type;   // "Graphic", "Audio" or "Video"
    QString folder; // "Frames" or "Areas"
    QString sizeKB; // zero-padded whole kilobytes, the sort key of the size column
    friend bool operator==(const CdFileRow&, const CdFileRow&) = default;
};

// One row per file of the folder that fits one of the semicolon-separated wildcards in any letter
// case, alphabetical; its kilobytes not yet padded.
void AddFile(QList<CdFileRow>& rows, const QString& folderPath, const QString& wildcards, const QString& type,
             const QString& folderCaption);
// The rows of the Frames and then the Areas folder for the three kinds, with padded kilobytes.
QList<CdFileRow> ListMediaFiles(const QString& framesPath, const QString& areasPath);

// The drop-down's entries in its alphabetical order: the discs 1 to count and "Hard Disk".
QStringList LocationChoices(int count);

// Puts the stored files on their discs (names in any case, same folder kind); triples with a disc
// number of 0 or less and files no row holds are dropped; then rows above the count fall back.
void ApplyCdIndex(QList<CdFileRow>& rows, const storage::CdIndexFile& index);
// Rows on a disc above the count go back to "Hard Disk".
void FallBackAboveDiscCount(QList<CdFileRow>& rows, int count);

// What an answer to "Number of CDs/DVDs" does.
struct DiscCountAnswer {
    enum Kind { Cancelled, Invalid, Unchanged, Changed } kind = Cancelled;
    qint16 count = 0;
};
// Empty: cancelled; not a whole number from 1 to 32,767: invalid; the current count: unchanged.
DiscCountAnswer CheckDiscCount(const QString& answer, qint16 current);

// The used-space text: one line per location, "Hard Disk" first, "<caption> : <n>MB".
QString EstimateUsedSpace(const QList<CdFileRow>& rows, int count);

bool AllOnHardDisk(const QList<CdFileRow>& rows);
// The index that OK writes: the rows on a disc in list order, and the count.
storage::CdIndexFile CdIndexFromRows(const QList<CdFileRow>& rows, qint16 count);

// LoadCDs: reads Config/CDContents when it exists into the rows and the count; a read error adds
// the box "Error loading CD/DVD contents." to problems and keeps what was set. SaveCDs: false after
// adding "Error saving CD/DVD contents.".
void LoadCDs(QList<CdFileRow>& rows, qint16& count, platform::MessageRequests& problems);
bool SaveCDs(const QList<CdFileRow>& rows, qint16 count, platform::MessageRequests& problems);

} // namespace frame_operations

/*
 * Tracks which disc each media file goes on. Rows are first built from the two folders with every
 * location at "Hard Disk"; the stored index is then laid over them, and saving turns the rows that
 * sit on a disc back into index entries. A row's location is kept as caption text, so it is
 * compared as text and parsed back to a number where one is needed. The disc count travels beside
 * the rows, and lowering it needs the fallback step to keep the two in agreement.
 */
#include "frame_operations/CdLocations.h"

#include "frame_operations/FramesOperations.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "storage/FileHelpers.h"
#include "storage/MediaNames.h"
#include "storage/ProjectPaths.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace frame_operations {
namespace {

const QString GraphicFiles = QStringLiteral("*.bmp;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur");
const QString AudioFiles =
    QStringLiteral("*.wav;*.mp3;*.wma;*.mid;*.midi;*.ogg;*.au;*.snd;*.rmi;*.mpa;*.mp2;*.wm;*.asf");

QString CdIndexFilePath()
{
    return platform::ResolveInFolder(storage::ProjectPaths().ConfigPath, QStringLiteral("CDContents"));
}

} // namespace

QString DiscCaption(int disc)
{
    return QStringLiteral("CD/DVD #") + QString::number(disc);
}

namespace {

// True when the name fits one of the wildcards in any case; "*.ext" is the common form and is
// tested as a plain ending.
bool FitsWildcards(const QString& name, const QStringList& patterns)
{
    return std::any_of(patterns.begin(), patterns.end(), [&](const QString& pattern) {
        // For "*.jpg" the part from the dot on is compared with the end of the name, so "Door.JPG"
        // fits. A pattern with a second star, "?", "[" or "#" goes to the full matcher, because an
        // ending comparison would look for those characters literally.
        if (pattern.startsWith(QStringLiteral("*.")) && !pattern.mid(1).contains(u'*') && !pattern.contains(u'?')
            && !pattern.contains(u'[') && !pattern.contains(u'#'))
            return name.endsWith(pattern.mid(1), Qt::CaseInsensitive);
        return platform::MatchesPattern(name, pattern, Qt::CaseInsensitive);
    });
}

// The folder path is joined to the name as it stands, so it must end with a separator. A name gets
// one row per call, however many of the wildcards it fits.
void AddListedFiles(QList<CdFileRow>& rows, const QString& folderPath, const QStringList& names,
                    const QString& wildcards, const QString& type, const QString& folderCaption)
{
    const QStringList patterns = wildcards.split(u';', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (!FitsWildcards(name, patterns))
            continue;
        const qint64 bytes = QFileInfo(folderPath + name).size();
        CdFileRow row;
        row.name = name;
        row.sizeText = storage::FileSizeText(bytes);
        row.type = type;
        row.folder = folderCaption;
        // Rounded down: 2047 bytes give "1" and a file under 1024 bytes gives "0".
        row.sizeKB = QString::number(bytes / 1024);
        rows.append(row);
    }
}

} // namespace

void AddFile(QList<CdFileRow>& rows, const QString& folderPath, const QString& wildcards, const QString& type,
             const QString& folderCaption)
{
    AddListedFiles(rows, folderPath, platform::VisibleFiles(folderPath), wildcards, type, folderCaption);
}

QList<CdFileRow> ListMediaFiles(const QString& framesPath, const QString& areasPath)
{
    QList<CdFileRow> rows;
    for (const auto& [path, caption] : {std::pair{framesPath, QStringLiteral("Frames")},
                                        std::pair{areasPath, QStringLiteral("Areas")}}) {
        // Each folder is listed once for its three kinds.
        const QStringList names = platform::VisibleFiles(path);
        AddListedFiles(rows, path, names, GraphicFiles, QStringLiteral("Graphic"), caption);
        AddListedFiles(rows, path, names, AudioFiles, QStringLiteral("Audio"), caption);
        AddListedFiles(rows, path, names, storage::VideoFilePatterns(), QStringLiteral("Video"), caption);
    }
    // The width is taken over the rows of both folders, so this has to wait until all are listed.
    // With sizes 7 and 1234 the first becomes "0007", and a text sort then follows the size;
    // unpadded, "7" would sort after "1234".
    qsizetype longest = 0;
    for (const CdFileRow& row : rows)
        longest = std::max(longest, row.sizeKB.size());
    for (CdFileRow& row : rows)
        row.sizeKB = row.sizeKB.rightJustified(longest, u'0');
    return rows;
}

QStringList LocationChoices(int count)
{
    QStringList choices{HardDisk};
    for (int disc = 1; disc <= count; ++disc)
        choices.append(DiscCaption(disc));
    // This is text order, so "CD/DVD #10" comes before "CD/DVD #2" and "Hard Disk" is last. An
    // entry's position is therefore not its disc number.
    std::sort(choices.begin(), choices.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return choices;
}

// A row that no entry names keeps the location it had, so the rows should be freshly listed. When
// two entries with positive disc numbers name the same file, the later one wins.
void ApplyCdIndex(QList<CdFileRow>& rows, const storage::CdIndexFile& index)
{
    for (const storage::CdIndexEntry& entry : index.entries) {
        if (entry.cdNumber <= 0)
            continue;
        for (CdFileRow& row : rows) {
            // The folder kind is compared too, because Frames and Areas may each hold a file of
            // the same name, on different discs.
            if (row.name.compare(entry.fileName, Qt::CaseInsensitive) == 0
                && storage::GetFolderKindFromName(row.folder) == entry.folderKind)
                row.location = DiscCaption(entry.cdNumber);
        }
    }
    // Comes last so that it also catches entries beyond the stored count: disc 5 in an index of 3
    // discs ends on "Hard Disk".
    FallBackAboveDiscCount(rows, index.cdCount);
}

void FallBackAboveDiscCount(QList<CdFileRow>& rows, int count)
{
    for (CdFileRow& row : rows) {
        if (storage::GetCDNumberFromCaption(row.location) > count)
            row.location = HardDisk;
    }
}

DiscCountAnswer CheckDiscCount(const QString& answer, qint16 current)
{
    // This result carries the count 0, not the current one, so look at the kind before using the
    // count.
    if (answer.isEmpty())
        return {};
    const double value = NumericValue(answer);
    // Tested before the cast, since 32767 is the largest qint16 and converting a larger double is
    // undefined. Text without a number reads as 0 and fails here, as does 2.5; "4x" reads as 4 and
    // passes.
    if (value < 1 || value > 32767 || value != std::floor(value))
        return {DiscCountAnswer::Invalid, current};
    const auto count = qint16(value);
    return {count == current ? DiscCountAnswer::Unchanged : DiscCountAnswer::Changed, count};
}

QString EstimateUsedSpace(const QList<CdFileRow>& rows, int count)
{
    QString text;
    // Disc 0 stands for "Hard Disk". Rows on a disc above the count would appear in no line, so
    // FallBackAboveDiscCount has to run first when the count is lowered.
    for (int disc = 0; disc <= count; ++disc) {
        const QString caption = disc == 0 ? HardDisk : DiscCaption(disc);
        double kilobytes = 0;
        for (const CdFileRow& row : rows) {
            if (row.location == caption)
                kilobytes += NumericValue(row.sizeKB);
        }
        // Rounds down to a tenth and takes 1000 KB as a megabyte: 1250 becomes 12.5, then 12, then
        // 1.2. Less than 100 KB shows as 0.
        const double megabytes = std::floor(kilobytes / 100) / 10;
        text += caption + QStringLiteral(" : ") + QString::number(megabytes, 'g', 15) + QStringLiteral("MB\r\n");
    }
    return text;
}

bool AllOnHardDisk(const QList<CdFileRow>& rows)
{
    return std::all_of(rows.begin(), rows.end(), [](const CdFileRow& row) { return row.location == HardDisk; });
}

storage::CdIndexFile CdIndexFromRows(const QList<CdFileRow>& rows, qint16 count)
{
    storage::CdIndexFile index;
    index.cdCount = count;
    for (const CdFileRow& row : rows) {
        // Left out because a listed row starts on "Hard Disk", so absence from the index reads
        // back as that location.
        if (row.location == HardDisk)
            continue;
        index.entries.append({row.name, storage::GetCDNumberFromCaption(row.location),
                              storage::GetFolderKindFromName(row.folder)});
    }
    return index;
}

void LoadCDs(QList<CdFileRow>& rows, qint16& count, platform::MessageRequests& problems)
{
    const QString path = CdIndexFilePath();
    if (!platform::FileExists(path))
        return;
    try {
        // Reading comes before both changes, so an error thrown by it leaves the rows and the
        // count as they were. The rows must already be listed, since entries only change existing
        // ones.
        const storage::CdIndexFile index = storage::ReadCdIndexFile(path);
        count = index.cdCount;
        ApplyCdIndex(rows, index);
    } catch (const platform::Error& error) {
        problems.append(FileStepError(QStringLiteral("Error loading CD/DVD contents."), error.words()));
    }
}

bool SaveCDs(const QList<CdFileRow>& rows, qint16 count, platform::MessageRequests& problems)
{
    try {
        storage::WriteCdIndexFile(platform::ResolveInFolder(storage::ProjectPaths().ConfigPath,
                                                            QStringLiteral("CDContents")),
                                  CdIndexFromRows(rows, count));
        return true;
    } catch (const platform::Error& error) {
        problems.append(FileStepError(QStringLiteral("Error saving CD/DVD contents."), error.words()));
        return false;
    }
}

} // namespace frame_operations

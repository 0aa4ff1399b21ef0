#include "storage/FramePacking.h"

#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/Pointer.h"
#include "storage/FileHelpers.h"
#include "storage/FolderHelpers.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"
#include "storage/GameFolderConfinement.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/LoadErrorWords.h"
#include "storage/LoadFailures.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/RecordItems.h"
#include "storage/TextBoxFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <optional>
#include <cstdio>

namespace storage {
namespace {

using platform::FileError;
using Kind = FramePackingProblem::Kind;

QString& LastBackup()
{
    static QString folder;
    return folder;
}

constexpr std::array<char, 4> HotspotLetters = {'a', 'b', 'c', 'd'};

// A working file's bytes for its record. An item equal to the separator text would end the record
// early and spill the rest of the file into the following records, so such a file is refused.
QByteArray WorkingFileContent(const QString& path)
{
    const QByteArray bytes = platform::ReadWholeFileBytes(path);
    if (bytes.contains("----- SEPARATOR -----")) {
        platform::SequentialReader reader(bytes, path);
        while (!reader.atEnd()) {
            if (reader.readItem().isSeparatorText(RecordSeparatorText()))
                throw FileError(path, QStringLiteral("Packing"),
                                QStringLiteral("The file holds the record separator text as an item."));
        }
    }
    return bytes;
}

// The hotspot count for packing: the working copy of the count in the folder when there is one
// (the frame editor keeps it there), else the frame's count file; 0 when both are missing. A count
// file that can not be read fails the packing instead of counting as 0, which would drop every
// hotspot's records.
std::optional<qint16> WorkingCount(const QString& frame, const QString& folder)
{
    const QString path = platform::ResolveInFolder(folder, frame + QStringLiteral(".lks"));
    if (!platform::FileExists(path))
        return std::nullopt;
    return platform::SequentialReader::fromFile(path).readInteger();
}

// The visible files of a working folder, listed once, found by name as the file lookup finds them:
// the name itself, else the first name that differs only in letter case. Packing looks up four
// names per hotspot, most of them missing; a lookup of its own would list the folder each time.
class WorkingFolderIndex {
public:
    explicit WorkingFolderIndex(const QString& folder) : folder_(folder)
    {
        QStringList names = platform::VisibleFiles(folder);
        // The lookup takes the first match in case-sensitive name order.
        std::sort(names.begin(), names.end());
        for (const QString& name : names) {
            exact_.insert(name);
            if (!byLowerCase_.contains(name.toLower()))
                byLowerCase_.insert(name.toLower(), name);
        }
    }
    // The file's path, or an empty text when the folder holds no such file.
    QString find(const QString& name) const
    {
        if (exact_.contains(name))
            return folder_ + name;
        const auto found = byLowerCase_.constFind(name.toLower());
        return found == byLowerCase_.cend() ? QString() : folder_ + *found;
    }

private:
    QString folder_;
    QSet<QString> exact_;
    QHash<QString, QString> byLowerCase_;
};

qint16 HotspotCountForPacking(const QString& frame, const std::optional<qint16>& working)
{
    if (working)
        return *working;
    const QString path = HotspotCountPath(frame);
    if (!platform::FileExists(path))
        return 0;
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    return reader.readInteger();
}

// Writes every new pack beside its target, then puts them in place together with the removal of
// the packs of kinds that have no records any more; on failure every old pack stays.
// A working count goes back to the Frames folder in the same commit as the packs it counts.
void ReplacePacks(const QString& frame, const std::array<QByteArray, 6>& packs, const std::optional<qint16>& count)
{
    MakeFolder(ProjectPaths().FramesDataPath);
    platform::StagedFiles staged(QStringLiteral("Packing"));
    for (int kind = 0; kind < 6; ++kind) {
        const QString target = FramePackPath(frame, kind);
        if (packs[kind].isEmpty())
            staged.stageRemoval(target);
        else
            staged.stage(target, packs[kind]);
    }
    if (count) {
        platform::SequentialWriter writer;
        writer.writeInteger(*count);
        staged.stage(HotspotCountPath(frame), writer.bytes());
    }
    staged.commit();
}

// The working file that a record unpacks to; empty when its name item names no plain file of the
// working folder.
QString WorkingFileName(int kind, const FramePack::Record& record)
{
    if (kind == ItemDropPack) {
        const QString& name = record.name;
        if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\')
            || name.contains(QChar(0)))
            return QString();
        return name;
    }
    if (record.number < 0)
        return QString();
    if (kind == TextPack)
        return TextBoxFileName(record.number);
    return QString::number(record.number) + QLatin1Char(HotspotLetters[kind - AppearancePack]) + QStringLiteral(".dat");
}

// Moves the files of the working folder into a new folder under TempBackup; false when one of
// them stayed behind.
bool MoveWorkingFilesAside(const QString& folder, const QStringList& files)
{
    if (LeadsOutsideProject(folder))
        return false;
    const QString backup = MakeTempBackupFolder();
    if (backup.isEmpty())
        return false;
    LastBackup() = backup;
    bool allMoved = true;
    for (const QString& file : files) {
        if (!MoveFile(folder + file, LastBackup() + file))
            allMoved = false;
    }
    return allMoved;
}

// The first of the folders that leads out of the project through a link; empty when none does.
QString OutsideProjectFolderOf(const QStringList& folders)
{
    for (const QString& folder : folders)
        if (LeadsOutsideProject(EnsureTrailingBackslash(folder)))
            return folder;
    return QString();
}

FramePackingProblem OutsideProjectFolderProblem(const QString& folder)
{
    return {Kind::Failure, QStringLiteral("The following folder leads outside the project folder through a link, and "
                                          "Varnholt changes files only inside the project folder:\n")
                               + folder + QStringLiteral("\n\nThe frame data was left as it was.")};
}

struct DamagedRecord {
    QString record;
    FileError error;
};

// Reads a record with the reader of its kind; the error when the record can't be read whole.
// The legacy kinds are copied as they stand and read only by the dialogs that convert them.
std::optional<FileError> RecordDamage(int kind, platform::SequentialReader reader)
{
    RecordItems items(reader, RecordSource::Pack);
    try {
        if (kind == TextPack) {
            TextBoxFile text;
            ReadTextBox(items, text);
        } else if (kind == AppearancePack) {
            HotspotAppearance appearance;
            ReadHotspotAppearance(items, appearance);
        } else if (kind == ClickPack || kind == ItemDropPack) {
            HotspotAction action;
            ReadHotspotAction(items, action);
        }
    } catch (const FileError& error) {
        return error;
    }
    return std::nullopt;
}

// The problem of a frame whose packs hold records that can't be read whole: the records are
// opened with what they hold, and each damaged pack is kept as it was (".damaged") before leaving
// the frame packs the working files over it.
FramePackingProblem DamagedRecordsProblem(const QString& frame, const QList<DamagedRecord>& damaged, const QStringList& copies)
{
    QString text = QStringLiteral("Some records of the frame \"") + frame
                   + QStringLiteral("\" could not be read whole. The frame opens with what they hold; when you leave "
                                    "it, its data is saved as the frame editor shows it.");
    if (!copies.isEmpty())
        text += QStringLiteral("\n\nA copy of each damaged file is kept beside it:\n") + copies.join(u'\n');
    constexpr int shown = 5;
    for (int i = 0; i < damaged.size() && i < shown; ++i)
        text += QStringLiteral("\n\n") + EditorLoadErrorText(QStringLiteral("Record ") + EscapedExcerpt(damaged[i].record) + u':',
                                                             damaged[i].error)
                                         .trimmed();
    if (damaged.size() > shown)
        text += QStringLiteral("\n\n(%1 more)").arg(damaged.size() - shown);
    return {Kind::DamagedRecords, text};
}

} // namespace

QString LastWorkingFilesBackup()
{
    return LastBackup();
}

QString MakeTempBackupFolder()
{
    const QString base = ProjectPaths().ProjectPath + QLatin1String(ProjectLayout::TempBackup) + u'/'
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString backup = base;
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = base + QStringLiteral("-%1").arg(n);
    if (LeadsOutsideProject(backup) || !QDir().mkpath(backup))
        return QString();
    return backup + u'/';
}

bool PackFrameData(const QString& frame, const QString& folderText, bool emptyFolder, FramePackingProblems& problems)
{
    if (!platform::FileExists(FrameSettingsPath(frame))) {
        problems.emplace_back(Kind::Failure, QStringLiteral("An error has occurred while compiling the frame data. The "
                                                            "frame named \"")
                                                 + frame + QStringLiteral("\" was not found."));
        return false;
    }
    if (folderText.size() < 2)
        return false;
    const QString folder = EnsureTrailingBackslash(platform::ResolvePath(platform::ToNativeSeparators(folderText)));
    if (const QString outside = OutsideProjectFolderOf({folder, ProjectPaths().FramesDataPath, ProjectPaths().FramesPath}); !outside.isEmpty()) {
        problems.push_back(OutsideProjectFolderProblem(outside));
        return false;
    }
    try {
        const std::optional<qint16> working = WorkingCount(frame, folder);
        const qint16 count = HotspotCountForPacking(frame, working);
        std::array<QByteArray, 6> packs;
        const WorkingFolderIndex files(folder);
        for (int kind = AppearancePack; kind <= LegacySoundPack; ++kind) {
            const QChar letter = QLatin1Char(HotspotLetters[kind - AppearancePack]);
            for (int n = 1; n <= count; ++n) {
                const QString path = files.find(QString::number(n) + letter + QStringLiteral(".dat"));
                if (!path.isEmpty())
                    packs[kind] += PackRecordBytes(QString::number(n), WorkingFileContent(path));
            }
        }
        for (const QString& name : platform::VisibleFiles(folder, QStringLiteral("*.drg")))
            packs[ItemDropPack] += PackRecordBytes(u'"' + name + u'"', WorkingFileContent(folder + name));
        int position = 0;
        for (const QString& name : platform::VisibleFiles(folder, QStringLiteral("*.lbl")))
            packs[TextPack] += PackRecordBytes(QString::number(++position), WorkingFileContent(folder + name));
        ReplacePacks(frame, packs, working);
    } catch (const FileError& error) {
        problems.emplace_back(Kind::Failure,
                              QStringLiteral("An error has occurred while saving frame data.\n\n") + platform::ErrorText(error));
        return false;
    }
    if (emptyFolder && !DeleteAllFilesInFolder(folder)) {
        problems.emplace_back(
            Kind::Warning,
            QStringLiteral("Varnholt was unable to delete the files that are in the following folder:\n") + folder
                + QStringLiteral("\n\nIt is recommended that you make sure that the folder and the files that it "
                                 "contains are not read-only.\n\nClick OK to continue..."));
    }
    return true;
}

bool ExtractFrameData(const QString& frame, FramePackingProblems& problems, UnpackedWorkingFiles* unpacked)
{
    const QString folder = ProjectPaths().ProjectTempPath;
    if (folder.isEmpty() || ProjectPaths().ProjectPath.isEmpty())
        return false; // no project open: there is no working folder to fill
    if (LeadsOutsideProject(folder)) {
        problems.push_back(OutsideProjectFolderProblem(folder));
        return false;
    }
    MakeFolder(folder);
    const QStringList leftovers = platform::VisibleFiles(folder);
    if (!leftovers.isEmpty()) {
        problems.emplace_back(
            Kind::Warning,
            QStringLiteral("Warning! The \"Temp\" folder that is inside the project folder is not empty. This may be "
                           "due to the selected frame being contemporarily edited by another instance of Varnholt, or "
                           "it may be due to a previous instance of Varnholt having crashed. It is STRONGLY "
                           "recommended that you close any other open instances of Varnholt before continuing.\n\n"
                           "Click OK to continue..."));
        if (!MoveWorkingFilesAside(folder, leftovers)) {
            problems.emplace_back(
                Kind::Warning,
                QStringLiteral("Varnholt was unable to delete the temporary files that are in the folder:\n") + folder
                    + QStringLiteral("\n\nThe program may not work properly. It is recommended that you manually "
                                     "remove those temporary files before continuing.\n\nClick OK to continue..."));
        }
    }
    QStringList refused;
    QList<DamagedRecord> damaged;
    QStringList damagedPacks;
    try {
        for (int kind = ItemDropPack; kind <= LegacySoundPack; ++kind) {
            const QString path = FramePackPath(frame, kind);
            if (!platform::FileExists(path))
                continue;
            const FramePack pack = FramePack::read(path);
            for (int i = 0; i < pack.records().size(); ++i) {
                const QString name = WorkingFileName(kind, pack.records()[i]);
                if (name.isEmpty()) {
                    refused.append(pack.records()[i].name);
                    continue;
                }
                if (std::optional<FileError> damage = RecordDamage(kind, pack.readerAt(i))) {
                    damaged.append({pack.records()[i].name, *damage});
                    if (!damagedPacks.contains(path))
                        damagedPacks.append(path);
                }
                platform::SequentialWriter writer;
                for (const platform::SequentialItem& item : pack.contentItems(i))
                    writer.writeItem(item);
                // The folder was emptied: each file is written once, unsynced, as the copies of
                // packs that stay as they are need not reach the disk before they are edited (the
                // edits are saved durably). A name that two records share is replaced, the last
                // record winning.
                if (!platform::WriteNewFileUnsynced(folder + name, writer.bytes()))
                    writer.save(folder + name);
                if (unpacked)
                    unpacked->insert(name, writer.bytes());
            }
        }
        if (!refused.isEmpty())
            throw FileError(folder, QStringLiteral("Unpacking"),
                            QStringLiteral("Records whose names are not file names of the folder were left in the "
                                           "packs: \"%1\".").arg(refused.join(QStringLiteral("\", \""))));
        // The count of the open frame is a working file too (see WorkingHotspotCountPath).
        const QString count = HotspotCountPath(frame);
        if (platform::FileExists(count))
            if (!platform::WriteNewFileUnsynced(folder + frame + QStringLiteral(".lks"), platform::ReadWholeFileBytes(count)))
                platform::WriteFileAtomically(folder + frame + QStringLiteral(".lks"), platform::ReadWholeFileBytes(count));
    } catch (const FileError& error) {
        problems.emplace_back(
            Kind::Failure,
            QStringLiteral("An error has occurred while extracting frame data. Make sure that the following temporary "
                           "folder and the files that it contains are not read-only:\n")
                + folder + QStringLiteral("\n\n") + platform::ErrorText(error));
        return false;
    }
    if (!damaged.isEmpty()) {
        QStringList copies;
        for (const QString& pack : damagedPacks) {
            const QString copy = KeepDamagedCopy(pack);
            if (!copy.isEmpty())
                copies.append(copy);
        }
        problems.push_back(DamagedRecordsProblem(frame, damaged, copies));
    }
    return true;
}

bool PackAllFrames(bool removeSubfolders, FramePackingProblems& problems)
{
    const ProjectPathState& paths = ProjectPaths();
    MakeFolder(paths.FramesDataPath);
    if (!platform::FolderExists(paths.AreasPath))
        return true;
    const QString areas = EnsureTrailingBackslash(platform::ResolvePath(paths.AreasPath));
    {
        platform::PointerOverride busy{QCursor(Qt::WaitCursor)};
        QStringList folders = QDir(areas).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
            const QString subfolder = areas + *it + u'/';
            if (platform::FileExists(FrameSettingsPath(*it)))
                PackFrameData(*it, subfolder, removeSubfolders, problems);
            else
                DeleteAllFilesInFolder(subfolder);
            if (removeSubfolders)
                RemoveFolder(subfolder);
        }
    }
    if (removeSubfolders && !QDir(areas).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) {
        problems.emplace_back(
            Kind::FoldersRemained,
            QStringLiteral("Varnholt was unable to delete the sub-folders of the \"Areas\" folder that is inside the "
                           "project folder. The location of the \"Areas\" folder is:\n")
                + areas
                + QStringLiteral("\n\nMake sure that those folders and the files they contain are not read-only. You "
                                 "will get a warning message every time you open the project until the sob-folders of "
                                 "the \"Areas\" folder are deleted.\n\nClick 'OK' to continue."));
    }
    return true;
}

} // namespace storage

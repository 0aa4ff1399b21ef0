/*
 * Finds media files that a game keeps on discs, and has the player insert the right disc when one
 * is missing. InstallMultiCdPlay hooks two entry points into the engine: LoadCDIndex fills the
 * shared MultiCd() entries from the index file, and LocateMediaOnCD later turns a media path into
 * a path on the disc. The lookup tries the remembered disc folder first and consults the entries
 * only when the file is not there, so the index has to be loaded before the dialog can name a
 * disc. The dialog and the drive list come through MultiCdPlaySeams().
 */
#include "storage/MultiCdPlay.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "storage/EngineStatus.h"
#include "storage/GameErrorBox.h"
#include "storage/GameInitialisation.h"
#include "storage/InterfaceTexts.h"
#include "storage/MediaNames.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "storage/SafeNames.h"

#include <QDir>
#include <QStorageInfo>
#include <algorithm>

namespace storage {
namespace {

// Ends with a separator because disc folders and targets are joined by plain concatenation.
const QString DefaultDiscFolder = QStringLiteral("/media/cdrom/");

QString CdIndexPath()
{
    return platform::ResolveInFolder(ProjectPaths().ConfigPath, QStringLiteral("CDContents"));
}

// The order of the tests decides. An iso9660 volume under /media/ is a CdRom, not Removable, and
// /dev/sdb1 mounted at /media/stick is Removable, because the mount folder is tested before the
// device.
DriveType TypeOf(const QStorageInfo& volume)
{
    const QString type = QString::fromLatin1(volume.fileSystemType()).toLower();
    const QString device = QString::fromLatin1(volume.device());
    const QString root = volume.rootPath();
    if (type == u"iso9660" || type == u"udf" || device.startsWith(u"/dev/sr") || device.startsWith(u"/dev/cdrom"))
        return DriveType::CdRom;
    static const QStringList remote = {"nfs", "nfs4", "cifs", "smbfs", "smb3", "sshfs", "fuse.sshfs", "9p", "afs"};
    if (remote.contains(type))
        return DriveType::Remote;
    if (type == u"tmpfs" || type == u"ramfs")
        return DriveType::RamDisk;
    if (root.startsWith(u"/media/") || root.startsWith(u"/run/media/"))
        return DriveType::Removable;
    if (device.startsWith(u"/dev/"))
        return DriveType::Fixed;
    return DriveType::Other;
}

QList<DriveInfo> SystemDrives()
{
    QList<DriveInfo> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid())
            continue;
        drives.append({FolderPathWithSeparator(volume.rootPath()), TypeOf(volume)});
    }
    // Sorted by mount folder, so that FindCDDrive's choice among several optical discs does not
    // depend on the order of mounting.
    std::sort(drives.begin(), drives.end(), [](const DriveInfo& a, const DriveInfo& b) { return a.root < b.root; });
    return drives;
}

// The disc path of a file in the Frames (1) or Areas (2) folder, in its compiled name; empty when
// the title or the name cannot be part of a path.
QString DiscTarget(qint16 kind, const QString& name)
{
    // With the title "Quest", kind 1 and the name "a.bmp", the compiled form of
    // "Data/Quest/Frames/a.bmp" is returned, relative to the disc folder.
    const QString& title = ProjectSettings().SoftwareTitle;
    if (!IsPlainName(title) || !IsPlainName(name) || (kind != 1 && kind != 2))
        return QString();
    const QString folder = kind == 1 ? QStringLiteral("Frames/") : QStringLiteral("Areas/");
    return GetCompiledFileName(QStringLiteral("Data/") + title + u'/' + folder + name, false, false);
}

bool ExistsOnDisc(const QString& disc, const QString& target)
{
    // An empty target is DiscTarget's refusal; without this test the disc folder itself would be
    // looked up.
    return !target.isEmpty() && platform::FileExists(disc + target);
}

// A failed write is swallowed, since the caller goes on with the folder it holds.
void SaveDiscFolder(const QString& folder)
{
    try {
        WriteProjectSetting(ProjectSectionKey::DriveLetter, folder);
    } catch (const platform::FileError&) {
        // The disc is found again on the next lookup.
    }
}

} // namespace

MultiCdState& MultiCd()
{
    static MultiCdState state;
    return state;
}

MultiCdSeams& MultiCdPlaySeams()
{
    static MultiCdSeams seams;
    return seams;
}

QList<DriveInfo> ListDrives()
{
    return MultiCdPlaySeams().listDrives ? MultiCdPlaySeams().listDrives() : SystemDrives();
}

QString DriveTypeLabel(DriveType type)
{
    switch (type) {
    case DriveType::Removable: return QStringLiteral("(Floppy Drive)");
    case DriveType::Fixed: return QStringLiteral("(Hard Drive)");
    case DriveType::Remote: return QStringLiteral("(Network Drive)");
    case DriveType::CdRom: return QStringLiteral("(CD-Rom Drive)");
    case DriveType::RamDisk: return QStringLiteral("(RAM Disk)");
    case DriveType::Other: break;
    }
    return QString();
}

CdIndexFile ReadCdIndexFile(const QString& path)
{
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    CdIndexFile index;
    // Skips the heading, the dashes and the version text; the two items skipped after the count
    // are the empty strings. WriteCdIndexFile must keep the same order.
    reader.skipItems(3);
    index.cdCount = reader.readInteger();
    reader.skipItems(2);
    // Entries have no count of their own: they are read three items at a time until the file ends.
    while (!reader.atEnd()) {
        CdIndexEntry entry;
        entry.fileName = reader.readString();
        entry.cdNumber = reader.readInteger();
        entry.folderKind = reader.readInteger();
        index.entries.append(entry);
    }
    return index;
}

void WriteCdIndexFile(const QString& path, const CdIndexFile& index)
{
    platform::SequentialWriter writer;
    writer.writeString(QStringLiteral("CONTENTS OF EACH CD"))
        .writeString(QStringLiteral("-------------------"))
        .writeString(EditorVersionText())
        .writeInteger(index.cdCount)
        .writeString(QString())
        .writeString(QString());
    for (const CdIndexEntry& entry : index.entries)
        writer.writeString(entry.fileName).writeInteger(entry.cdNumber).writeInteger(entry.folderKind);
    writer.save(path);
}

bool IsMultiCdMode()
{
    const ProjectPathState& paths = ProjectPaths();
    // With no project open there is no folder to look in, so the mode is off.
    if (paths.ProjectPath.isEmpty() || paths.ConfigPath.isEmpty())
        return false;
    return platform::FileExists(platform::ResolveInFolder(paths.ProjectPath, QStringLiteral("RunFromCD.dat")))
        && platform::FileExists(CdIndexPath()) && !IsRunningFromEditor();
}

void LoadCDIndex(platform::MessageRequests& problems)
{
    MultiCdState& state = MultiCd();
    // Cleared before the mode is tested, so that entries of an earlier game do not stay when this
    // one does not play from discs.
    state.entries.clear();
    if (!IsMultiCdMode() || IsRunningFromEditor())
        return;
    try {
        const CdIndexFile index = ReadCdIndexFile(CdIndexPath());
        QList<CdIndexEntry> accepted;
        for (const CdIndexEntry& entry : index.entries) {
            // With a count of 2, discs 1 and 2 pass while 0 and 3 are dropped. A kind above 2
            // passes here, but DiscTarget refuses it later.
            if (!IsPlainName(entry.fileName) || entry.cdNumber <= 0 || entry.cdNumber > index.cdCount
                || entry.folderKind == 0)
                continue;
            accepted.append(entry);
        }
        state.entries = accepted;
    } catch (const platform::FileError&) {
        state.entries.clear();
        problems.append(GameErrorBox(QStringLiteral(" Error loading CD index.")));
    }
}

QString RememberedDiscFolder()
{
    const QString folder = ReadProjectSetting(ProjectSectionKey::DriveLetter);
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return QString();
    return FolderPathWithSeparator(folder);
}

bool DiscFolderUsable(const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    const QDir dir(folder);
    // Hidden and system entries count as content, while "." and ".." do not, so an empty mount
    // folder is refused.
    return dir.exists() && dir.isReadable()
        && !dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

QString FindCDDrive()
{
    QString last;
    // Runs through the whole list without stopping, so the last optical drive wins: of /media/a
    // and /media/b, /media/b.
    for (const DriveInfo& drive : ListDrives()) {
        if (drive.type == DriveType::CdRom)
            last = drive.root;
    }
    return last.isEmpty() ? DefaultDiscFolder : last;
}

QString GetFolderPathByKind(qint16 kind)
{
    if (kind == 1)
        return ProjectPaths().FramesPath;
    if (kind == 2)
        return ProjectPaths().AreasPath;
    return QString();
}

qint16 GetCDNumberFromCaption(const QString& caption)
{
    if (caption == u"Hard Disk")
        return 0;
    // Drops the first eight characters and reads the rest as a number; text that is no number, or
    // is outside the qint16 range, gives 0, as the hard disk does.
    return qint16(caption.mid(8).trimmed().toShort());
}

qint16 GetFolderKindFromName(const QString& name)
{
    if (name == u"Frames")
        return 1;
    if (name == u"Areas")
        return 2;
    // 0 marks an unknown folder; LoadCDIndex drops entries of that kind.
    return 0;
}

QString LocateMediaOnCD(const QString& path)
{
    if (!IsMultiCdMode())
        return path;
    QString disc = RememberedDiscFolder();
    // The folder found is saved at once, even when it is only the default, so the next lookup
    // starts from it.
    if (disc.isEmpty()) {
        disc = FindCDDrive();
        SaveDiscFolder(disc);
    }
    const QString name = GetFileNameOnly(path);
    // Tries the current disc by file name alone, before the index. Frames comes first, so a name
    // present in both folders gives the Frames file.
    for (qint16 kind : {qint16(1), qint16(2)}) {
        const QString target = DiscTarget(kind, name);
        if (ExistsOnDisc(disc, target))
            return platform::ResolvePath(disc + target);
    }
    const MultiCdState& state = MultiCd();
    if (state.entries.isEmpty())
        return path;
    const QString wanted = platform::ToNativeSeparators(path);
    // The index is matched on the full local path, with separators unified and case ignored, so
    // equal names in Frames and Areas stay apart.
    const auto entry = std::find_if(state.entries.begin(), state.entries.end(), [&](const CdIndexEntry& e) {
        return platform::ToNativeSeparators(GetFolderPathByKind(e.folderKind) + e.fileName)
                   .compare(wanted, Qt::CaseInsensitive) == 0;
    });
    // A file the index does not list belongs to no disc, so its local compiled name is returned.
    if (entry == state.entries.end())
        return GetCompiledFileName(path, false, false);
    const QString target = DiscTarget(entry->folderKind, entry->fileName);
    if (target.isEmpty())
        return path;

    MultiCdHost* host = MultiCdPlaySeams().host;
    // Each round shows the dialog once and ends with the file found, the game stopping or the
    // wrong-disc box, after which the dialog returns.
    while (!ExistsOnDisc(disc, target) && !EngineStatus().GameStopping) {
        // With no host nobody can change the disc, so asking again would loop forever.
        if (!host)
            break;
        // The timers are remembered before the game's activity is stopped, and restored only once
        // the file is found.
        host->RememberTimers();
        StopGameActivity();
        host->ShowInsertCdDialog(disc, InterfaceText(47) + QString::number(entry->cdNumber) + u' ' + InterfaceText(48));
        // Tested before the setting is read, since a cancelled dialog has chosen no disc.
        if (EngineStatus().GameStopping) {
            StopGameAndShowMenus();
            break;
        }
        // The dialog answers through the setting; when that is unset, the previous folder is tried
        // again.
        const QString chosen = RememberedDiscFolder();
        if (!chosen.isEmpty())
            disc = chosen;
        if (ExistsOnDisc(disc, target)) {
            host->RestoreTimersAndStartTimedEvents();
            break;
        }
        host->ShowWrongDiscBox({ProjectSettings().SoftwareTitle,
                                InterfaceText(45) + QStringLiteral("\n\n") + disc + target + QStringLiteral("\n\n")
                                    + InterfaceText(46),
                                platform::MessageIcon::Warning, platform::MessageButtons::Ok});
    }
    // Also reached after a cancel or without a host, so the file may not exist at the returned
    // path.
    return platform::ResolvePath(disc + target);
}

void InstallMultiCdPlay()
{
    // Static, because only its address is handed over and it must outlive this call.
    static MultiCdIndexService service;
    SetCdIndexService(&service);
    MediaLookup().locateFileOnCD = [](const QString& path) { return LocateMediaOnCD(path); };
}

} // namespace storage

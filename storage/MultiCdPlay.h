#pragma once
// Play from several discs. The media files that the author placed on a disc are read from that
// disc: Config/CDContents lists each with its disc number and folder kind (1 Frames, 2 Areas), and
// the installed game's folder holds the marker "RunFromCD.dat". Each disc holds the files under
// "Data/<title>/Frames/" and "Data/<title>/Areas/" in their compiled names.
//
// Here a disc is a mounted folder: the per-project setting "DriveLetter" holds the folder where
// the disc was last found (an absolute path; any other value counts as unset), and the insert-CD
// dialog offers the mounted volumes.
#include "storage/EngineSeams.h"

#include <QList>
#include <QString>
#include <functional>

namespace storage {

// The index in memory; positions from 0. Emptied at each load.
struct CdIndexEntry {
    QString fileName;
    qint16 cdNumber = 0;
    qint16 folderKind = 0;
    friend bool operator==(const CdIndexEntry&, const CdIndexEntry&) = default;
};
struct MultiCdState {
    QList<CdIndexEntry> entries;
    qint16 CDIndexCount() const { return qint16(entries.size()); }
};
MultiCdState& MultiCd();

// Config/CDContents: "CONTENTS OF EACH CD", 19 dashes, the version text, the number of discs, "",
// "", then per file its name, disc number and folder kind.
struct CdIndexFile {
    qint16 cdCount = 0;
    QList<CdIndexEntry> entries; // as stored, unfiltered
};
CdIndexFile ReadCdIndexFile(const QString& path); // throws platform::FileError
void WriteCdIndexFile(const QString& path, const CdIndexFile& index); // through a temporary file

// A mounted volume as the insert-CD dialog lists it.
enum class DriveType { Removable, Fixed, Remote, CdRom, RamDisk, Other };
struct DriveInfo {
    QString root; // the mount folder, with a trailing '/'
    DriveType type = DriveType::Other;
};
// The label the dialog shows after the folder: "(CD-Rom Drive)" and the others; empty for Other.
QString DriveTypeLabel(DriveType type);

// The insert-CD dialog and the game's timers, which the game window provides.
class MultiCdHost {
public:
    virtual ~MultiCdHost() = default;
    // Shows the insert-CD dialog modally; it answers through the "DriveLetter" setting and, when
    // the player cancels, through GameStopping.
    virtual void ShowInsertCdDialog(const QString& comboText, const QString& message) = 0;
    // Shows the box that says the chosen disc lacks the file; the dialog is asked for again after it.
    virtual void ShowWrongDiscBox(const platform::MessageRequest& box) = 0;
    // The frame timer and message-box timer: remember their state, later restore it and restart
    // the timed events.
    virtual void RememberTimers() = 0;
    virtual void RestoreTimersAndStartTimedEvents() = 0;
};

struct MultiCdSeams {
    // The mounted volumes; the system's unless a test installs a list.
    std::function<QList<DriveInfo>()> listDrives;
    MultiCdHost* host = nullptr;
};
MultiCdSeams& MultiCdPlaySeams();

QList<DriveInfo> ListDrives();

// RunFromCD.dat in the game folder, Config/CDContents present, and not a test run from the editor.
bool IsMultiCdMode();

// Reads the index (when multi-CD mode is on). Entries with an empty or unsafe name, a disc number
// outside 1..number of discs, or folder kind 0 are skipped. A failure adds the game's error box
// (" Error loading CD index.", given even while stopping) to problems and leaves the index empty.
void LoadCDIndex(platform::MessageRequests& problems);

// What LocateFileOnCD does once installed: the path at which the game should open a media file
// that is in no local folder (see the file's comment). Asks for the disc while it is missing;
// returns the path on the disc. A disc that lacks the file is reported through the host's
// ShowWrongDiscBox before the dialog is shown again.
QString LocateMediaOnCD(const QString& path);

// The mount folder of the last optical disc, or "/media/cdrom/" when none is mounted.
QString FindCDDrive();
QString GetFolderPathByKind(qint16 kind);
qint16 GetCDNumberFromCaption(const QString& caption);
qint16 GetFolderKindFromName(const QString& name);

// The remembered disc folder; empty when unset or not an absolute path.
QString RememberedDiscFolder();

// True when the folder can be listed and holds at least one entry: the insert-CD dialog's test
// of the chosen disc.
bool DiscFolderUsable(const QString& folder);

// The CD-index service of InitializeProject.
class MultiCdIndexService : public CdIndexService {
public:
    void LoadCDIndex(platform::MessageRequests& problems) override { storage::LoadCDIndex(problems); }
};

// Installs LoadCDIndex for InitializeProject and LocateFileOnCD for ResolveMediaFilePath.
void InstallMultiCdPlay();

} // namespace storage

#pragma once
// The open frame as the frame editor edits it: the one owner of its working folder (the project's
// Temp while the frame is open). It names the working files, reads and writes the hotspot and text
// records there, converts the editor's pixels to the units the files store, and renumbers the
// hotspots' files. It opens no window: what goes wrong comes back as an error or a problem for the
// window to show.
//
// The hotspot and text records are read from the files once (when the frame is opened) and then
// served from memory; each change is written through to the file and kept. A record is kept with
// the stamp of its file (platform/FileStamp.h): a file that another writer changed since is read
// again, so a damaged file gives its error as before. The hotspot properties dialog, which writes
// the hotspot's files itself, also tells the document (ForgetHotspot); renumbering and removing
// drop the hotspots' records.
//
// A hotspot n owns "<n>a.dat" to "<n>d.dat" and every "<n>_<item>.drg" and "<n>_<item>.chn"; a
// text owns "TextNN.lbl". Working files hold pixels × 15 (twips × 15 / TwipsPerPixel).
#include "platform/FileStamp.h"
#include "storage/FramePacking.h"
#include "storage/HotspotAppearance.h"
#include "storage/TextBoxFile.h"

#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace frame_editor {

// What a command on the hotspots' files did: whether the files changed, and what went wrong
// (empty when nothing did). The window shows problem in a box titled "Error", a warning unless
// critical.
struct HotspotFilesChange {
    bool changed = false;
    QString problem;
    bool critical = false;
};

// The stacking commands of the hotspot menu.
enum class Restack { Forward, Backward, ToFront, ToBack };

class FrameDocument {
public:
    static constexpr int StoredUnitsPerPixel = 15;
    // Pixels of the surface as the files store them, and back.
    static double StoredOf(int pixels);
    static int PixelsOf(double stored);

    FrameDocument() = default;
    // folder ends with '/'.
    FrameDocument(QString folder, QString frame);
    // The working folder of the current project and the current frame as they are now.
    static FrameDocument OfCurrentFrame();

    const QString& Folder() const { return folder_; }
    const QString& Frame() const { return frame_; }

    // ---- names ----
    // "<n>a.dat" (and b, c, d); "<n>_<item>.drg", or ".chn" for the older channels file.
    static QString HotspotFileName(const QString& number, char letter);
    static QString HotspotFileName(int number, char letter);
    static QString ItemDropFileName(const QString& number, const QString& item, bool channels = false);
    // The hotspot's file in the folder (an existing file of another letter case when there is one).
    QString HotspotFile(int number, char letter) const;
    // The names of the texts' files in the folder, in order; the path of a new text's file.
    QStringList TextNames() const;
    QString NewTextFile() const;

    // ---- hotspots ----
    // The number of hotspots the working copy holds (also stored in the current frame's state).
    int ReadHotspotCount() const;
    void SaveHotspotCount(int count) const;
    // Hotspot n's appearance; the files that unpacked holds are taken from it, and with unpacked
    // the record is always read again (the frame is being opened). Throws platform::FileError
    // naming the file when "<n>a.dat" is missing or damaged (nothing is kept then).
    storage::HotspotAppearance ReadHotspot(int number, const storage::UnpackedWorkingFiles* unpacked = nullptr) const;
    // Rewrites items 1 to 4 of "<n>a.dat" from a rectangle of pixels (and the stretch flag, when
    // given). Throws platform::FileError; the file is left whole then.
    void SaveHotspotRect(int number, const QRect& pixels, std::optional<bool> stretch = std::nullopt) const;
    // Copies hotspot source's files (its item drops too) to the number after the count, moves the
    // copy to sourcePixels shifted 20 pixels right and down, and raises the count. Returns the new
    // number; throws (nothing is overwritten) when a file is in the way or can't be written.
    int DuplicateHotspot(int source, const QRect& sourcePixels) const;
    // Remove hotspot n (the top hotspot takes its number) and the stacking commands.
    HotspotFilesChange RemoveHotspot(int number) const;
    HotspotFilesChange SwapHotspots(int a, int b) const;
    HotspotFilesChange RestackHotspot(Restack command, int number) const;

    // Drops the records kept for hotspot n, or for every hotspot and text: the next read takes the
    // files as they are.
    void ForgetHotspot(int number) const;
    void ForgetRecords() const;
    // How many hotspot and text records were read from files so far (not served from memory).
    int RecordsRead() const { return recordsRead_; }

    // ---- texts ----
    // Throws platform::FileError naming the file when it is missing or damaged (nothing is kept
    // then). With unpacked the record is always read again.
    storage::TextBoxFile ReadText(const QString& path, const storage::UnpackedWorkingFiles* unpacked = nullptr) const;
    // Writes a text's file whole (making the folder first). Throws platform::FileError.
    void SaveText(const QString& path, const storage::TextBoxFile& text) const;
    // False when the file stays.
    bool RemoveText(const QString& path) const;

private:
    storage::HotspotAppearance ReadHotspotFiles(int number, const storage::UnpackedWorkingFiles* unpacked) const;
    HotspotFilesChange Renumber(const QMap<int, int>& moves, int a, int b) const;

    QString folder_;
    QString frame_;
    // The records read or written so far, with the stamps of their files as they were then:
    // hotspots by number ("<n>a.dat", and "<n>c.dat" that an older file takes its speed from),
    // texts by the path they were read as.
    struct KeptHotspot {
        storage::HotspotAppearance look;
        std::optional<platform::FileStamp> appearance;
        std::optional<platform::FileStamp> older;
    };
    struct KeptText {
        storage::TextBoxFile text;
        std::optional<platform::FileStamp> stamp;
    };
    mutable QMap<int, KeptHotspot> hotspots_;
    mutable QMap<QString, KeptText> texts_;
    mutable int recordsRead_ = 0;
};

} // namespace frame_editor

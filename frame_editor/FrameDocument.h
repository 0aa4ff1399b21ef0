#pragma once
// The open frame as the frame editor edits it: its name, its hotspots (their numbers, their
// rectangles in pixels and in the units the files store, their count) and its texts, and the one
// writer of its working folder (the project's Temp while the frame is open). It names the working
// files, reads and writes the hotspot, item-drop and text records there, and renumbers the
// hotspots' files. It opens no window: what goes wrong comes back as an error or a problem for the
// window to show.
//
// The count is read from the working copy as the frame opens (ReadHotspotCount) and kept; every
// command that changes it writes it through. The hotspot and text records are read from the files
// once and then served from memory; each change is written through to the file and kept. A record
// is kept with the stamp of its file (platform/FileStamp.h): a file that another writer changed
// since is read again, so a damaged file gives its error as before. Renumbering and removing drop
// the hotspots' records.
//
// A hotspot's files are saved as one step (AddHotspot, SaveHotspot, SaveItemDrop, RemoveItemDrop):
// after any failure they are all as before, after success all new. Adding a hotspot saves its
// files and the raised count in one step; saving a hotspot never changes the count.
//
// A hotspot n owns "<n>a.dat" to "<n>d.dat" and every "<n>_<item>.drg" and "<n>_<item>.chn"; a
// text owns "TextNN.lbl". Working files hold pixels × 15 (twips × 15 / TwipsPerPixel).
#include "platform/FileStamp.h"
#include "platform/MessageBox.h"
#include "storage/FramePacking.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/TextBoxFile.h"

#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace frame_editor {

// What a command on the hotspots' files did: whether the files changed, and what went wrong
// (empty when nothing did). The window shows the boxes of the count file met on the way, then
// problem in a box titled "Error", a warning unless critical.
struct HotspotFilesChange {
    bool changed = false;
    QString problem;
    bool critical = false;
    platform::MessageRequests boxes;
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
    // folder ends with '/'. Nothing is read yet: the count is 0 until ReadHotspotCount.
    FrameDocument(QString folder, QString frame);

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
    // Reads the number of hotspots from the working copy of the count and keeps it; the count
    // file's box, when it can't be read, is added to problems.
    int ReadHotspotCount(platform::MessageRequests& problems) const;
    // The number of hotspots as last read or written.
    int HotspotCount() const { return count_; }
    // Writes the count's working copy and keeps the count; the count file's box, when it can't
    // be written, is added to problems.
    void SaveHotspotCount(int count, platform::MessageRequests& problems) const;
    // Hotspot n's appearance; the files that unpacked holds are taken from it, and with unpacked
    // the record is always read again (the frame is being opened). Throws platform::FileError
    // naming the file when "<n>a.dat" is missing or damaged (nothing is kept then).
    storage::HotspotAppearance ReadHotspot(int number, const storage::UnpackedWorkingFiles* unpacked = nullptr) const;
    // Hotspot n's rectangle as its appearance stores it, and in pixels (a read of the hotspot:
    // throws as ReadHotspot).
    QRectF HotspotStoredRect(int number) const;
    QRect HotspotPixels(int number) const;
    // Rewrites items 1 to 4 of "<n>a.dat" from a rectangle of pixels (and the stretch flag, when
    // given). Throws platform::FileError; the file is left whole then.
    void SaveHotspotRect(int number, const QRect& pixels, std::optional<bool> stretch = std::nullopt) const;
    // Copies hotspot source's files (its item drops too) to the number after the count, moves the
    // copy to sourcePixels shifted 20 pixels right and down, and raises the count. Returns the new
    // number; throws (nothing is overwritten) when a file is in the way or can't be written. The
    // count file's boxes are added to problems.
    int DuplicateHotspot(int source, const QRect& sourcePixels, platform::MessageRequests& problems) const;
    // Adds the hotspot just drawn, number n, the one after the count read or written: its files
    // are saved as SaveHotspot saves them and the count's working copy is raised to n, in one
    // step. Throws platform::Error, writing nothing, when the count is not known or n is not the
    // number after it; platform::FileError naming the file that failed, when every one of the
    // files (the count's too) is as it was, and so is the count.
    void AddHotspot(int number, const storage::HotspotAppearance& look, const storage::HotspotAction& action) const;
    // Saves hotspot n's appearance and click actions as one step: "<n>a.dat" and "<n>b.dat" are
    // replaced (or made) and the older "<n>c.dat" and "<n>d.dat", when they are files, removed,
    // all together. The count stays: once it is known, a number outside 1 to the count is refused
    // with platform::Error and nothing is written (a hotspot is added with AddHotspot); before
    // the count is read, any number is saved. Throws platform::FileError naming the file that
    // failed; every one of the files is then as it was.
    void SaveHotspot(int number, const storage::HotspotAppearance& look, const storage::HotspotAction& action) const;
    // Saves what dropping item on hotspot n does: "<n>_<item>.drg" is replaced (or made) and the
    // older "<n>_<item>.chn", when it is a file, removed, together. Throws platform::FileError when
    // a file fails (both are then as they were) or item can't name a file in the folder.
    void SaveItemDrop(int number, const QString& item, const storage::HotspotAction& action) const;
    // Removes the item drop named as the events list shows it ("<n>_<item>"): its ".drg" and, when
    // it is a file, its ".chn" go together. Throws platform::FileError when one can't be removed
    // (both then stay) or the name can't name a file in the folder.
    void RemoveItemDrop(const QString& entry) const;

    // Remove hotspot n (the top hotspot takes its number) and the stacking commands.
    HotspotFilesChange RemoveHotspot(int number) const;
    HotspotFilesChange SwapHotspots(int a, int b) const;
    HotspotFilesChange RestackHotspot(Restack command, int number) const;

    // Drops the records kept for hotspot n, or for every hotspot and text: the next read takes the
    // files as they are (a file another writer changed is read again in any case).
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
    // The path of the working file name, made with part that comes from outside (an item's name);
    // throws platform::FileError (step) when it can't name a file in the folder.
    QString ConfinedFile(const QString& part, const QString& name, const QString& step) const;
    HotspotFilesChange Renumber(const QMap<int, int>& moves, int a, int b) const;
    // Writes hotspot n's files as one step, with the count raised to n when adding.
    void WriteHotspot(int number, const storage::HotspotAppearance& look, const storage::HotspotAction& action,
                      bool adding) const;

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
    mutable int count_ = 0;
    // Whether count_ was read or written: before that, no hotspot can be added and any saved.
    mutable bool countKnown_ = false;
};

} // namespace frame_editor

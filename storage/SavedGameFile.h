#pragma once
// The saved-game file ".sav": a sequential text file of positional items, one a line.
//
//   frame to resume at                          text
//   N integer variables                         Long, then N pairs: name (text), value (Integer)
//   R removed hotspots                          Long, then R pairs: frame (text), hotspot (Integer)
//   I inventory items                           Integer, then I item names (text), position 1 first
//   H visited frames        (may be missing)    Integer, then H frame names (text), oldest first
//   information             (may be missing)    seven texts: three placeholders "", the project
//                                               name, the game's title, "mm/dd/yyyy", "Version 4.7.1"
//   V variant variables     (may be missing)    Long, then V pairs: name (text), value (any item)
//
// A file may end before each block marked "may be missing"; the blocks after it are then absent.
// The reader takes the whole file before anything is applied, and checks every name that a load
// turns into a path (the frames and the inventory items) before returning.
#include "platform/SequentialFile.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

namespace storage {

struct SavedIntegerVariable {
    QString name;
    qint16 value = 0;
    friend bool operator==(const SavedIntegerVariable&, const SavedIntegerVariable&) = default;
};

struct SavedRemovedHotspot {
    QString frame;
    qint16 hotspot = 0;
    friend bool operator==(const SavedRemovedHotspot&, const SavedRemovedHotspot&) = default;
};

struct SavedVariantVariable {
    QString name;
    platform::SequentialItem value; // in the file's notation (SavedVariantValue.h)
};

// The seven information items; a load reads and ignores them.
struct SavedGameInformation {
    QStringList placeholders{QString(), QString(), QString()};
    QString projectName;
    QString softwareTitle;
    QString savedOn;  // "mm/dd/yyyy"
    QString version;  // "Version 4.7.1"
};

struct SavedGame {
    QString frame;
    QList<SavedIntegerVariable> variables;
    QList<SavedRemovedHotspot> removedHotspots;
    QStringList inventory;
    std::optional<QStringList> visitedFrames;
    std::optional<SavedGameInformation> information;
    std::optional<QList<SavedVariantVariable>> variants;
};

// Parses a whole file. Throws platform::FileError naming the file and the item for a short or
// garbled file, a negative count, a value that does not fit, or a frame or item name that is not
// one plain name.
SavedGame ParseSavedGame(const QByteArray& bytes, const QString& fileName);
// Reads the file whole, then parses it.
SavedGame ReadSavedGame(const QString& path);

// The file's bytes, in Windows-1252 with CR LF line ends. Absent blocks are left out, so a file
// that was read writes back as it was.
QByteArray SavedGameBytes(const SavedGame& game);
// Writes through a temporary file beside the target; throws platform::FileError.
void WriteSavedGame(const QString& path, const SavedGame& game);

} // namespace storage

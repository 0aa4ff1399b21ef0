#pragma once
// Where a game's saved games live and what a save holds: the saved-game folder, the list of
// saved games, the checks of a name, the capture of the running game's state into a SavedGame
// and its application after a reset, and the resume list Config/Resume.
//
// The folder is the user's documents folder (the registry's Shell Folders value "Personal"),
// "Savegames/" and the game's title; the game's own folder when that value is empty. Listing,
// loading and removing also use the game's folder when the title's folder is missing; saving
// creates the missing levels instead.
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "storage/SavedGameFile.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace storage {

// Module state of the saved games.
struct SavedGameState {
    // True when the load dialog closed without loading a game.
    bool LoadGameCancelled = false;
};
SavedGameState& SavedGames();

// The documents folder comes from the registry unless a test installs another source.
struct SavedGameSeams {
    std::function<QString()> documentsFolder;
};
SavedGameSeams& SavedGameFolderSeams();

// The saved-game folder with a trailing '/'. With create, the documents folder, "Savegames" and
// the title's folder are made when missing (failures ignored); without, the game's folder stands
// in when the title's folder does not exist. A title that is not one plain name cannot name a
// folder: the game's folder is used.
QString SavedGamesFolder(bool create);

// The saved games, oldest first: every "*.sav" of the folder with a name longer than four
// characters, without ".sav", ordered by modification time; files of equal time keep the folder
// listing's order. An unreadable folder gives an empty list.
QStringList ListSavedGames();

// The characters a saved game's name may not hold, as the refusal box lists them.
inline const QString InvalidSaveNameCharacters = QStringLiteral("\\/:*?\"<>|,");
// The longest name the save dialog takes.
constexpr int MaxSaveNameLength = 32;

enum class SaveNameCheck { Valid, Empty, InvalidCharacter };
// Names that are empty, hold one of the invalid characters or begin with "." (a hidden file here,
// which the list would never show) are refused.
SaveNameCheck CheckSaveName(const QString& name);

// The file of a saved game: folder, name, ".sav".
QString SavedGameFilePath(const QString& folder, const QString& name);

// What the running game holds that the storage modules cannot see themselves.
struct RunningGameState {
    QStringList inventory;     // item names, inventory position 1 first
    QStringList visitedFrames; // oldest first
};

// The running game as a SavedGame: the dialogue's frame while a dialogue runs, else the current
// frame; the variables, removed hotspots, inventory and visited frames as they stand; the
// project's name and title and the date; every variant variable (values without a notation
// become the ignore marker).
SavedGame CaptureSavedGame(const RunningGameState& running, const QDate& today);

// What applying a saved game asks of the game window.
class SavedGameApplyTarget {
public:
    virtual ~SavedGameApplyTarget() = default;
    // Adds the item to the inventory as a pick-up does (the bar may pop up).
    virtual void AddPickedObject(const QString& item) = 0;
    virtual void SetVisitedFrames(const QStringList& frames) = 0;
};

// Applies a parsed save to a game that was just reset: each integer variable (a stored -1 is set
// as -1), the removed hotspots, the inventory in order, the visited frames and the variant
// variables when the file holds them (the ignore marker leaves the reset value). A variable the
// project no longer has is skipped; one box naming them all is added to problems. Returns the
// stored frame.
QString ApplySavedGame(const SavedGame& game, SavedGameApplyTarget& target, platform::MessageRequests& problems);

// The frame at which a game saved at sFrameName resumes: the second frame of the last pair of
// Config/Resume whose first frame equals sFrameName without regard to case and whose second frame
// is not empty; sFrameName itself when the list is missing or unreadable or no pair matches.
QString GetResumeLocation(const QString& sFrameName);

// The pairs of a resume list after its six header items, as far as they could be read: a file cut
// or damaged part-way gives the pairs before the damage with the error met there (a file that
// can't be read gives none with its error).
struct ResumeList {
    QList<std::pair<QString, QString>> pairs;
    std::optional<platform::FileError> problem;
};
ResumeList ReadResumeList(const QString& path);
// Writes a resume list: "RESUME LOCATIONS", 19 dashes, the version text, 0, "", "", then the pairs
// (frame, resume frame), leaving out pairs whose resume frame is empty or "-- Same Frame --".
// Saved through a temporary file; throws platform::FileError, also when the list failed to load
// in this session and was not set aside (storage/LoadFailures.h).
void WriteResumeList(const QString& path, const QList<std::pair<QString, QString>>& pairs);

} // namespace storage

#pragma once
// The project settings file Config/General: 64 positional items, written by the project
// properties dialog and read by the editor and the game. The file only grows at its end; a
// reader stops silently at a guard (before positions 12, 13, 17, 23, 39, 42, 45, 47, 48, 49, 56,
// 57, 58, 59 and 62) when the file has ended there. Retired positions are still written.
#include "storage/ProjectSettings.h"

#include <QByteArray>
#include <QString>

namespace platform { class SequentialReader; }

namespace storage {

// Who reads: the game stops at every guard; the project properties dialog reads items 1 to 12 in
// one run, so a file that ends after item 11 is an error for it.
enum class SettingsReader { Game, Editor };

// Reads the items into settings, storing each value as soon as it is read: when an item fails
// (platform::FileError naming the file and the item), the values before it stay. Settings of
// positions after the last guard reached keep what they held.
void ReadProjectSettings(platform::SequentialReader& reader, ProjectSettingsState& settings,
                         SettingsReader who = SettingsReader::Game);

// The 64 items of the file; item 2 is settingsFilePath. Throws platform::FileError when a free
// text holds a double quote (scripts have theirs written as "|").
QByteArray ProjectSettingsFileBytes(const ProjectSettingsState& settings, const QString& settingsFilePath);

// Writes the file at path (item 2 is path) through a temporary file. Refuses a file that failed
// to load in this session. Throws platform::FileError.
void WriteProjectSettingsFile(const QString& path, const ProjectSettingsState& settings);

} // namespace storage

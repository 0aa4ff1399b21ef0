#pragma once
// The project properties dialog's side of Config/General (through the storage reader and writer):
// reading the file over the dialog's set-up values, the settings in memory once the dialog shows
// what was read, the settings that OK writes, and the damaged project files that OK replaces only
// after the author agrees.
#include "platform/FileError.h"
#include "project_settings/ProjectPropertiesValues.h"

#include <QStringList>
#include <optional>

namespace project_settings {

struct PropertiesLoad {
    // What went wrong, naming the file and the item; empty when the file was read whole.
    std::optional<platform::FileError> error;
    // The file holds something unreadable (it did not only end early): it is kept, and no save
    // replaces it until it has been set aside.
    bool keptDamaged = false;

    bool failed() const { return error.has_value(); }
};

// Reads the settings file at path into values, which hold the dialog's set-up values read from
// its controls: values that the file lacks keep them, and everything read before a failure stays.
// The typed numbers and the frame size index then show what was read.
PropertiesLoad LoadProjectProperties(const QString& path, ProjectPropertiesValues& values);

// The settings in memory once the dialog shows the file: shown holds memory's settings with the
// controls read back over them. The project name and frame size are the loaded ones, item 2 is
// path, and the four typed numbers convert as VBScript's CInt and CLng do; a text that does not
// convert leaves its field as it was. False when one did not.
bool KeepShownInMemory(const QString& path, ProjectPropertiesValues& shown, const storage::ProjectSettingsState& loaded);

// A fixed frame size puts its width and height into the typed texts (the dialog shows them);
// nothing chosen counts as 640 x 480. True when they changed.
bool ApplyListedFrameSize(ProjectPropertiesValues& values);

// The settings that OK writes: values' settings with item 2 as path, the frame size (640 x 480
// when nothing is chosen) and the typed numbers (the width and height rounded half to even).
// Throws platform::FileError (step "Saving") when a number does not convert.
storage::ProjectSettingsState SettingsToSave(const QString& path, const ProjectPropertiesValues& values);

// Writes SettingsToSave through the settings file writer and returns what it wrote. Throws
// platform::FileError, also when the file failed to load and was not set aside.
storage::ProjectSettingsState SaveProjectProperties(const QString& path, const ProjectPropertiesValues& values);

// Config/General and Config/Texts of the config folder given (ending with '/'), those that failed
// to load in this session.
QStringList DamagedProjectFiles(const QString& configPath);
// The question asked before replacing them.
QString ReplaceDamagedFilesQuestion(const QStringList& damaged);
// Keeps a copy of each beside it (".damaged") and forgets its failure.
void SetAsideDamagedFiles(const QStringList& damaged);

} // namespace project_settings

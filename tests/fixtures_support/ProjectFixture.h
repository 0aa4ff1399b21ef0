#pragma once
// Writes a project folder in the project file formats, for tests: the standard subfolders, the
// settings file, interface texts, the variables list, the procedures, Config/More and the
// signature, plus raw files for damaged or older layouts. The formatted files go through the same
// writers that the editor uses; raw* functions write exactly the bytes given, so a test can state
// a file line by line.
//
// To add further formats (frame files, packs ...), add a file beside this one with free functions
// that take a ProjectFixture& and use writeFile/writeLines/path; the target globs this folder.
#include "storage/ProjectSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class ProjectFixture {
public:
    // Makes folder/<name>/ with the editor's subfolders (Frames, FramesData, Areas, Icons, Config,
    // External, Thumbnails, Root, Components) and settings for a 640 x 480 Windows game named name.
    ProjectFixture(const QString& parentFolder, const QString& name = QStringLiteral("Hall"));

    // The project folder, ending with '/'.
    const QString& path() const { return path_; }
    QString file(const QString& relative) const { return path_ + relative; }
    const QString& name() const { return settings_.ProjectName; }

    // The values that writeGeneral writes; change them before writing.
    storage::ProjectSettingsState& settings() { return settings_; }

    // Config/General through the editor's writer (all 64 items).
    ProjectFixture& writeGeneral();
    // Config/Texts: set 0, 1 or 2; for set 2 the texts given (52 normally).
    ProjectFixture& writeTexts(int set, const QStringList& texts = {});
    // Config/Variables: count, integer names, "***" and variant names when there are any.
    ProjectFixture& writeVariables(const QStringList& integerNames, const QStringList& variantNames = {});
    // Config/Procedures enciphered under the project name (and "ProcEncr" = 1), or plain as older
    // projects stored them (no "ProcEncr").
    ProjectFixture& writeProcedures(const QString& procedures, bool enciphered = true);
    // One value of Config/More's section "General".
    ProjectFixture& writeMoreValue(const QString& key, const QString& value);
    // Sets the project paths and the project name to this project, then signs it as project
    // creation does ("Project.dat" and "Link").
    ProjectFixture& sign();
    // A whole new project as the editor creates one: folders, signature, version, empty variables,
    // Config/General and Config/Texts (set 0). Leaves the project paths set to it.
    ProjectFixture& createAsEditor();

    // Sets the project paths (editor layout) and ProjectSettings().ProjectName to this project.
    void makeCurrent() const;

    // Raw files, relative to the project folder; folders are made on the way.
    ProjectFixture& writeFile(const QString& relative, const QByteArray& bytes);
    // Lines in Windows-1252, each ended with CR LF.
    ProjectFixture& writeLines(const QString& relative, const QStringList& lines);
    QByteArray readFile(const QString& relative) const;

private:
    QString path_;
    storage::ProjectSettingsState settings_;
};

// The lines of Config/General as the editor writes them for the settings given, for tests that
// cut or change single items (item 2 holds settingsFilePath).
QStringList GeneralFileLines(const storage::ProjectSettingsState& settings, const QString& settingsFilePath);

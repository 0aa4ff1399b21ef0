#pragma once
// Creating a project's folders and the editor-version file that marks which editor last
// created or opened it.
#include <QString>
#include <functional>

namespace storage {

// "Version 4.7.1": the editor's version caption and its revision caption joined.
QString EditorVersionText();

// The steps of project creation that other modules provide (the project signature).
struct ProjectCreationSteps {
    std::function<void()> saveProjectSignature;
};
ProjectCreationSteps& CreationSteps();

// Makes the skeleton of a new project in the folders that the project paths name: the ten
// folders, a copy of the application's icons, the signature, the version file and an empty
// variables list. Every failing step is skipped; nothing is reported here.
void CreateNewProjectFolders();

// Writes Config/Version; on failure shows the read-only message and returns.
void SaveProjectVersion();

// The version text recorded in folder/Config/Version; empty when missing or unreadable.
QString ReadProjectVersion(const QString& folder);

} // namespace storage

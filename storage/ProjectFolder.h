#pragma once
// Creating a project's folders and the editor-version file that marks which editor last
// created or opened it.
#include "platform/MessageBox.h"

#include <QString>
#include <functional>

namespace storage {

// "Version 4.7.1": the editor's version caption and its revision caption joined.
QString EditorVersionText();

// The steps of project creation that other modules provide (the project signature).
struct ProjectCreationSteps {
    std::function<void(platform::MessageRequests& problems)> saveProjectSignature;
};
ProjectCreationSteps& CreationSteps();

// Makes the skeleton of a new project in the folders that the project paths name: the ten
// folders, a copy of the application's icons, the signature, the version file and an empty
// variables list. Every failing step is skipped; the boxes of the signature and the version file
// are added to problems.
void CreateNewProjectFolders(platform::MessageRequests& problems);

// Writes Config/Version; on failure adds the read-only box to problems and returns.
void SaveProjectVersion(platform::MessageRequests& problems);

// The version text recorded in folder/Config/Version; empty when missing or unreadable.
QString ReadProjectVersion(const QString& folder);

} // namespace storage

#pragma once
// The project signature: "Project.dat" in the project folder (line 1 the checksum of the project
// name, line 2 the signature text enciphered) and the link number "Link" in Config/More. The
// editor signs every project it creates and refuses to edit one whose signature doesn't match.
// Like the cipher, this marks projects; it does not protect them.
#include "platform/MessageBox.h"

#include <QString>

namespace storage {

// The fixed text in front of the project name in the signature text (9 printable characters).
inline const QString SignaturePrefix = QStringLiteral("Varnholt#");

// Signs the current project when Config/More holds no "Link" yet: draws a link number, writes
// "Project.dat" and then "Link". A failure adds the box "Error Saving Project Information" to
// problems.
void SaveProjectSignature(platform::MessageRequests& problems);

// True when the project in the current project paths may be edited (SignatureRequired must have
// been loaded). Never shows a message; any error gives false.
bool CheckProjectSignature();

// Fills the project-creation step that signs a new project (CreationSteps().saveProjectSignature).
// It runs by itself when the program starts in every program that links this module (the
// editor, whose project opening checks signatures); calling it again does no harm. `run` never
// creates projects.
void InstallProjectFileSteps();

} // namespace storage

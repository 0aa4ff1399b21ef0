#pragma once
// The web-page export: a folder with the start page "index.html" (the game's variables and the
// page engine), one numbered page per frame, numbered copies of the project's pictures and the
// shipped engine pictures. Pages are Windows-1252 text with CR LF line ends.
#include "publishing/ExportQuestions.h"
#include "publishing/ProjectDataStructure.h"

#include <QString>
#include <optional>

namespace publishing {

// Exports the open project. Without publishing, location is the folder the author chose: the
// export goes into a new folder "<title> output" (or "<title> output2", ...) inside it after the
// author confirmed, and the author is told of the result (and may have the folder opened). With
// publishing, it writes into location itself and asks only about warnings. Failures go to
// questions. True when the export was written; false when the author cancelled or a failure was
// reported (a folder this call created is then removed again).
bool CompileHTML(const QString& location, bool publishing, ExportQuestions& questions);

// Writes index.html and the frame pages into folder (ending with '/') from the numbered
// collections. Nothing when done, else the failure (PagesNotGenerated).
std::optional<ExportFailure> GenerateHTMLFilesNotPortable(const QString& folder, const ProjectCollection& frames,
                                 const ProjectCollection& variables, const ProjectCollection& files);

// "%" and the upper-case hexadecimal Windows-1252 code of each character, without leading zeros:
// "Hi" gives "%48%69", a carriage return "%D", "é" "%E9".
QString PercentEncode(const QString& text);

// Adds "id" to every record: files 00005 upward, frames after them (one number left out between),
// variables v00001 upward. Throws vb::VbError 6 past 32767.
void NumberProjectData(ProjectData& data);

// The files that the export takes from the application folder.
QStringList ShippedExportFiles();

} // namespace publishing

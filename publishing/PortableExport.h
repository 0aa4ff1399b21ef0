#pragma once
// The handheld package (target platform 1): a new folder of numbered ".a" files laid out for a
// 480 x 272 screen: 00001.a the enciphered information file, 00002.a to 00004.a the shipped
// pictures, then the project's pictures, the start page, one page per frame and the shipped
// bookmark page; beside them "_Setup.exe" and its manifest.
#include "publishing/ExportQuestions.h"
#include "publishing/ProjectDataStructure.h"

#include <QString>
#include <optional>

namespace publishing {

// Builds the package of the open project inside folder (the folder the author chose) after the
// warnings and folder questions, asked through questions, which also hears of every failure and of
// the result. A failure after the output folder was created removes that folder again.
void CompilePortable(const QString& folder, ExportQuestions& questions);

// Writes the start page (startPage, five digits, ".a") and then the frame pages into folder
// (ending with '/') from the numbered collections. Nothing when done, else the failure
// (PagesNotGenerated).
std::optional<ExportFailure> GenerateHTMLFilesAsMultiplePages(const QString& folder, qint16 startPage, const ProjectCollection& frames,
                                     const ProjectCollection& variables, const ProjectCollection& files);

// The information file 00001.a: section "1", keys "1" (title), "3" (start page number), "4" (last
// number) and "5" (editor version), each enciphered.
void WritePortableInfoFile(const QString& path, int startPage, int lastNumber);

// The files that the package takes from the application folder.
QStringList ShippedPortableFiles();

} // namespace publishing

#pragma once
// What the two exports (web pages and the handheld package) share when they name, place and
// write their files: numbers, page pieces built from the collections and the output folder.
#include "platform/AtomicFile.h"
#include "publishing/ExportQuestions.h"
#include "publishing/ProjectDataStructure.h"

#include <QBuffer>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <stdexcept>

namespace publishing {

// The error the file system gives a name it refuses or a destination that has gone: the
// language's error 52 "Bad file name or number".
constexpr int BadFileNameOrNumber = 52;
struct BadDestination : std::runtime_error {
    BadDestination() : std::runtime_error("Bad file name or number") {}
};

// The number with five digits; throws vb::VbError 6 (overflow) past 32767.
QString FiveDigits(int number);
// The number as the language writes a Double in text: up to 15 significant digits, a point.
QString GeneralNumber(double value);
qint32 RoundHalfEven(double value);

// The title in a page: the markup characters escaped and every character above 127 as a numeric
// reference, so the page's bytes agree with any code page it is read in.
QString TitleMarkup(const QString& title);

// A file the editor ships in its application folder.
QString ApplicationFile(const QString& name);

// The frame timer's delay in milliseconds (its seconds times 1000, rounded down); 0 when the
// timer is off or too short to count.
double FrameTimerMilliseconds(const ProjectRecord& frame);

// The hotspot element's rectangle in pixels, 2 pixels inside the stored one on every side.
struct HotspotPixels {
    double left = 0;
    double top = 0;
    qint32 width = 1;
    qint32 height = 1;
};
HotspotPixels HotspotElementRectangle(const ProjectRecord& hotspot);

// The last six arguments of a hotspot line: the five variable lists ("new Array(...)", or null
// for an empty list or one its switch turns off) and the percent-encoded message in double
// quotes, each but the message followed by a comma.
QString HotspotListAndMessageArguments(const ProjectRecord& hotspot, const ProjectCollection& variables);

// "<title> output", then "<title> output2", ... the first name no entry of parent takes.
QString ChooseOutputFolderName(const QString& parent);
// A title that the file system would take for a path rather than one folder name.
bool IsRefusedFolderName(const QString& name);

// Copies source over target; BadDestination when target's folder has gone.
void CopyReplacing(const QString& source, const QString& target);

// Builds a page in memory and saves it whole.
template <typename Write>
void SavePage(const QString& path, Write write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    platform::WriteFileAtomically(path, bytes);
}

// The start page and one page per frame (named by its "id" and frameSuffix) written into folder:
// the shipped files of required are checked first, then the engine file is read and handed to
// writeStart. Nothing when done, else the PagesNotGenerated failure naming caller.
std::optional<ExportFailure> GeneratePages(const QString& folder, const QString& startPage, const QString& frameSuffix,
                  const QStringList& required, const QString& engineFile,
                  const std::function<void(QIODevice& page, const QByteArray& engine)>& writeStart,
                  const std::function<void(QIODevice& page, const ProjectRecord& frame)>& writeFrame,
                  const ProjectCollection& frames, const QString& caller);

// Copies the project's files under their numbers ("id" and ".a") and the shipped files (source in
// the application folder, target name) into output.
void CopyExportFiles(const QString& output, const ProjectCollection& files,
                     const QList<std::pair<QString, QString>>& shipped);

// Removes the output folder the export created, handing the boxes of what could not be removed
// to the questions.
void RemoveCreatedOutput(const QString& output, ExportQuestions& questions);

} // namespace publishing

/*
 * Supplies the steps an export is put together from: text and number formatting for the pages, the
 * choice of an output folder name, page writing, file copying and the removal of a created folder.
 * Nothing is kept between calls; folder, records and callbacks come in as arguments. Folder and
 * file name are joined as plain text, so folder arguments must already end with a separator. Page
 * generation returns its failure as a value, while the copying functions throw.
 */
#include "publishing/ExportCommon.h"

#include "platform/FileError.h"
#include "publishing/HTMLExport.h"
#include "publishing/PortableUtilities.h"
#include "publishing/PublishingErrors.h"
#include "storage/FolderHelpers.h"
#include "storage/FrameSettingsFile.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ScreenUnits.h"
#include "vbscript/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace publishing {

QString FiveDigits(int number)
{
    // 32767 is the largest signed 16-bit value. Shorter numbers are padded on the left, so 42
    // gives "00042".
    if (number > 32767)
        throw vb::VbError(vb::Overflow);
    return QString::number(number).rightJustified(5, u'0');
}

QString GeneralNumber(double value)
{
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". QString::number ignores
    // the user's locale, so the decimal sign stays a point.
    return QString::number(value, 'g', 15);
}

qint32 RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5
    // gives 2 and 3.5 gives 4.
    return qint32(std::nearbyint(value));
}

QString TitleMarkup(const QString& title)
{
    QString result;
    // Going by whole code points rather than UTF-16 units gives a character outside the basic
    // plane one reference: U+1F600 becomes "&#128512;", not two surrogate halves.
    for (const char32_t c : title.toUcs4()) {
        if (c == U'&')
            result += QStringLiteral("&amp;");
        else if (c == U'<')
            result += QStringLiteral("&lt;");
        else if (c == U'>')
            result += QStringLiteral("&gt;");
        else if (c > 127)
            result += QStringLiteral("&#") + QString::number(quint32(c)) + u';';
        else
            result += QChar(char16_t(c));
    }
    return result;
}

QString ApplicationFile(const QString& name)
{
    return storage::ApplicationPaths().AppPath + name;
}

double FrameTimerMilliseconds(const ProjectRecord& frame)
{
    if (!frame.boolean(QStringLiteral("timerenabled")))
        return 0;
    storage::FrameSettings timer;
    timer.TimerSeconds = frame.text(QStringLiteral("timerduration"));
    // Truncation comes before the test for a positive value, so a delay of 0.0004 seconds becomes
    // 0.4, then 0, and counts as no timer. Negative delays end as 0 too.
    const double milliseconds = std::trunc(1000 * timer.TimerDelaySeconds());
    return milliseconds > 0 ? milliseconds : 0;
}

HotspotPixels HotspotElementRectangle(const ProjectRecord& hotspot)
{
    HotspotPixels pixels;
    pixels.left = hotspot.number(QStringLiteral("left")) / storage::TwipsPerPixel + 2;
    pixels.top = hotspot.number(QStringLiteral("top")) / storage::TwipsPerPixel + 2;
    // The 4 taken off is the 2 pixel inset on both sides. Rounding follows the subtraction: a
    // stored width of 102.5 pixels gives 98.5, then 98. Left and top are not rounded here.
    pixels.width =
        storage::AtLeastOnePixel(RoundHalfEven(hotspot.number(QStringLiteral("width")) / storage::TwipsPerPixel - 4), true);
    pixels.height =
        storage::AtLeastOnePixel(RoundHalfEven(hotspot.number(QStringLiteral("height")) / storage::TwipsPerPixel - 4), true);
    return pixels;
}

namespace {

QString ListArgument(const ProjectRecord& hotspot, const QString& key, bool switchedOn, const ProjectCollection& variables)
{
    const QStringList names = hotspot.list(key);
    // A switched-off list may still hold names in the record, so the switch is tested as well as
    // the list.
    if (!switchedOn || names.isEmpty())
        return QStringLiteral("null");
    return QStringLiteral("new Array(") + CollectionToJSArray(names, variables) + u')';
}

} // namespace

QString HotspotListAndMessageArguments(const ProjectRecord& hotspot, const ProjectCollection& variables)
{
    // One switch governs the three lists of variables to change, the other the two lists of
    // conditions. The order of the lines below is the argument order.
    const bool changes = hotspot.number(QStringLiteral("changevariables")) != 0;
    const bool conditions = hotspot.number(QStringLiteral("variablesoption1")) != 0;
    QString line;
    line += ListArgument(hotspot, QStringLiteral("variablestochangeto0"), changes, variables) + u',';
    line += ListArgument(hotspot, QStringLiteral("variablestochangeto1"), changes, variables) + u',';
    line += ListArgument(hotspot, QStringLiteral("variablestoinvert"), changes, variables) + u',';
    line += ListArgument(hotspot, QStringLiteral("variablesmustbe0"), conditions, variables) + u',';
    line += ListArgument(hotspot, QStringLiteral("variablesmustbe1"), conditions, variables) + u',';
    // The quotes are written even when no message is shown, so the argument is then "" and the
    // count stays the same.
    line += u'"';
    if (hotspot.number(QStringLiteral("displaymessage")) != 0)
        line += PercentEncode(hotspot.text(QStringLiteral("textmessage")));
    line += u'"';
    return line;
}

QString ChooseOutputFolderName(const QString& parent)
{
    const QString base = storage::ProjectSettings().SoftwareTitle + QStringLiteral(" output");
    QString name = base;
    // With "Tour output" and "Tour output2" present the result is "Tour output3". A plain file of
    // that name counts as taken too. The name is only chosen here; the folder is not created.
    for (int n = 2; QFileInfo::exists(parent + name); ++n)
        name = base + QString::number(n);
    return name;
}

bool IsRefusedFolderName(const QString& name)
{
    // Both kinds of slash are refused on every platform. A null character would end the name early
    // in system calls, and "." and ".." stand for existing folders.
    return name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)) || name == u"." || name == u"..";
}

void CopyReplacing(const QString& source, const QString& target)
{
    const QString folder = storage::GetFolderPart(target);
    if (!QFileInfo(folder).isDir())
        throw BadDestination();
    // QFile::copy never overwrites, so an existing target has to go first. If it can't be removed,
    // the copy below fails and reports it.
    if (QFileInfo::exists(target))
        QFile::remove(target);
    QFile file(source);
    if (!file.copy(target)) {
        // The folder can vanish after the first check, for instance with a removable drive, so it
        // is tested again to tell a lost destination from other copy errors.
        if (!QFileInfo(folder).isDir())
            throw BadDestination();
        throw platform::FileError(source, QStringLiteral("Copying to ") + target, file.errorString());
    }
}

std::optional<ExportFailure> GeneratePages(const QString& folder, const QString& startPage, const QString& frameSuffix,
                  const QStringList& required, const QString& engineFile,
                  const std::function<void(QIODevice& page, const QByteArray& engine)>& writeStart,
                  const std::function<void(QIODevice& page, const ProjectRecord& frame)>& writeFrame,
                  const ProjectCollection& frames, const QString& caller)
{
    try {
        // Every shipped file must be there before anything is written: a page without its engine
        // or pictures would not play.
        for (const QString& name : required) {
            if (!QFileInfo(ApplicationFile(name)).isFile())
                throw platform::FileError(ApplicationFile(name), QStringLiteral("Reading"),
                                          QStringLiteral("File not found"));
        }
        // The engine is read once, before the first page is saved, so a read error leaves no page
        // behind.
        const QByteArray engine = platform::ReadWholeFileBytes(ApplicationFile(engineFile));
        SavePage(folder + startPage, [&](QIODevice& page) { writeStart(page, engine); });
        for (const auto& member : frames) {
            const ProjectRecord& frame = member->Value();
            // The callback captures by reference, which holds because SavePage calls it before
            // returning. The file is saved only after the callback finishes, so one that throws
            // leaves no partial page.
            SavePage(folder + frame.text(QStringLiteral("id")) + frameSuffix,
                     [&](QIODevice& page) { writeFrame(page, frame); });
        }
    } catch (...) {
        // Whatever was thrown above ends up here as one kind of failure. The description is taken
        // from the exception being handled, so it must be fetched inside this handler. Pages saved
        // before the error stay in the folder.
        return ExportFailure(ExportFailure::PagesNotGenerated, CurrentErrorDescription(), QString(), caller);
    }
    return std::nullopt;
}

void RemoveCreatedOutput(const QString& output, ExportQuestions& questions)
{
    platform::MessageRequests problems;
    storage::RemoveFolderTree(output, problems);
    // The questions object hears of the removal only when something went wrong.
    if (!problems.isEmpty())
        questions.showBoxes(problems);
}

void CopyExportFiles(const QString& output, const ProjectCollection& files,
                     const QList<std::pair<QString, QString>>& shipped)
{
    for (const auto& member : files) {
        const ProjectRecord& file = member->Value();
        // The path and filename fields are joined as they stand, so path must carry its own
        // trailing separator. A file with id 12 is stored as "12.a". The first copy that fails
        // throws and ends the whole run, leaving earlier copies in place.
        CopyReplacing(file.text(QStringLiteral("path")) + file.text(QStringLiteral("filename")),
                      output + file.text(QStringLiteral("id")) + QStringLiteral(".a"));
    }
    // Shipped files come last, so one whose target name matches a file already copied replaces it.
    for (const auto& [source, target] : shipped)
        CopyReplacing(ApplicationFile(source), output + target);
}

} // namespace publishing

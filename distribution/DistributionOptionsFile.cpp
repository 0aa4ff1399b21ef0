/*
 * Saves and loads the packaging options of a project as a sequence of typed items without names.
 * DistributionOptionsBytes and ReadDistributionOptions are mirror images: an item added, removed
 * or moved in one must be matched in the other, or every later field is read from the wrong place.
 * Faults in the file travel as platform::FileError up to the load and save functions, which turn
 * them into message boxes.
 */
#include "distribution/DistributionOptionsFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "storage/ProjectFolder.h"

namespace distribution {
namespace {

using platform::SequentialReader;
using platform::SequentialWriter;

// Called right after the offending item has been read, so the item number in the error counts that
// item as well.
[[noreturn]] void Refuse(const SequentialReader& reader, const QString& message)
{
    throw platform::FileError(reader.fileName(), QStringLiteral("Reading item %1").arg(reader.itemsRead()), message);
}

} // namespace

// No separator is added, so configPath has to end with one: "p/" gives "p/Distribution".
QString DistributionOptionsPath(const QString& configPath)
{
    return configPath + QStringLiteral("Distribution");
}

// Reads the leading ASCII digits and ignores the rest, so "650 MB" gives 650, while "", "abc" and
// "-5" give 0. A number above 32767 also gives 0, and testing this after each digit keeps value
// far from the qint32 limit. The test against 127 is needed because isDigit() accepts digits of
// other scripts too.
qint16 PartSizeFromText(const QString& text)
{
    qint32 value = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > 127)
            break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 32767)
            return 0;
    }
    return qint16(value);
}

// An empty text and "none" in any letter case both mean that no file is chosen.
bool IsFileOptionSet(const QString& value)
{
    return !value.isEmpty() && value.compare(u"none", Qt::CaseInsensitive) != 0;
}

QByteArray DistributionOptionsBytes(const DistributionOptions& options, const QDate& today)
{
    SequentialWriter writer;
    // These three strings, the version, the date and the three booleans are the eight items that
    // the reader skips.
    writer.writeString(QString()).writeString(QString()).writeString(QString());
    writer.writeString(storage::EditorVersionText()).writeString(today.toString(QStringLiteral("MM/dd/yyyy")));
    writer.writeBoolean(false).writeBoolean(false).writeBoolean(false);
    writer.writeString(options.WizardBackColor).writeString(options.ProgramIcon).writeString(options.ReadmeFile)
        .writeBoolean(options.CreateReadmeIcon).writeString(options.LicenseFile)
        .writeString(options.InfoBeforeFile).writeString(options.InfoAfterFile)
        .writeBoolean(options.NoDlls1).writeBoolean(options.NoSystemFiles).writeString(QString())
        .writeString(options.WizardLanguage).writeString(QString());
    writer.writeInteger(options.FilesToRun.size());
    for (const QString& file : options.FilesToRun)
        writer.writeString(file);
    // The part size is kept only in mode 1: with mode 2 and a size of 650, the file receives 10
    // and a later load returns 10.
    writer.writeString(QString()).writeInteger(options.DistributionMode)
        .writeInteger(options.DistributionMode == 1 ? options.SplitSizeMB : 10)
        .writeBoolean(options.ChangeAudioVideoExtensions);
    return writer.bytes();
}

// Fills options field by field, so a throw partway leaves the values read so far in place. The
// last three fields get their defaults first because the file may end before them.
void ReadDistributionOptions(const QString& path, DistributionOptions& options)
{
    options.DistributionMode = 0;
    options.SplitSizeMB = 10;
    options.ChangeAudioVideoExtensions = false;
    SequentialReader reader = SequentialReader::fromFile(path);
    reader.skipItems(8);
    options.WizardBackColor = reader.readString();
    options.ProgramIcon = reader.readString();
    options.ReadmeFile = reader.readString();
    options.CreateReadmeIcon = reader.readBoolean();
    options.LicenseFile = reader.readString();
    options.InfoBeforeFile = reader.readString();
    options.InfoAfterFile = reader.readString();
    options.NoDlls1 = reader.readBoolean();
    options.NoSystemFiles = reader.readBoolean();
    reader.skipItems(1);
    options.WizardLanguage = reader.readString();
    reader.skipItems(1);
    const qint16 count = reader.readInteger();
    options.FilesToRun.clear();
    // A count of zero or below reads no names and leaves the list empty.
    for (qint16 i = 0; i < count; ++i)
        options.FilesToRun.append(reader.readString());
    // A file that ends after the list of files to run is accepted and keeps mode 0, size 10 and
    // unchanged extensions.
    if (reader.atEnd())
        return;
    reader.skipItems(1);
    const qint16 mode = reader.readInteger();
    if (mode < 0 || mode > 3)
        Refuse(reader, QStringLiteral("the distribution mode %1 is not 0 to 3").arg(mode));
    const qint16 size = reader.readInteger();
    if (size < 1)
        Refuse(reader, QStringLiteral("the part size %1 is not a positive number of megabytes").arg(size));
    // Mode and size are stored only after both have passed their checks, so a refused value never
    // reaches options.
    options.DistributionMode = mode;
    options.SplitSizeMB = size;
    // This last item is optional as well; without it the false set at the start stands.
    if (!reader.atEnd())
        options.ChangeAudioVideoExtensions = reader.readBoolean();
}

namespace {

platform::MessageRequest OptionsError(const QString& text)
{
    return {QStringLiteral("Error"), text, platform::MessageIcon::Warning, platform::MessageButtons::Ok};
}

} // namespace

bool SaveCompileProperties(const QString& configPath, const DistributionOptions& options,
                           platform::MessageRequests& problems)
{
    try {
        platform::WriteFileAtomically(DistributionOptionsPath(configPath), DistributionOptionsBytes(options, QDate::currentDate()));
        return true;
    } catch (const platform::FileError&) {
        problems.append(OptionsError(QStringLiteral("Unable to save distribution options.")));
        return false;
    }
}

// A missing file returns false without a message, while an unreadable one returns false and adds a
// box, so problems tells the two cases apart. On failure options may already hold some values from
// the file.
bool LoadCompileProperties(const QString& configPath, DistributionOptions& options, platform::MessageRequests& problems)
{
    const QString path = DistributionOptionsPath(configPath);
    if (!platform::FileExists(path))
        return false;
    try {
        ReadDistributionOptions(platform::ResolvePath(path), options);
        return true;
    } catch (const platform::FileError&) {
        problems.append(OptionsError(QStringLiteral("Error loading distribution options.")));
        return false;
    }
}

// Unlike LoadCompileProperties, it reports a missing file too and always hands back usable
// options. Reading goes into a local object that is dropped on an error, so the caller gets either
// the complete file or plain defaults, never a mixture.
DistributionOptions LoadCompProperties(const QString& configPath, platform::MessageRequests& problems)
{
    const QString path = DistributionOptionsPath(configPath);
    if (!platform::FileExists(path)) {
        problems.append({QStringLiteral("File Not Found"),
                         QStringLiteral("File Not Found: ") + path + QStringLiteral("\r\n\r\nClick 'OK' to use default settings."),
                         platform::MessageIcon::Warning, platform::MessageButtons::Ok});
        return {};
    }
    DistributionOptions options;
    try {
        ReadDistributionOptions(platform::ResolvePath(path), options);
        return options;
    } catch (const platform::FileError&) {
        problems.append(OptionsError(QStringLiteral("Error loading distribution options.")));
        return {};
    }
}

} // namespace distribution

/*
 * Signs a project once and later checks that its files still agree with each other.
 * SaveProjectSignature ties the project name to a random link number, putting the checksum and the
 * enciphered text in Project.dat and the number in Config/More. CheckProjectSignature reads both
 * back and compares them with the name stored in Config/General. Signing takes the name from the
 * loaded settings, so General must hold that same name by the time of the check. The signing step
 * is hooked into project creation during static initialisation.
 */
#include "storage/ProjectSignature.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "platform/TextCodec.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettings.h"
#include "storage/TextCipher.h"

#include <random>

namespace storage {
namespace {

// The link numbers: whole numbers that fit a signed 16-bit Integer.
constexpr int HighestLink = 32000;

int DrawLinkNumber()
{
    // Static, so the generator is seeded once, at the first call, and later calls continue its
    // sequence. Both ends of the range can be drawn, 1 and 32000.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, HighestLink)(generator);
}

// A number as the sequential printer prints it: a blank in front of a number that is not negative.
QString PrintedNumber(qint32 value)
{
    // 123 becomes " 123" and -5 stays "-5".
    return value >= 0 ? u' ' + QString::number(value) : QString::number(value);
}

} // namespace

void SaveProjectSignature(platform::MessageRequests& problems)
{
    try {
        const ProjectPathState& paths = ProjectPaths();
        if (paths.ProjectPath.isEmpty() || paths.ConfigPath.isEmpty())
            throw platform::FileError(QStringLiteral("Project.dat"), QStringLiteral("Saving"),
                                      QStringLiteral("no project is open"));
        // An existing Link means the project is already signed; returning here keeps its number
        // and its Project.dat.
        platform::IniFile more = platform::IniFile::Load(MoreFilePath());
        if (!more.value(QStringLiteral("General"), QStringLiteral("Link")).value_or(QString()).isEmpty())
            return;
        const QString link = QString::number(DrawLinkNumber());
        const QString& name = ProjectSettings().ProjectName;
        const QString text = PrintedNumber(GetTextChecksum(name)) + QStringLiteral("\r\n") +
                             EncryptText94(SignaturePrefix + name + link, 0) + QStringLiteral("\r\n");
        // Project.dat goes first. If Link were saved first and this write failed, the check above
        // would return on each later call and the project would stay without its signature file.
        // In this order a failure leaves Link unsaved, and the next call signs again with a new
        // number.
        platform::WriteFileAtomically(platform::ResolveInFolder(paths.ProjectPath, "Project.dat"),
                                      platform::EncodeWindows1252(text));
        more.setValue(QStringLiteral("General"), QStringLiteral("Link"), link);
        more.save();
    } catch (const platform::FileError& error) {
        problems.append(
            {QStringLiteral("Error Saving Project Information"),
             QStringLiteral("Unable to save important project information. Your project may become Write-Protected "
                            "and you may be unable to edit it anymore.\n\nIf you have troubles loading your project "
                            "after restarting Varnholt, please contact the authors.\n\n") +
                 error.message(),
             platform::MessageIcon::Critical, platform::MessageButtons::Ok});
    }
}

bool CheckProjectSignature()
{
    try {
        const ProjectPathState& paths = ProjectPaths();
        if (paths.ProjectPath.isEmpty() || paths.ConfigPath.isEmpty())
            return false;
        const QString signature = platform::DecodeWindows1252(
            platform::ReadWholeFileBytes(platform::ResolveInFolder(paths.ProjectPath, "Project.dat")));
        qsizetype lineEnd = signature.indexOf(u'\r');
        if (lineEnd < 0)
            lineEnd = signature.size();
        platform::SequentialReader firstLine(platform::EncodeWindows1252(signature.left(lineEnd)),
                                             QStringLiteral("Project.dat"));
        const qint32 checksum = firstLine.readLong();
        qsizetype secondStart = lineEnd + 1;
        if (secondStart < signature.size() && signature[secondStart] == u'\n')
            ++secondStart;
        QString secondLine;
        if (secondStart < signature.size()) {
            qsizetype secondEnd = signature.indexOf(u'\r', secondStart);
            if (secondEnd < 0)
                secondEnd = signature.size();
            secondLine = signature.mid(secondStart, secondEnd - secondStart);
        }
        // The name is item 1 of General, so a single read gets it. It comes from the file, not
        // from the settings in memory.
        const QString storedName =
            platform::SequentialReader::fromFile(platform::ResolveInFolder(paths.ConfigPath, "General")).readString();
        const QString link = ReadMoreValue(QStringLiteral("Link"));
        if (GetTextChecksum(storedName) != checksum)
            return false;
        // An unlinked project passes only when item 23 of its settings didn't ask for a signature.
        if (link.isEmpty() && !ProjectSettings().SignatureRequired)
            return true;
        return !link.isEmpty() && DecryptText94(secondLine, 0) == SignaturePrefix + storedName + link;
    } catch (const platform::FileError&) {
        return false;
    }
}

void InstallProjectFileSteps()
{
    // A plain assignment, so a repeated call just stores the same function again.
    CreationSteps().saveProjectSignature = SaveProjectSignature;
}

namespace {

// Every program that links the signature (the editor, through opening projects) signs the projects
// it creates without further wiring.
[[maybe_unused]] const bool ProjectFileStepsInstalled = (InstallProjectFileSteps(), true);

} // namespace

} // namespace storage

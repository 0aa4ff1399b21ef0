/*
 * Carries one package from its file to the title screen, driven by run(). chooseFolder() claims
 * and makes a folder, the appended settings are written there and their engine version is tested,
 * and then the archive is unpacked into the same folder. extracted_ links these steps: it stays
 * empty until a folder has been made, and cleanUp() reads it to know what to remove. Aborts and
 * errors reach the two handlers of run() as exceptions, and each handler shows its message before
 * it cleans up. abort() leaves a flag that run() tests between steps.
 */
#include "distribution/PackagePlayJob.h"

#include "distribution/CompiledProject.h"
#include "distribution/QuietFolders.h"
#include "distribution/modAddInfoToFile.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FolderOwnership.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/TextHelpers.h"
#include "vbscript/VbError.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace distribution {
namespace {

const QString Break = QStringLiteral("\r\n");
// Folder numbers run from 0 to 31999, so each one fits the five digits that chooseFolder() pads
// to.
constexpr int FolderNumbers = 32000;

// Thrown inside run() to end it on the abort path.
struct Aborted {};

} // namespace

PackagePlayJob::PackagePlayJob(PackagePlayInput input, TitleScreenStarter& titleScreen)
    : input_(std::move(input)), titleScreen_(titleScreen)
{
    // The handlers hold this, so the job must stay at its address while the control can call them.
    // They look at progress_ on each call, which lets the listener be set after construction.
    CompressionEvents events;
    events.DeCompressArchiveProgress = [this](int percent) {
        if (progress_)
            progress_(percent / 2);
    };
    // Unpacking fills the second half of the indicator: 0 gives 50, 51 gives 75 by integer
    // division, and 100 gives 100.
    events.ExtractArchiveProgress = [this](int percent) {
        if (progress_)
            progress_(percent / 2 + 50);
    };
    CompressionControl1.setEvents(std::move(events));
}

void PackagePlayJob::abort()
{
    // Neither this method nor run() clears the flag, so a run started after an abort ends at its
    // first check. AbortNow() passes the request on to the control, because run() cannot test the
    // flag while the control is working.
    abort_ = true;
    CompressionControl1.AbortNow();
}

bool PackagePlayJob::IsNewerEngineVersion(const QString& packageVersion, const QString& editorVersion)
{
    // Dividing by 10 and rounding down ignores the last digit of the version number. With 57
    // against 52 both sides become 5 and the package is accepted; with 60 against 59 it is 6
    // against 5 and the package counts as newer.
    const double package = std::floor(storage::GetVersionNumber(packageVersion) / 10.0);
    const double editor = std::floor(storage::GetVersionNumber(editorVersion) / 10.0);
    return package > editor;
}

namespace {

// Makes folder, readable by its owner only. False when something of that name is there already
// (a folder or a link is never taken over); throws for any other failure.
bool MakeOwnFolder(const QString& folder)
{
    // mkdir tests for the name and creates the folder in one system call, so nothing can take the
    // name between a check and the creation.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0)
        return true;
    // Saved at once, because the calls that build the exception may change errno.
    const int error = errno;
    if (error != EEXIST)
        throw platform::FileError(folder, QStringLiteral("Creating"), QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

} // namespace

void PackagePlayJob::chooseFolder()
{
    // The absolute form keeps extracted_ valid even if the current directory changes later.
    const QString shared = QDir(input_.sharedTempPath).absolutePath();
    if (!QDir().mkpath(shared))
        throw platform::FileError(shared, QStringLiteral("Creating"), QStringLiteral("The shared temporary folder cannot be created"));
    // A new folder of our own, readable by its owner only: from a random number on, the first
    // number whose folder does not exist yet (a link or folder already there is never reused).
    const int first = numberSource_ ? numberSource_() % FolderNumbers
                                    : static_cast<int>(QRandomGenerator::global()->bounded(FolderNumbers));
    // Tries each number once, wrapping at the end: from 31999 the next candidate is (31999 + 1) %
    // 32000 = 0.
    for (int step = 0; step < FolderNumbers; ++step) {
        const int number = (first + step) % FolderNumbers;
        // Number 42 becomes "/00042".
        const QString folder = shared + QStringLiteral("/%1").arg(number, 5, 10, QLatin1Char('0'));
        // Claimed before it is made, so that another editor's start-up never removes it.
        if (!platform::ClaimFolder(folder))
            continue;
        // The claim goes unless the folder is ours: its name was taken, or making it failed.
        auto releaseClaim = qScopeGuard([&folder] { platform::ReleaseFolder(folder); });
        if (MakeOwnFolder(folder)) {
            releaseClaim.dismiss();
            // The trailing slash is needed, since file and folder names are appended directly to
            // extracted_.
            extracted_ = folder + QLatin1Char('/');
            CompiledProject().ExtractedProjectPath = extracted_;
            return;
        }
    }
    // Reached when every number was claimed already or its name was taken. extracted_ is still
    // empty then, so cleanUp() has nothing to do. A different mkdir error leaves the loop earlier,
    // through the exception of MakeOwnFolder().
    throw platform::FileError(shared, QStringLiteral("Creating"), QStringLiteral("No free folder number was found"));
}

void PackagePlayJob::makeExternalFolder() const
{
    // A package holds no External folder, while an installed game always has one: the folder
    // where the game's scripts keep the files they name without a path.
    MakeOwnFolder(extracted_ + QString::fromLatin1(storage::ProjectLayout::External));
}

void PackagePlayJob::setPointer(platform::JobPointer pointer) const
{
    if (pointer_)
        pointer_(pointer);
}

void PackagePlayJob::show(const platform::MessageRequest& box) const
{
    if (ask_)
        ask_(box);
}

void PackagePlayJob::cleanUp()
{
    // Empty when the run ended before a folder was made, or when an earlier call has cleaned up
    // already; the five-second wait is skipped too.
    if (extracted_.isEmpty())
        return;
    if (hideWindow_)
        hideWindow_();
    platform::Wait(5000);
    setPointer(platform::JobPointer::Hourglass);
    // The claim is released after the removal, so the number stays reserved while its folder is
    // being deleted.
    const bool removed = RemoveWholeFolder(extracted_);
    platform::ReleaseFolder(extracted_);
    setPointer(platform::JobPointer::Default);
    if (!removed)
        show({QStringLiteral("Error Removing Temporary Folder"),
              QStringLiteral("Unable to remove the following temporary folder:") + Break + extracted_,
              platform::MessageIcon::Warning, platform::MessageButtons::Ok});
    // Both paths are cleared even if the removal failed, so the user's message is the last mention
    // of a folder that stayed behind.
    CompiledProject().ExtractedProjectPath.clear();
    extracted_.clear();
}

PackagePlayJob::Outcome PackagePlayJob::run()
{
    // Aborted does not derive from std::exception, so the general handler below cannot mistake an
    // abort for a failure.
    auto checkAbort = [this] {
        if (abort_)
            throw Aborted();
    };
    try {
        checkAbort();
        chooseFolder();
        checkAbort();
        const QString embedded = extracted_ + QStringLiteral("EmbeddedConfig.ini");
        platform::MessageRequests problems;
        const QString information = ReadInfoToFile(input_.packagePath, problems);
        for (const platform::MessageRequest& box : problems)
            show(box);
        // ReadINIValue() takes a file path, so the settings text is written out first. It lies in
        // the unpack folder and therefore disappears with it in cleanUp().
        platform::WriteFileAtomically(embedded, platform::EncodeWindows1252(information));
        const QString engineVersion = platform::ReadINIValue(embedded, QStringLiteral("General"), QStringLiteral("EngineVersion"));
        // This test comes before the comparison, so an empty text never reaches
        // IsNewerEngineVersion(). Both refusals happen before the archive is unpacked.
        if (engineVersion.isEmpty()) {
            show({QStringLiteral("Error"), QStringLiteral("The file does not contain correct version information."),
                  platform::MessageIcon::Warning, platform::MessageButtons::Ok});
            cleanUp();
            return Outcome::Refused;
        }
        const QString editorVersion = storage::EditorVersionText();
        if (IsNewerEngineVersion(engineVersion, editorVersion)) {
            show({QStringLiteral("Varnholt ") + editorVersion,
                  QStringLiteral("The file cannot be played because it was created with Varnholt ") + engineVersion
                      + QStringLiteral(", which is newer than the current one.") + Break + Break
                      + QStringLiteral("Please download the latest version of Varnholt from:") + Break
                      + QString::fromUtf16(storage::ProductWebSite),
                  platform::MessageIcon::Information, platform::MessageButtons::Ok});
            cleanUp();
            return Outcome::Refused;
        }
        checkAbort();
        platform::MessageRequests archiveProblems;
        CompressionControl1.ExtractFilesFromArchiv(input_.packagePath, extracted_, true, archiveProblems);
        for (const platform::MessageRequest& box : archiveProblems)
            show(box);
        // Must follow the unpacking. If the archive brought a folder of that name, MakeOwnFolder()
        // answers false and the existing one is kept; other errors end the run as Failed.
        makeExternalFolder();
        // The last point at which an abort counts; after it the title screen starts regardless of
        // the flag.
        checkAbort();
    } catch (const Aborted&) {
        setPointer(platform::JobPointer::Default);
        show({QStringLiteral("Aborted"), QStringLiteral("Operation aborted."), platform::MessageIcon::Information,
              platform::MessageButtons::Ok});
        cleanUp();
        return Outcome::Aborted;
    } catch (const std::exception& error) {
        // The specific types are tried first because their texts say more: a FileError also names
        // its file, for instance. Whatever matches none of them gets the general text of
        // ErrorText().
        QString description;
        if (const auto* distributionError = dynamic_cast<const DistributionError*>(&error))
            description = distributionError->message();
        else if (const auto* fileError = dynamic_cast<const platform::FileError*>(&error))
            description = fileError->message() + QStringLiteral(" (") + fileError->file() + QLatin1Char(')');
        else if (const auto* vbError = dynamic_cast<const vb::VbError*>(&error))
            description = QStringLiteral("The version information is not a version number: ") + QString::fromStdU16String(vbError->description());
        else
            description = platform::ErrorText(error);
        setPointer(platform::JobPointer::Default);
        show({QStringLiteral("Error"),
              QStringLiteral("Error unpacking file. Please make sure that you have not launched several instances of Varnholt at the same time. ")
                  + description,
              platform::MessageIcon::Warning, platform::MessageButtons::Ok});
        cleanUp();
        return Outcome::Failed;
    }
    if (hideWindow_)
        hideWindow_();
    // Runs outside the try block, so an exception from the player passes to the caller and the
    // unpacked folder stays. The folder's claim is also still held at this point.
    titleScreen_.StartTitleScreen(extracted_);
    return Outcome::Playing;
}

} // namespace distribution

/*
 * Builds a package by copying the project's folders to a temporary folder, renaming the copies,
 * packing them into one archive and adding version information to it. The run goes through
 * numbered rows, each with a caption and a check mark that a window can follow through callbacks.
 * Work happens on the calling thread, and events are let through between steps, so an abort
 * arrives as a flag that the run tests at fixed points. Failures travel as exceptions to the top,
 * where the current row tells which step to name, and the temporary copy is removed on each way
 * out once work has begun.
 */
#include "distribution/PackageBuildJob.h"

#include "distribution/ExternalFilesLeftOut.h"
#include "distribution/KeptCopiesLeftOut.h"
#include "distribution/QuietFolders.h"
#include "distribution/modAddInfoToFile.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "storage/MediaNames.h"
#include "storage/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace distribution {
namespace {

const QString Break = QStringLiteral("\r\n");
// The order fixes the rows: entry i is copied in row 1 + i, so the five names fill rows 1 to 5.
// The count is repeated in the loop of run().
const char* const CopiedFolders[] = {"Areas", "Config", "Frames", "FramesData", "Icons"};

QString StepName(const QString& caption)
{
    // Cuts at the first three dots, which also drops a percentage: "Building archive...(40%)"
    // becomes "Building archive".
    QString name = caption;
    const qsizetype dots = name.indexOf(QStringLiteral("..."));
    return dots == -1 ? name : name.left(dots);
}

} // namespace

// The callbacks capture this object's address, so the job must stay where it was built for as long
// as the compression control can call them.
PackageBuildJob::PackageBuildJob(PackageBuildInput input)
    : input_(std::move(input))
{
    captions_[0] = QStringLiteral("Initializing...");
    CompressionEvents events;
    events.BuildArchiveProgress = [this](int percent) {
        setCaption(7, QStringLiteral("Building archive...(%1%)").arg(percent));
    };
    events.CompressArchiveProgress = [this](int percent) {
        setCaption(8, QStringLiteral("Compressing archive...(%1%)").arg(percent));
    };
    // Packing and compressing are one call in buildArchive(), so this event is the only sign that
    // row 7 is over. It also moves the current row on, so that a later failure is blamed on the
    // compression.
    events.StatusChange = [this](int state) {
        if (state != StateCompressionStarts)
            return;
        platform::LetEventsRun();
        setCaption(7, captions_[7] + QStringLiteral(" done"));
        setChecked(7);
        setCaption(8, QStringLiteral("Compressing archive..."));
        currentRow_ = 8;
        platform::LetEventsRun();
    };
    CompressionControl1.setEvents(std::move(events));
}

QString PackageBuildJob::temporaryCopyPath() const
{
    // The name is fixed, so a folder left by an earlier build is found and cleared by the next
    // one.
    return QDir(input_.sharedTempPath).filePath(QStringLiteral("You_can_safely_delete_this_folder"));
}

void PackageBuildJob::abort()
{
    // The flag stops the run at its next test. The compression needs its own call because it works
    // inside a single step, where the run cannot look at the flag.
    abort_ = true;
    CompressionControl1.AbortNow();
}

void PackageBuildJob::setCaption(int row, const QString& caption)
{
    // Stored before the listener is told, so a listener that reads the row back sees the new text.
    captions_[static_cast<std::size_t>(row)] = caption;
    if (rowListener_)
        rowListener_(row);
}

void PackageBuildJob::setChecked(int row)
{
    checked_[static_cast<std::size_t>(row)] = true;
    if (rowListener_)
        rowListener_(row);
}

void PackageBuildJob::wait(int milliseconds)
{
    // An abort cuts the long wait short, but nothing is returned: callers find out by testing the
    // flag.
    platform::Wait(milliseconds, [this] { return abort_; });
    platform::Wait(10);
}

// Runs one row from caption to check mark. The flag is tested once, after the work and a last
// round of events, so false means that the step was not ticked, not that its work was undone. An
// exception from the work passes through and leaves the current row on the failing step.
bool PackageBuildJob::runStep(int row, const QString& caption, int waitMilliseconds,
                              const std::function<void()>& work, const QString& completion)
{
    currentRow_ = row;
    setCaption(row, caption);
    platform::LetEventsRun();
    if (waitMilliseconds > 0)
        wait(waitMilliseconds);
    work();
    platform::LetEventsRun();
    if (abort_)
        return false;
    setCaption(row, captions_[static_cast<std::size_t>(row)] + completion);
    setChecked(row);
    return true;
}

PackageBuildJob::LeftOutAnswer PackageBuildJob::confirmExternalFilesLeftOut()
{
    currentRow_ = 0;
    const QString caption = captions_[0];
    const QStringList files = ExternalFilesLeftOut(input_.projectPath, [&](qsizetype looked) {
        setCaption(0, caption + QStringLiteral(" (External folder: %1 entries)").arg(looked));
        platform::LetEventsRun();
        return !abort_;
    });
    setCaption(0, caption);
    // An abort also answers GoOn: run() tests the flag next and ends with its usual "Aborted" box.
    // Cancel is kept for the author's refusal, which ends the run without one. With no one to ask,
    // the build goes on.
    if (abort_ || files.isEmpty() || !confirmLeftOut_ || confirmLeftOut_(files))
        return LeftOutAnswer::GoOn;
    return LeftOutAnswer::Cancel;
}

void PackageBuildJob::prepareTemporaryCopy()
{
    const QString copy = temporaryCopyPath();
    // The old folder has to go first, since the whole folder is packed and stale files would end
    // up in the new package.
    if (!RemoveWholeFolder(copy))
        throw DistributionError(ErrorKind::File, QStringLiteral("RemoveWholeFolder()"),
                                QStringLiteral("The temporary folder of an earlier build cannot be removed"), copy);
    if (!QDir().mkpath(copy))
        throw DistributionError(ErrorKind::File, QStringLiteral("MakeFolder()"), QStringLiteral("The temporary folder cannot be created"), copy);
    const PackageSettings& s = input_.settings;
    try {
        // Lies in the root of the copy, so it is packed with the project, and
        // addVersionInformation() reads it back later.
        platform::IniFile ini(QDir(copy).filePath(QStringLiteral("Config.ini")));
        const QString section = QStringLiteral("General");
        ini.setValue(section, QStringLiteral("ProjectName"), s.ProjectName);
        ini.setValue(section, QStringLiteral("ProjectTitle"), s.SoftwareTitle);
        ini.setValue(section, QStringLiteral("ProjectAuthor"), s.AuthorName);
        ini.setValue(section, QStringLiteral("ProjectComments"), s.SoftwareVersion);
        ini.setValue(section, QStringLiteral("ProjectEmail"), s.AuthorEmail);
        ini.setValue(section, QStringLiteral("ProjectHomepage"), s.AuthorHomepage);
        ini.setValue(section, QStringLiteral("EngineVersion"), storage::EditorVersionText());
        ini.save();
    } catch (const platform::FileError& error) {
        throw DistributionError(ErrorKind::File, QStringLiteral("WriteINIValue()"), error.message(), error.file());
    }
}

void PackageBuildJob::renameToCompiledNames(const QString& folder)
{
    for (const QString& name : platform::VisibleFiles(folder)) {
        const QString compiled = storage::GetCompiledFileName(name, false, false);
        // Renaming a file to its own name would fail because the target exists, so unchanged names
        // are passed over.
        if (compiled == name)
            continue;
        QFile file(QDir(folder).filePath(name));
        // QFile does not overwrite an existing target. Two files that lead to the same compiled
        // name therefore stop the build instead of one silently replacing the other.
        if (!file.rename(QDir(folder).filePath(compiled)))
            throw DistributionError(ErrorKind::File, QStringLiteral("RenameFilesToCompiledNames()"),
                                    QStringLiteral("The file cannot be renamed to \"%1\": %2").arg(compiled, file.errorString()),
                                    file.fileName());
    }
}

void PackageBuildJob::buildArchive()
{
    CompressionControl1.SaveFilesToArchiv(temporaryCopyPath(), input_.packagePath, true);
    // Set only after an archive was finished without an abort; it gives cleanUpAfterFailure()
    // leave to delete the package file.
    packageWritten_ = !abort_ && !CompressionControl1.isAborted();
}

void PackageBuildJob::addVersionInformation()
{
    QString text;
    try {
        // The text comes from the temporary copy, so this step has to run before the copy is
        // removed.
        text = platform::DecodeWindows1252(platform::ReadWholeFileBytes(QDir(temporaryCopyPath()).filePath(QStringLiteral("Config.ini"))));
    } catch (const platform::FileError& error) {
        throw DistributionError(ErrorKind::File, QStringLiteral("ReadInfo()"), error.message(), error.file());
    }
    wait(2000);
    platform::MessageRequests problems;
    const bool added = AddInfoToFile(input_.packagePath, text, problems);
    // The boxes are shown whether or not the information was added, and before the exception that
    // ends the build.
    for (const platform::MessageRequest& box : problems)
        show(box);
    if (!added)
        throw DistributionError(ErrorKind::File, QStringLiteral("AddInfoToFile()"),
                                QStringLiteral("The version information could not be added to the package"), input_.packagePath);
    wait(500);
}

void PackageBuildJob::removeTemporaryCopy(bool reportFailure)
{
    const QString copy = temporaryCopyPath();
    // The removal is tried in both cases; the parameter only decides whether a failure is
    // announced. After a failed build it stays quiet, because that build shows a box of its own.
    if (RemoveWholeFolder(copy) || !reportFailure)
        return;
    show({QStringLiteral("Error Removing Temporary Folder"),
          QStringLiteral("Unable to remove the following temporary folder:") + Break + copy + Break + Break
              + QStringLiteral("The folder may be in use by another program, or it may be set to \"Read-Only\". Please close all the open programs, and then try again. If the error persists, please remove the folder manually from Explorer.")
              + Break + Break + QStringLiteral("If you still have problems, please contact the authors of Varnholt."),
          platform::MessageIcon::Warning, platform::MessageButtons::Ok});
}

void PackageBuildJob::showCompleted()
{
    const QFileInfo package(input_.packagePath);
    const QString folder = package.absolutePath() + QLatin1Char('/');
    // The note about kept copies brings its own leading blank line and is empty when there are
    // none, so no break stands in front of it.
    const QString text = QStringLiteral("Operation successfully completed!") + Break + Break
                         + QStringLiteral("Your project has been compiled. The compiled file (") + package.fileName()
                         + QStringLiteral(") was created in the following folder:") + Break + folder + Break + Break
                         + QStringLiteral("To launch it, simply double-click it from the file manager.")
                         + KeptCopiesLeftOutNote(keptCopiesLeftOut_, input_.projectPath) + Break + Break
                         + QStringLiteral("Do you want to open that folder with the file manager now?");
    const platform::MessageAnswer answer =
        show({QStringLiteral("Compilation Completed"), text, platform::MessageIcon::Information, platform::MessageButtons::YesNo});
    if (answer == platform::AnswerYes && openFolder_)
        openFolder_(folder);
}

void PackageBuildJob::cleanUpAfterFailure()
{
    removeTemporaryCopy(false);
    if (packageWritten_)
        QFile::remove(input_.packagePath);
    // The file is dealt with, so another cleanup must not delete whatever lies at that path by
    // then.
    packageWritten_ = false;
}

void PackageBuildJob::setPointer(platform::JobPointer pointer) const
{
    if (pointer_)
        pointer_(pointer);
}

platform::MessageAnswer PackageBuildJob::show(const platform::MessageRequest& box) const
{
    // Without a window the box's default answer is used, so the job can run unattended.
    return ask_ ? ask_(box) : platform::DefaultAnswer(box.buttons);
}

void PackageBuildJob::failBuild(const QString& description)
{
    // The step is named from the caption of the row that was current when the exception came, for
    // instance "Copying files from Frames folder to temporary folder".
    failedStep_ = StepName(captions_[static_cast<std::size_t>(currentRow_)]);
    setPointer(platform::JobPointer::Hourglass);
    cleanUpAfterFailure();
    setPointer(platform::JobPointer::Default);
    show({QStringLiteral("Error"),
        QStringLiteral("Error compiling the project. Please make sure that the 'Temp' sub-folder that is inside the Varnholt folder is empty (if it is not, delete the files and try again), and that it is not marked as 'Read-Only' (you can verify this by right-clicking on the folder with Explorer and clicking 'Properties').")
            + Break + Break + QStringLiteral("The step \"%1\" failed: ").arg(failedStep_) + description,
        platform::MessageIcon::Warning, platform::MessageButtons::Ok});
}

PackageBuildJob::Outcome PackageBuildJob::run()
{
    const QString copy = temporaryCopyPath();
    // The copy steps add to this list, so a second run would otherwise report the copies of the
    // first.
    keptCopiesLeftOut_.clear();
    try {
        if (confirmExternalFilesLeftOut() == LeftOutAnswer::Cancel)
            return Outcome::Aborted; // the author's own choice, and nothing made yet
        bool going = !abort_ && runStep(0, QStringLiteral("Removing temporary folder..."), 0, [this] { prepareTemporaryCopy(); });
        // Once a step answers false, the loop and the later steps are skipped. For i = 2 the row
        // is 3 and the folder "Frames"; the first copy starts without a pause, the others after
        // half a second.
        for (int i = 0; going && i < 5; ++i) {
            const QString name = QString::fromLatin1(CopiedFolders[i]);
            going = runStep(1 + i, QStringLiteral("Copying files from %1 folder to temporary folder...").arg(name), i == 0 ? 0 : 500,
                            [&] { CopyFolderInto(platform::ResolveInFolder(input_.projectPath, name), copy, name, &keptCopiesLeftOut_); });
        }
        // Only the copies are renamed, so the project's own files keep their names. All five
        // folders must have been copied by now.
        going = going && runStep(6, QStringLiteral("Preparing files..."), 2000, [&] {
            for (const char* name : CopiedFolders)
                renameToCompiledNames(QDir(copy).filePath(QString::fromLatin1(name)));
            wait(2000);
        });
        // Written out instead of using runStep() because the work covers two rows: the compression
        // event finishes row 7 and starts row 8, and row 8 is finished here.
        if (going) {
            currentRow_ = 7;
            setCaption(7, QStringLiteral("Building archive..."));
            platform::LetEventsRun();
            wait(1000);
            buildArchive();
            platform::LetEventsRun();
            going = !abort_;
            if (going) {
                setCaption(8, captions_[8] + QStringLiteral(" done"));
                setChecked(8);
            }
        }
        going = going && runStep(9, QStringLiteral("Saving version information..."), 4000, [this] { addVersionInformation(); });
        // A copy that cannot be removed shows a box but does not fail the build, as the package is
        // already complete.
        going = going && runStep(10, QStringLiteral("Removing temporary files..."), 500, [this] { removeTemporaryCopy(true); });
        if (!going) {
            setPointer(platform::JobPointer::Default);
            show({QStringLiteral("Aborted"), QStringLiteral("Compilation aborted."), platform::MessageIcon::Information,
                  platform::MessageButtons::Ok});
            setPointer(platform::JobPointer::Hourglass);
            // An abort in the last steps comes after the archive was finished, so this removes the
            // package as well as the temporary copy.
            cleanUpAfterFailure();
            setPointer(platform::JobPointer::Default);
            return Outcome::Aborted;
        }
    } catch (const DistributionError& error) {
        failBuild(error.message());
        return Outcome::Failed;
    } catch (const std::exception& error) { // memory running out for a very large project
        failBuild(platform::ErrorText(error));
        return Outcome::Failed;
    }
    platform::LetEventsRun();
    // Stands outside the try block, so an exception from the closing box or from opening the
    // folder does not delete the finished package.
    showCompleted();
    return Outcome::Completed;
}

} // namespace distribution

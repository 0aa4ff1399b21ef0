/*
 * Takes an installer build from the typed name and place to a finished setup file, a split setup
 * or a set of CD folders. StartCompilation drives the sequence: check the input, stage the runtime
 * copy, compile plugins, write the script, ask for confirmation, clear old output, run the
 * compiler, then place what it produced. The steps hand over through files: the script the
 * compiler reads, and the "Setup" file in the output folder whose presence counts as success. A CD
 * set also needs the index "CDContents", which assigns each media file to a disc. The boxes and
 * window changes go through callbacks that may be unset, and cleanUp removes what was staged.
 */
#include "distribution/InstallerBuildJob.h"

#include "distribution/KeptCopiesLeftOut.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "storage/FileHelpers.h"
#include "storage/FolderHelpers.h"
#include "storage/MediaNames.h"
#include "storage/ProcessHelpers.h"
#include "storage/ShellOpen.h"
#include "storage/Validation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <unistd.h>

namespace distribution {
namespace {

const QString Crlf = QStringLiteral("\r\n");
// Ends the current line and leaves an empty one after it. Its length, 4 characters, is also used
// in placeResult to cut the start of the kept copies note.
const QString Blank = QStringLiteral("\r\n\r\n");

using platform::MessageButtons;
using platform::MessageIcon;

// StartCompilation passes the chosen place through here once; afterwards target names and disc
// folders are formed by plain concatenation, which needs the trailing slash. "/home/a" and
// "/home/a/" both give "/home/a/".
QString WithSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A visible ordinary file at exactly this path.
bool OrdinaryFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !platform::IsHiddenName(info.fileName());
}

// A rename, or a copy and a removal where the rename cannot cross file systems.
bool MoveFile(const QString& source, const QString& target)
{
    // QFile::rename does not replace an existing file, so a target that is already there also ends
    // up in the copy below.
    if (QFile::rename(source, target))
        return true;
    try {
        platform::CopyFileAtomically(source, target);
    } catch (const platform::FileError&) {
        // The source has not been removed at this point. placeResult relies on that when it tells
        // the user that the setup can still be used from the output folder.
        return false;
    }
    QFile::remove(source);
    return true;
}

// Accepts a single path component, so that joining it to a folder cannot lead into another one.
// "a/b", "a\b" and ".." are refused, while "..b" passes because dots matter only when they are the
// whole name. Used for index entries and for the software title.
bool IsSafeEntryName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QStringLiteral(".")
        && name != QStringLiteral("..");
}

// Copies one media file onto a disc folder that the assembly has just made: plain writes, no sync
// per file (the set is written to discs afterwards); a partial target is removed on failure.
bool CopyMediaFile(const QString& source, const QString& target, QByteArray& buffer)
{
    // The caller lends the buffer so that one allocation serves the whole set. It must not be
    // empty: a read of 0 bytes would look like the end of the file in the loop below.
    QFile in(source);
    QFile out(target);
    // The source is opened first, so one that cannot be read leaves no empty target behind.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The kernel's copy first (no pass through this process); plain reads and writes where the
    // file systems do not offer it.
    qint64 left = in.size();
    // The kernel may copy less than it was asked for, so the call is repeated until nothing is
    // left. With null offsets it reads and writes at the descriptors' own positions and moves both
    // forward. An error (-1) or no progress (0) leaves the remainder to the fallback.
    while (left > 0) {
        const ssize_t done = ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr, size_t(left), 0);
        if (done <= 0)
            break;
        left -= done;
    }
    // An empty source never enters the loop above and ends here too, with an empty target.
    if (left == 0)
        return true;
    // The kernel moved the descriptors without QFile taking part, so both files are set explicitly
    // to the first byte still missing. With 5,000,000 bytes of which 3,000,000 were copied, left
    // is 2,000,000 and both continue at 3,000,000; if the first call failed, both start at 0.
    if (!in.seek(in.size() - left) || !out.seek(in.size() - left)) {
        out.close();
        QFile::remove(target);
        return false;
    }
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        // A short write, as on a full disc, counts as a failure just like a read error.
        if (got < 0 || (got > 0 && out.write(buffer.constData(), got) != got)) {
            out.close();
            QFile::remove(target);
            return false;
        }
        if (got == 0)
            break;
    }
    // QFile buffers its writes, so the last bytes may meet a full disc only now. Without this
    // check the destructor would write them and the error would go unnoticed.
    if (!out.flush()) {
        out.close();
        QFile::remove(target);
        return false;
    }
    return true;
}

// The location must already end with a slash. "/home/a/" and disc 2 give
// "/home/a/Write_this_on_CD#2".
QString DiscFolder(const QString& location, qint16 disc)
{
    return location + CdFolderPrefix + QString::number(disc);
}

// The default plugin service: no plugin editing in this program, so nothing to compile.
bool CompileNoPlugins(const QString& folder)
{
    // A project without a compiled plugins path has nothing to empty, which counts as success; the
    // test also keeps an empty path away from the deletion below.
    if (folder.isEmpty())
        return true;
    // The folder is created and then emptied, so plugins compiled earlier do not remain in it. The
    // result of the deletion decides whether the build goes on.
    QDir().mkpath(folder);
    return storage::DeleteAllFilesInFolder(folder);
}

} // namespace

// This path and the three below are plain concatenations, so AppPath and UserDataPath must end
// with a slash: "/opt/v/" gives "/opt/v/Data/run".
QString RuntimeProgramPath(const storage::ApplicationPathState& application)
{
    return application.AppPath + QStringLiteral("Data/run");
}

QString SetupCompilerPath(const storage::ApplicationPathState& application)
{
    return application.AppPath + QStringLiteral("Data/setup-compiler");
}

QString SetupOutputFolder(const storage::ApplicationPathState& application)
{
    return application.UserDataPath + QStringLiteral("Output/");
}

// Everything the job stages goes in here and cleanUp removes the folder at the end, so nothing
// that must outlive a build belongs in it.
QString InstallerBuildFolder(const storage::ApplicationPathState& application)
{
    return application.UserDataPath + QStringLiteral("InstallerBuild/");
}

// Has to run before CopyCdMedia with the same location, title and number of discs, because the
// copying creates no folders. A count below 1 makes nothing.
void MakeCdFolders(const QString& location, const QString& softwareTitle, qint16 discs)
{
    for (qint16 n = 1; n <= discs; ++n) {
        // Parents come before their children: the disc, "Data", the title's folder, then "Frames"
        // and "Areas" inside it.
        const QString disc = DiscFolder(location, n);
        storage::MakeFolder(disc);
        storage::MakeFolder(disc + QStringLiteral("/Data"));
        storage::MakeFolder(disc + QStringLiteral("/Data/") + softwareTitle);
        storage::MakeFolder(disc + QStringLiteral("/Data/") + softwareTitle + QStringLiteral("/Frames"));
        storage::MakeFolder(disc + QStringLiteral("/Data/") + softwareTitle + QStringLiteral("/Areas"));
    }
    for (qint16 n = 1; n <= discs; ++n) {
        // For the title "Forest" and disc 2 the label holds three lines ending in CR LF: "Forest",
        // "CD/DVD #2" and the number with a space on either side, " 2 ". The text is stored as
        // Windows-1252.
        QFile label(DiscFolder(location, n) + QStringLiteral("/Cd.txt"));
        if (label.open(QIODevice::WriteOnly | QIODevice::Truncate))
            label.write(platform::EncodeWindows1252(softwareTitle + Crlf + QStringLiteral("CD/DVD #") + QString::number(n) + Crlf
                                                    + u' ' + QString::number(n) + u' ' + Crlf));
    }
}

QStringList CopyCdMedia(const QString& location, const QString& softwareTitle, const storage::ProjectPathState& project,
                        qint16 discs, const QList<storage::CdIndexEntry>& entries)
{
    // Each folder is listed once; names are found without regard to case, an exact one first.
    struct Folder {
        QString path;
        QSet<QString> names;
        QHash<QString, QString> byLowerName;
    };
    // Reading the folder once into a set and a hash spares a directory search for each entry.
    // Where names differ only in case, the hash keeps the one listed last, since a later insert
    // replaces the earlier value; the set still holds both for exact matches.
    const auto list = [](const QString& path) {
        Folder folder;
        folder.path = platform::ResolvePath(path);
        const QStringList names = QDir(folder.path).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : names) {
            folder.names.insert(name);
            folder.byLowerName.insert(name.toLower(), name);
        }
        return folder;
    };
    const Folder frames = list(project.FramesPath);
    const Folder areas = list(project.AreasPath);
    QStringList failed;
    // One buffer of 1,048,576 bytes is shared by all the copies. It can stay uninitialized because
    // CopyMediaFile writes out only the bytes it has just read into it.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (const storage::CdIndexEntry& entry : entries) {
        // Only discs 1 to discs have folders to copy into, so an entry for disc 4 of a set of 3 is
        // skipped, not reported. Folder kind 1 stands for frames and 2 for areas, as the choice
        // below shows.
        if (!IsSafeEntryName(entry.fileName) || entry.cdNumber < 1 || entry.cdNumber > discs
            || (entry.folderKind != 1 && entry.folderKind != 2))
            continue;
        const Folder& folder = entry.folderKind == 1 ? frames : areas;
        // An entry "FOREST.JPG" finds "Forest.jpg" through the lower-case hash when no exact match
        // exists. From here on the name is spelled as on disk, which opening the source needs on a
        // case-sensitive file system. With no match, value() gives an empty string and the entry
        // is skipped.
        const QString name = folder.names.contains(entry.fileName) ? entry.fileName : folder.byLowerName.value(entry.fileName.toLower());
        if (name.isEmpty() || platform::IsHiddenName(name))
            continue;
        const QString source = folder.path + u'/' + name;
        const QString target = DiscFolder(location, entry.cdNumber) + QStringLiteral("/Data/") + softwareTitle
            + (entry.folderKind == 1 ? QStringLiteral("/Frames/") : QStringLiteral("/Areas/"))
            + storage::GetCompiledFileName(name, false, false);
        // A failure does not stop the loop, so the caller can name all the failed files in one
        // box.
        if (!CopyMediaFile(source, target, buffer))
            failed << source;
    }
    return failed;
}

InstallerBuildJob::InstallerBuildJob(InstallerBuildInput input)
    : input_(std::move(input))
{
}

platform::MessageAnswer InstallerBuildJob::show(const platform::MessageRequest& box)
{
    // With no window attached nothing waits for a user: DefaultAnswer stands in for the choice,
    // also for questions such as whether to replace an existing file.
    return ask ? ask(box) : platform::DefaultAnswer(box.buttons);
}

void InstallerBuildJob::showAll(const platform::MessageRequests& boxes)
{
    // The answers are dropped, so this suits reports and not questions whose answer matters.
    for (const platform::MessageRequest& box : boxes)
        show(box);
}

bool InstallerBuildJob::Ok(const QString& text, const QString& title)
{
    // Anything other than AnswerOk counts as a refusal, and the callers then end the build.
    return show({title, text, MessageIcon::Information, MessageButtons::OkCancel}) == platform::AnswerOk;
}

void InstallerBuildJob::Inform(const QString& text, MessageIcon icon, const QString& title)
{
    show({title, text, icon, MessageButtons::Ok});
}

void InstallerBuildJob::phase(Phase value)
{
    if (showPhase)
        showPhase(value);
}

InstallerBuildJob::Outcome InstallerBuildJob::ClickOK(const QString& fileName, const QString& location)
{
    // Tested here as well as in StartCompilation, because loading the options would replace
    // options_ while a running build still reads them.
    if (running_)
        return Outcome::NotRun;
    platform::MessageRequests problems;
    options_ = LoadCompProperties(input_.project.ConfigPath, problems);
    showAll(problems);
    return StartCompilation(options_.DistributionMode, fileName, location);
}

// The checks run in a fixed order and the first that applies is returned, so an empty name is
// reported as Empty and nothing else.
SetupNameProblem CheckSetupFileName(const QString& fileName)
{
    if (fileName.isEmpty())
        return SetupNameProblem::Empty;
    if (storage::HasInvalidFileNameChars(fileName) == 7)
        return SetupNameProblem::InvalidCharacters;
    // Programs carry no suffix here: the name stays as it was typed.
    const QString lower = fileName.toLower();
    // Compared in lower case, so "Run" and "VARNHOLT" are refused too. Only the whole name counts:
    // "run2" is accepted.
    if (lower == QStringLiteral("run") || lower == QStringLiteral("varnholt"))
        return SetupNameProblem::Protected;
    return SetupNameProblem::None;
}

platform::MessageRequest SetupNameProblemBox(SetupNameProblem problem)
{
    switch (problem) {
    case SetupNameProblem::Empty:
        return {QString(), QStringLiteral("Please enter a valid file name."), MessageIcon::Information};
    case SetupNameProblem::InvalidCharacters:
        return storage::InvalidFileNameCharsBox();
    case SetupNameProblem::Protected:
        return {QString(), QStringLiteral("Sorry, the selected file is protected. Please enter another file."),
                MessageIcon::Information};
    case SetupNameProblem::None:
        break;
    }
    return {};
}

bool InstallerBuildJob::checkFileName(QString& fileName)
{
    // The reason is handed to the window, which shows the box; the job shows none itself. On
    // refusal StartCompilation ends without a clean-up, since nothing has been staged yet.
    if (const SetupNameProblem problem = CheckSetupFileName(fileName); problem != SetupNameProblem::None) {
        if (refuseFileName)
            refuseFileName(problem);
        return false;
    }
    if (setFileName)
        setFileName(fileName);
    return true;
}

// The checks of a CD set before the build. False ends the job; cleanUp says whether the clean-up
// runs first (after the frames operations window was cancelled).
bool InstallerBuildJob::prepareCdSet(const QString& location, bool* cleanUp)
{
    *cleanUp = false;
    // Inside this method cleanUp is the output parameter and hides the member function of the same
    // name; the caller does the actual clean-up.
    const QDir place(location);
    // Any name with this beginning blocks the location, whatever its disc number, so folders of an
    // earlier set cannot mix with the new one. Hidden entries count as well.
    if (!place.entryList({QStringLiteral("Write_this_on*")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty()) {
        Inform(QStringLiteral("The location you specified already contains a folder with a project ready for CD distribution. Please remove that folder or select a different location."));
        return false;
    }
    // Without a frames operations window the step counts as not cancelled.
    const bool cancelled = showFramesOperations ? showFramesOperations() : false;
    if (cancelled) {
        *cleanUp = true;
        return false;
    }
    const QString contents = input_.project.ConfigPath + QStringLiteral("CDContents");
    // assembleCdSet reads this index only after the compiler has finished. Looking for it now
    // avoids a long compilation that could not be turned into discs.
    if (!platform::FileExists(contents)) {
        Inform(QStringLiteral("File Not Found: ") + contents + Blank
                   + QStringLiteral("Operation Aborted. Go to the 'Distribution Properties' window to recreate this file."),
               MessageIcon::Critical, QStringLiteral("File Not Found"));
        return false;
    }
    const QString build = InstallerBuildFolder(input_.application);
    QDir().mkpath(build);
    // Only the file's existence is set up here; it is left empty. cleanUp deletes it by the same
    // name.
    QFile marker(build + QStringLiteral("Temp.dat"));
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marker.close();
    return true;
}

// Asked after the script is written but before old output is deleted, so a cancel here leaves an
// existing setup as it was. Modes other than 0 to 3 pass without a question.
bool InstallerBuildJob::confirm(qint16 mode, const QString& fileName)
{
    const QString output = SetupOutputFolder(input_.application);
    switch (mode) {
    case 0:
        return Ok(QStringLiteral("Varnholt is now ready to create a setup file for your project. The process may take a few minutes.")
                  + Blank + QStringLiteral("Click 'OK' to continue..."));
    case 1:
        return Ok(QStringLiteral("You have selected the option 'Installation split into several parts'.") + Blank
                  + QStringLiteral("Varnholt will split the setup program into several files the size of which is: ")
                  + QString::number(options_.SplitSizeMB)
                  + QStringLiteral("MB (to change this size, go to the 'Distribution Options' window). The resulting files will be created in the following folder:")
                  + Blank + output + Blank + QStringLiteral("Click 'OK' to continue..."));
    case 2:
        return Ok(QStringLiteral("You have selected the option 'Floppy disks distribution'.") + Blank
                  + QStringLiteral("Varnholt will split the setup program into several files that will fit onto several floppy disks. The resulting files will be created in the following folder:")
                  + Blank + output + Blank
                  + QStringLiteral("After the compilation process has completed, copy the resulting files SETUP and SETUP.1 to the first disk, SETUP.2 to the second disk, SETUP.3 to the third disk, and so on.")
                  + Blank + QStringLiteral("Click 'OK' to continue..."));
    case 3: {
        const QString first = QStringLiteral("You have selected the 'CD distribution' option. This will create one or more folders (depending on the number of CDs your project requires) called '")
            + CdFolderPrefix + QStringLiteral("X' (where is X is the number of the CD), which will be placed inside the folder you have specified under 'location'. The folder called '")
            + CdFolderPrefix + QStringLiteral("1' will contain a file called '") + fileName
            + QStringLiteral("' (and a sub-folder called 'Data') which will allow the end-user to install your project from the first CD.")
            + Blank + QStringLiteral("You will just have to write the contents of each '") + CdFolderPrefix
            + QStringLiteral("X' folder to the ROOT of a CD, using a CD-Writer.") + Blank + Crlf + QStringLiteral("Click 'OK' to continue...");
        // The notes appear only when the instructions were accepted; either box can cancel the
        // build.
        if (!Ok(first, QStringLiteral("Instructions")))
            return false;
        const QString second = QStringLiteral("Notes:") + Blank
            + QStringLiteral("1. The files you are about to create will not work until you write them on a CD. It is no use to run the file '")
            + fileName + QStringLiteral("' from the hard-disk.") + Blank
            + QStringLiteral("2. Make sure that your hard disk has enough free space to store the contents of the '") + CdFolderPrefix
            + QStringLiteral("X' folders before continuing.") + Blank
            + QStringLiteral("3. In order to test your project and make sure that everything works fine, it is recommended that you use rewritable CDs/DVDs.")
            + Blank + Crlf + QStringLiteral("Click 'OK' to continue...");
        return Ok(second, QStringLiteral("Instructions"));
    }
    default:
        return true;
    }
}

bool InstallerBuildJob::runCompiler()
{
    storage::ProgramRun run;
    // abort() merely sets the flag; the compiler is stopped when RunAndWait calls this function
    // and gets true.
    run.stop = [this] { return abort_; };
    run.outputLine = [this](const QByteArray& line) {
        // The prefix with its space is 9 characters long, so "progress 42" passes on 42. Text that
        // is not a number becomes 0, and lines without the prefix are ignored.
        if (line.startsWith("progress ") && progress)
            progress(line.mid(9).trimmed().toInt());
    };
    // A compiler that cannot start leaves no setup: that is reported below.
    storage::RunAndWait(SetupCompilerPath(input_.application), {QStringLiteral("/cc"), InstallerScriptPath(input_)}, &run);
    // Success is judged by the file and not by an exit code. This holds only because
    // StartCompilation deletes an earlier "Setup" first; a leftover one would pass for a new
    // result.
    if (platform::FileExists(SetupOutputFolder(input_.application) + QStringLiteral("Setup")))
        return true;
    // The compiler names the script line or the file it stopped at.
    const QString reason = run.errorOutput.trimmed();
    // After a stop asked for by the user, error output is no news, so only the cancel box follows.
    if (!run.stopped && !reason.isEmpty())
        Inform(QStringLiteral("The setup compiler stopped with this error:") + Blank + reason, MessageIcon::Critical, QStringLiteral("Error"));
    Inform(QStringLiteral("Operation Canceled"));
    return false;
}

InstallerBuildJob::Outcome InstallerBuildJob::StartCompilation(qint16 mode, const QString& fileNameText, const QString& locationText)
{
    if (running_)
        return Outcome::NotRun;
    running_ = true;
    abort_ = false;
    // Clears running_ on every way out, including the early returns and an exception. While it is
    // set, a second start gets NotRun; a callback that shows a box could otherwise lead to a
    // nested build sharing the same folders.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{running_};

    // The title names the runtime copy and the discs' game folder: it must stay one name.
    if (!input_.SoftwareTitle.isEmpty() && !IsSafeEntryName(input_.SoftwareTitle)) {
        Inform(QStringLiteral("The software title '") + input_.SoftwareTitle
                   + QStringLiteral("' cannot name a file: it holds a slash or a backslash. Please change it in the project properties."),
               MessageIcon::Critical, QStringLiteral("Error"));
        return Outcome::Ended;
    }
    QString fileName = fileNameText;
    const QString location = WithSeparator(locationText);
    QString target;
    bool replace = false;
    try {
        if (mode == 0 || mode == 3) {
            if (!checkFileName(fileName))
                return Outcome::Ended;
        }
        if (mode == 0) {
            // Only mode 0 fills in the target; the CD set works out its installer path from the
            // disc folder, and the split modes leave their files in the output folder.
            target = location + fileName;
            if (OrdinaryFileExists(target)) {
                if (show({QStringLiteral("Warning!"),
                          QStringLiteral("A file with the name you specified already exists. Do you want to replace it?"),
                          MessageIcon::Warning, MessageButtons::OkCancel})
                    != platform::AnswerOk) {
                    cleanUp();
                    return Outcome::Ended;
                }
                // The old file is only marked here. It is removed after the plugins, the script
                // and the confirmation have gone through, so cancelling until then keeps it.
                replace = true;
            }
        } else if (mode == 3) {
            bool cleanUpFirst = false;
            if (!prepareCdSet(location, &cleanUpFirst)) {
                if (cleanUpFirst)
                    cleanUp();
                return Outcome::Ended;
            }
        }
    } catch (const platform::FileError&) {
        Inform(QStringLiteral("Error during compilation."), MessageIcon::Critical, QStringLiteral("Error"));
        cleanUp();
        return Outcome::Ended;
    }

    // The runtime copy is staged in the build folder, so the project folder stays as it is.
    const QString build = InstallerBuildFolder(input_.application);
    QDir().mkpath(build);
    const QString runtimeCopy = build + input_.SoftwareTitle;
    if (!input_.SoftwareTitle.isEmpty()) {
        // QFile::copy does not overwrite, so a copy left from an earlier run has to go first. With
        // an empty title the path would be the build folder itself, hence the test above.
        QFile::remove(runtimeCopy);
        QFile::copy(RuntimeProgramPath(input_.application), runtimeCopy);
    }

    platform::MessageRequests pluginProblems;
    // The registered plugin service is used if it has a compile function; otherwise the default
    // above just empties the folder.
    const bool pluginsDone = InstallerPlugins().compilePlugins ? InstallerPlugins().compilePlugins(pluginProblems)
                                                               : CompileNoPlugins(input_.project.CompiledPluginsPath);
    showAll(pluginProblems);
    if (!pluginsDone) {
        cleanUp();
        return Outcome::Ended;
    }

    // Working on a copy keeps input_ and options_ unchanged. The mode passed in overrides the
    // loaded one, so StartCompilation can be called with a mode that differs from the options.
    InstallerScriptInput script = input_;
    script.options = options_;
    script.options.DistributionMode = mode;
    script.BuildFolder = build;
    platform::MessageRequests scriptProblems;
    // The same job can be run again, and the closing note must not list files from the previous
    // build.
    keptCopiesLeftOut_.clear();
    const bool scriptWritten = CreateFiles(script, scriptProblems, &keptCopiesLeftOut_);
    showAll(scriptProblems);
    // The user is not asked to confirm when the script could not be written.
    if (!scriptWritten || !confirm(mode, fileName)) {
        cleanUp();
        return Outcome::Ended;
    }

    // Leaves the script's path in the compiler's settings; the run below is also given a path on
    // its command line.
    platform::RegWriteString(platform::HKEY_CURRENT_USER, SetupCompilerSettingsKey, QStringLiteral("ScriptFile"), InstallerScriptPath(script));

    const QString output = SetupOutputFolder(input_.application);
    if (mode == 0 || mode == 3) {
        // Cleared beforehand because MoveFile starts with a rename, which refuses an existing
        // target.
        if (replace)
            QFile::remove(target);
        storage::DeleteFileIfExists(output + QStringLiteral("Setup"));
    } else if (mode == 1 || mode == 2) {
        // A split setup yields several files, so the whole folder is emptied: parts of an earlier,
        // larger setup would otherwise remain beside the new ones.
        if (QFileInfo(output).isDir())
            storage::DeleteAllFilesInFolder(output);
    }

    // Tested separately so that a missing compiler gets its own message instead of the plain
    // cancel box of runCompiler.
    if (!QFileInfo(SetupCompilerPath(input_.application)).isFile()) {
        Inform(QStringLiteral("Error. ISS Compiler was not found.") + Blank + QStringLiteral("Please contact the authors if the error persists."),
               MessageIcon::Critical, QStringLiteral("Error"));
        cleanUp();
        return Outcome::Ended;
    }

    phase(Phase::Compiling);
    if (enableCommands)
        enableCommands(false);
    if (!runCompiler()) {
        cleanUp();
        return Outcome::Ended;
    }
    if (!placeResult(mode, fileName, location, target)) {
        cleanUp();
        return Outcome::Ended;
    }
    // Called only after a successful result. The clean-up that follows still uses the job's
    // members and callbacks, so closeWindow must not destroy the job.
    if (closeWindow)
        closeWindow();
    cleanUp();
    return Outcome::Completed;
}

// Reached only when "Setup" exists in the output folder. Modes 0 and 3 move it away, while modes 1
// and 2 leave everything there and offer to open the folder. False makes the caller clean up and
// end the build.
bool InstallerBuildJob::placeResult(qint16 mode, const QString& fileName, const QString& location, const QString& target)
{
    const QString output = SetupOutputFolder(input_.application);
    const QString setup = platform::ResolvePath(output + QStringLiteral("Setup"));
    switch (mode) {
    case 0:
        if (!MoveFile(setup, target)) {
            Inform(QStringLiteral("Unable to move '") + output + QStringLiteral("Setup'  to  '") + target + QStringLiteral("'.") + Blank
                       + QStringLiteral("This is likely due to the fact that you selected a location that requires Administrator rights. Please try selecting your Desktop as the location where you want the executable to be created, and also verify that there is enough free space on your hard disk. Then launch the compilation again. If the error persists, please use the file that was generated at the following location: ")
                       + output + QStringLiteral("Setup") + Blank + QStringLiteral("Operation Aborted."),
                   MessageIcon::Critical);
            return false;
        }
        Inform(QStringLiteral("Operation Successfully Completed.") + Blank + QStringLiteral("The following file was successfully created:") + Crlf
               + target + keptCopiesNote());
        return true;
    case 1:
    case 2: {
        QString text = QStringLiteral("The setup files were created in the following folder:") + Blank + output + Blank;
        if (mode == 2)
            text += QStringLiteral("Copy the files SETUP and SETUP.1 to the first disk, SETUP.2 to the second disk, SETUP.3 to the third disk, and so on.") + Blank;
        // The text already ends with an empty line, so the 4 characters of the note's own leading
        // one are cut off. The other reports append the note directly after a sentence and need
        // them.
        if (!keptCopiesLeftOut_.isEmpty())
            text += keptCopiesNote().mid(Blank.size()) + Blank;
        text += QStringLiteral("Do you want to open that folder with Explorer now?");
        if (show({QString(), text, MessageIcon::Information, MessageButtons::YesNo}) == platform::AnswerYes)
            storage::Shell().open(QUrl::fromLocalFile(output));
        return true;
    }
    case 3:
        return assembleCdSet(fileName, location);
    default:
        return true;
    }
}

bool InstallerBuildJob::assembleCdSet(const QString& fileName, const QString& location)
{
    phase(Phase::Assembling);
    if (enableCommands)
        enableCommands(false);
    if (!Ok(QStringLiteral("Varnholt will now copy the resource files. The process may take a few minutes and may cause your computer to stop responding.")
            + Blank + QStringLiteral("Click 'OK' to continue."))) {
        Inform(QStringLiteral("Operation Canceled"));
        return false;
    }
    const QString contentsPath = platform::ResolvePath(input_.project.ConfigPath + QStringLiteral("CDContents"));
    storage::CdIndexFile contents;
    try {
        // The index supplies both the number of discs and the entries, so the folders made and the
        // files copied follow the same count.
        contents = storage::ReadCdIndexFile(contentsPath);
    } catch (const platform::FileError& error) {
        Inform(QStringLiteral("Unable to read '") + contentsPath + QStringLiteral("': ") + error.message() + Blank + QStringLiteral("Operation Aborted"),
               MessageIcon::Critical);
        return false;
    }
    MakeCdFolders(location, input_.SoftwareTitle, contents.cdCount);
    const QStringList failed = CopyCdMedia(location, input_.SoftwareTitle, input_.project, contents.cdCount, contents.entries);
    if (!failed.isEmpty()) {
        Inform(QStringLiteral("The following files could not be copied:") + Crlf + failed.join(Crlf) + Blank + QStringLiteral("Operation Aborted"),
               MessageIcon::Critical);
        return false;
    }
    const QString output = SetupOutputFolder(input_.application);
    const QString installer = DiscFolder(location, 1) + u'/' + fileName;
    // The count is tested first: with no discs there is no folder for disc 1, and "Setup" must
    // stay where it is. Moving the installer last means that disc 1 gets it only after all the
    // media were copied.
    if (contents.cdCount < 1 || !MoveFile(platform::ResolvePath(output + QStringLiteral("Setup")), installer)) {
        Inform(QStringLiteral("Unable to rename '") + output + QStringLiteral("Setup'  as  '") + installer + QStringLiteral("'.") + Blank
                   + QStringLiteral("Operation Aborted"),
               MessageIcon::Critical);
        return false;
    }
    QString folders;
    for (qint16 n = 1; n <= contents.cdCount; ++n)
        folders += DiscFolder(location, n) + Crlf;
    Inform(QStringLiteral("Operation Successfully Completed.") + Blank
           + QStringLiteral("The folder(s) listed below were successfully created. They contain all the necessary files and folders to install and run the project from CD/DVD. ")
           + Blank + folders + Blank
           + QStringLiteral("To complete the process you just have to write the contents of each of those folders to the root of a CD, using a CD-Writer. Then you will be able to test the project by running the file '")
           + fileName + QStringLiteral("' directly from the CD#1.") + keptCopiesNote());
    return true;
}

QString InstallerBuildJob::keptCopiesNote() const
{
    return KeptCopiesLeftOutNote(keptCopiesLeftOut_, input_.project.ProjectPath);
}

// Can run at any stage, even before anything was staged, because QFile::remove merely returns
// false for a missing file. The output folder is left alone, so a setup that could not be moved is
// still there for the user.
void InstallerBuildJob::cleanUp()
{
    const QString build = InstallerBuildFolder(input_.application);
    // With an empty title no runtime copy was staged, and the path would name the build folder
    // instead of a file.
    if (!input_.SoftwareTitle.isEmpty())
        QFile::remove(build + input_.SoftwareTitle);
    // The staged files go before the folder that holds them.
    QFile::remove(build + QStringLiteral("Temp.dat"));
    storage::RemoveFolder(build);
    QFile::remove(InstallerScriptPath(input_));
    const QString plugins = input_.project.CompiledPluginsPath;
    if (!plugins.isEmpty() && QFileInfo(plugins).isDir()) {
        storage::DeleteAllFilesInFolder(plugins);
        storage::RemoveFolder(plugins);
    }
    // Returns the window to the name and place panel and undoes the disabling done before the
    // compilation and the CD assembly.
    phase(Phase::Idle);
    if (enableCommands)
        enableCommands(true);
}

} // namespace distribution

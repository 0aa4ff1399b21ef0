#pragma once
// Builds the installer of the open project with our setup compiler: one setup file moved to the
// chosen place, a setup split into parts or for floppy disks left in the compiler's "Output"
// folder beside the script, or a set of CD folders. The job checks the name and the place, stages
// the game's runtime copy (and, for a CD set, the multi-disc marker) in a private build folder,
// compiles the plugins, writes the script, runs the compiler and places the result; whatever
// happens it removes what it staged. The author's files in the project folder are never touched.
//
// The job has no window: its window (frmCompile) shows the panels and links it asks for, shows
// the frames operations window for the CD choices, and closes when asked.
#include "distribution/DistributionOptionsFile.h"
#include "distribution/InstallerScript.h"
#include "platform/MessageBox.h"
#include "storage/MultiCdPlay.h"
#include "storage/ProjectPaths.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace distribution {

// The CD folders' name prefix: "Write_this_on_CD#" + n.
inline const QString CdFolderPrefix = QStringLiteral("Write_this_on_CD#");

// The settings section in which our setup compiler is told its last script.
inline const QString SetupCompilerSettingsKey = QStringLiteral("Software\\Varnholt\\Setup Compiler");

// The project's settings and paths as the script writer takes them; the job fills in the options,
// the build folder and the plugins' text itself.
using InstallerBuildInput = InstallerScriptInput;

// AppPath + "Data/run" and AppPath + "Data/setup-compiler".
QString RuntimeProgramPath(const storage::ApplicationPathState& application);
QString SetupCompilerPath(const storage::ApplicationPathState& application);
// UserDataPath + "Output/".
QString SetupOutputFolder(const storage::ApplicationPathState& application);
// The private folder where the runtime copy and the marker are staged.
QString InstallerBuildFolder(const storage::ApplicationPathState& application);

// Copies the media of the CD set into the discs' folders under their compiled names; what the
// assembly and its benchmark share. Entries with an empty or unsafe name (a separator, "." or
// ".."), a disc outside 1..discs or a folder kind other than 1 and 2 are passed over, and so is a
// source that is missing. Answers the sources that exist but could not be copied.
QStringList CopyCdMedia(const QString& location, const QString& softwareTitle, const storage::ProjectPathState& project,
                        qint16 discs, const QList<storage::CdIndexEntry>& entries);
// Makes the folders and Cd.txt of discs 1..discs in the location.
void MakeCdFolders(const QString& location, const QString& softwareTitle, qint16 discs);

// Why the setup file name typed in modes 0 and 3 is refused, in the order of the checks: empty, a
// character that file names may not hold, or the name of one of the program's own files.
enum class SetupNameProblem { None, Empty, InvalidCharacters, Protected };
SetupNameProblem CheckSetupFileName(const QString& fileName);
// The box of each refusal: "Please enter a valid file name.", the invalid-characters box of
// storage/Validation.h, or "Sorry, the selected file is protected..."; the window shows it
// (distribution/windows/SetupNameBox.h).
platform::MessageRequest SetupNameProblemBox(SetupNameProblem problem);

class InstallerBuildJob {
public:
    // What the window shows: idle (name and place), the compiler running, the CD assembly.
    enum class Phase { Idle, Compiling, Assembling };
    enum class Outcome { NotRun, Ended, Completed };

    explicit InstallerBuildJob(InstallerBuildInput input);

    // The window's side.
    std::function<void(Phase)> showPhase;
    std::function<void(bool enabled)> enableCommands;
    std::function<void(SetupNameProblem)> refuseFileName;      // why step 1 refused the name
    std::function<void(const QString& fileName)> setFileName; // the name as step 1 leaves it
    std::function<bool()> showFramesOperations;               // true when it was cancelled
    std::function<void()> closeWindow;                        // after a successful result
    std::function<void(int percent)> progress;                // while the compiler runs
    // Every box of the build, in order: its questions (answered) and its reports. Unset, each box
    // is passed over with its first answer.
    platform::AskQuestion ask;

    // ClickOK: the options read again (LoadCompProperties), then StartCompilation with their mode.
    Outcome ClickOK(const QString& fileName, const QString& location);
    Outcome StartCompilation(qint16 mode, const QString& fileName, const QString& location);

    // Kills the setup compiler while it runs; the build then ends with "Operation Canceled".
    void abort() { abort_ = true; }
    bool isRunning() const { return running_; }

    const DistributionOptions& options() const { return options_; }
    void setOptions(const DistributionOptions& options) { options_ = options; }

private:
    bool checkFileName(QString& fileName);
    bool prepareCdSet(const QString& location, bool* cleanUp);
    bool confirm(qint16 mode, const QString& fileName);
    bool runCompiler();
    bool placeResult(qint16 mode, const QString& fileName, const QString& location, const QString& target);
    bool assembleCdSet(const QString& fileName, const QString& location);
    void cleanUp();
    // The closing report's paragraph naming the kept copies of damaged files left out; empty when none was.
    QString keptCopiesNote() const;
    void phase(Phase value);
    platform::MessageAnswer show(const platform::MessageRequest& box);
    void showAll(const platform::MessageRequests& boxes);
    bool Ok(const QString& text, const QString& title = QString());
    void Inform(const QString& text, platform::MessageIcon icon = platform::MessageIcon::Information,
                const QString& title = QString());

    InstallerBuildInput input_;
    DistributionOptions options_;
    bool abort_ = false;
    bool running_ = false;
    QStringList keptCopiesLeftOut_;
};

} // namespace distribution

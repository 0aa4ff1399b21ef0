/*
 * Produces a game in the two forms a player receives and runs the programs needed for that. For an
 * installation, the input returned by WriteInstallerScript goes to CompileAndInstall with the same
 * root; for a package, the file from BuildPackage goes to StartEditorOnPackage. Paths are joined
 * by plain concatenation, so root has to end in a slash. Project paths, settings root and clock
 * are process-wide, so the functions that set them reset them before returning.
 */
#include "GameInstaller.h"

#include "distribution/InstallerBuildInput.h"
#include "distribution/InstallerScript.h"
#include "distribution/PackageBuildJob.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace run_e2e {

// A crash, a failed start and a timeout all give -1, so callers need only compare with 0. After a
// failed start or a timeout *output keeps its earlier content.
int RunProgram(const QString& program, const QStringList& arguments, const QString& dataHome, QString* output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Leaving here destroys the QProcess, which kills a program that is still running.
    if (!process.waitForFinished(120000))
        return -1;
    *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

distribution::InstallerScriptInput WriteInstallerScript(const QString& projectFolder, const QString& root,
                                                        const distribution::DistributionOptions& options)
{
    // Loading the settings and building the input both work on the open project, so the paths must
    // be set first and may be reset only once the input is taken.
    storage::SetProjectPaths(projectFolder);
    platform::MessageRequests settingsProblems;
    storage::LoadProjectInformation(settingsProblems);
    EXPECT_TRUE(settingsProblems.isEmpty());
    distribution::InstallerScriptInput input = distribution::BuildInputOfOpenProject();
    input.options = options;
    // A project without a name takes its folder's: "/tmp/a/Porch" gives "Porch".
    if (input.ProjectName.isEmpty())
        input.ProjectName = QDir(projectFolder).dirName();
    storage::ResetProjectPaths();
    input.application.SchemesPath = projectFolder + QStringLiteral("/Schemes/");
    input.application.UserDataPath = root + QStringLiteral("user/");
    input.application.MessagesPath = QStringLiteral(VH_FIXTURES_DIR "/installer_texts/");
    input.application.SoftwareIconsPath = projectFolder + QStringLiteral("/Areas/");
    input.BuildFolder = root + QStringLiteral("build/");
    QDir().mkpath(input.application.UserDataPath);
    QDir().mkpath(input.BuildFolder);
    // QFile::copy does not overwrite, so a program already staged under that title in the same
    // root stays.
    QFile::copy(QStringLiteral(VH_RUN_PROGRAM), input.BuildFolder + input.SoftwareTitle);
    platform::MessageRequests problems;
    EXPECT_TRUE(distribution::CreateFiles(input, problems));
    EXPECT_TRUE(problems.isEmpty());
    return input;
}

// The installer is looked for in "Output/Setup" below the input's UserDataPath. Both programs
// share one data home under root, which keeps desktop entries out of the user's own.
QString CompileAndInstall(const distribution::InstallerScriptInput& input, const QString& root, const QString& folder)
{
    QString output;
    if (RunProgram(QStringLiteral(VH_SETUP_COMPILER), {QStringLiteral("/cc"), distribution::InstallerScriptPath(input)},
                   root + QStringLiteral("xdg"), &output) != 0)
        return QStringLiteral("the setup compiler failed: ") + output;
    if (RunProgram(input.application.UserDataPath + QStringLiteral("Output/Setup"),
                   {QStringLiteral("--silent"), QStringLiteral("--dir"), folder}, root + QStringLiteral("xdg"), &output) != 0)
        return QStringLiteral("the installer failed: ") + output;
    return QString();
}

QString BuildPackage(const QString& projectFolder, const QString& root, const QString& packagePath,
                     const QString& projectName, const QString& title)
{
    platform::SettingsStore::SetDefaultRootFolder(root + QStringLiteral("build-settings"));
    distribution::PackageBuildInput input;
    input.projectPath = projectFolder;
    input.sharedTempPath = root + QStringLiteral("BuildTemp");
    input.packagePath = packagePath;
    input.settings = {projectName, title, QString(), QStringLiteral("1.0"), QString(), QString()};
    platform::ScopedRecordingMessageBox messages;
    // The answer has to be queued before the job runs, because the job blocks on its questions.
    messages.queueAnswer(platform::AnswerNo);
    platform::FakeClock clock;
    platform::SetClock(&clock);
    const auto outcome = distribution::PackageBuildJob(input).run();
    // The clock is a local object, so the global pointer to it must be cleared before this
    // function returns.
    platform::SetClock(nullptr);
    storage::ResetProjectPaths();
    storage::ClearProjectSettings();
    platform::SettingsStore::SetDefaultRootFolder(QString());
    if (outcome != distribution::PackageBuildJob::Outcome::Completed)
        return QStringLiteral("the package was not built (outcome %1): ").arg(int(outcome))
               + (messages.shown().isEmpty() ? QString() : messages.shown().last().text);
    return QString();
}

// The caller owns the process and has to keep it alive while the editor is in use. True means only
// that the process started, not that a window is up.
bool StartEditorOnPackage(QProcess& editor, const QString& editorProgram, const QString& package, const QString& root,
                          const QString& display, const QProcessEnvironment& environment)
{
    editor.setProgram(editorProgram);
    editor.setArguments({package});
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    all.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    all.insert(QStringLiteral("DISPLAY"), display);
    all.insert(QStringLiteral("HOME"), root + QStringLiteral("home"));
    all.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("config"));
    // Inserted last, so the caller's values win: a QT_QPA_PLATFORM passed in replaces "xcb".
    all.insert(environment);
    editor.setProcessEnvironment(all);
    editor.start();
    return editor.waitForStarted(30000);
}

// Matches the HOME that StartEditorOnPackage sets, so both need the same root.
QString EditorSharedTemp(const QString& root)
{
    return root + QStringLiteral("home/Documents/Varnholt v4.7/Shared/Temp/");
}

} // namespace run_e2e

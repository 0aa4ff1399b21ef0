#include "shell/windows/MainMenuSeams.h"
#include "platform/InstalledService.h"

#include "distribution/PackageBuildJob.h"
#include "distribution/windows/frmProjectCompiler.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/windows/OpenFileDialog.h"

namespace shell {

namespace {

platform::InstalledService<MainMenuWindows, MainMenuWindows> installedWindows;

} // namespace

MainMenuWindows& LaterWindows()
{
    return installedWindows.get();
}

void SetLaterWindows(MainMenuWindows* windows)
{
    installedWindows.install(windows);
}

void MainMenuWindows::CompilePackage(const QString& packagePath)
{
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    distribution::PackageBuildInput input;
    input.projectPath = storage::ProjectPaths().ProjectPath;
    input.sharedTempPath = storage::ApplicationPaths().SharedTempPath;
    input.packagePath = packagePath;
    input.settings = {project.ProjectName, project.SoftwareTitle, project.AuthorName,
                      project.SoftwareVersion, project.AuthorEmail, project.AuthorHomepage};
    distribution::frmProjectCompiler compiler;
    compiler.ShowAndCompile(input);
}

QString MainMenuWindows::BrowseForFolder(QWidget* owner, const QString& prompt)
{
    return storage::BrowseForFolder(owner, prompt);
}

void RecordingMainMenuWindows::OpenFrameInEditor(const QString& frame)
{
    record("OpenFrameInEditor", {frame});
    if (onOpenFrameInEditor)
        onOpenFrameInEditor();
}

void RecordingMainMenuWindows::ShowFrameProperties(const QString& frame)
{
    record("ShowFrameProperties", {frame});
    if (onFrameProperties)
        onFrameProperties();
}

void RecordingMainMenuWindows::ShowDistributionOptions()
{
    record("ShowDistributionOptions");
    if (onDistributionOptions)
        onDistributionOptions();
}

} // namespace shell

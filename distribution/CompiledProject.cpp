/*
 * Keeps the path of the unpacked package folder and carries out the shutdown that removes it.
 * EndCompiledProject reads the path from CompiledProject(), deletes that folder and ends the
 * program through Ender(). Both values are function-local statics, so the whole process shares
 * them.
 */
#include "distribution/CompiledProject.h"

#include "distribution/QuietFolders.h"
#include "platform/Clock.h"
#include "platform/FolderOwnership.h"
#include "platform/MessageBox.h"
#include "storage/RunningMode.h"

#include <QCoreApplication>

namespace distribution {
namespace {

std::function<void()>& Ender()
{
    static std::function<void()> ender;
    return ender;
}

void EndProgram()
{
    if (Ender())
        Ender()();
    else
        QCoreApplication::exit(0);
}

} // namespace

CompiledProjectState& CompiledProject()
{
    static CompiledProjectState state;
    return state;
}

void ResetCompiledProject()
{
    CompiledProject() = CompiledProjectState();
}

void SetProgramEnder(std::function<void()> ender)
{
    Ender() = std::move(ender);
}

void EndCompiledProject(const platform::AskQuestion& ask, bool noWaitBeforeRemovingTemp,
                        const std::function<void()>& hideTitleScreen, const platform::JobPointerSetter& pointer)
{
    // A copy, because events run during the waits below and a handler that changes the shared
    // state must not redirect the removal.
    const QString folder = CompiledProject().ExtractedProjectPath;
    if (folder.isEmpty() || !storage::RunningMode().RunCompiledProjectMode) {
        if (ask)
            ask({QStringLiteral("Error"),
                 QStringLiteral("Error in EndCompiledProject: no extracted project path specified. Please inform the authors of Varnholt."),
                 platform::MessageIcon::Critical, platform::MessageButtons::Ok});
        EndProgram();
        // Needed because the default ender only asks the event loop to exit and then comes back
        // here.
        return;
    }
    if (hideTitleScreen)
        hideTitleScreen();
    platform::LetEventsRun();
    platform::Wait(10);
    if (!noWaitBeforeRemovingTemp)
        platform::Wait(5000);
    if (pointer)
        pointer(platform::JobPointer::Hourglass);
    RemoveWholeFolder(folder);
    if (pointer)
        pointer(platform::JobPointer::Default);
    platform::ReleaseFolder(folder);
    platform::LetEventsRun();
    platform::Wait(510);
    // Cleared before the end is requested, so a repeated call takes the error branch instead of
    // removing the folder again.
    CompiledProject().ExtractedProjectPath.clear();
    EndProgram();
}

} // namespace distribution

/*
 * Prepares a project for play and shows what went wrong on the way: first the collected boxes,
 * then a test run's failure, then the missing settings warning.
 */
#include "storage/windows/GameStartBoxes.h"

#include "platform/MessageBox.h"
#include "storage/windows/GameErrorBoxes.h"
#include "storage/InterfaceTexts.h"

namespace storage {

void ShowMissingSettingsWarning(const platform::Error& missingSettings)
{
    platform::ShowMessage(missingSettings.words(), platform::MessageIcon::Warning, InterfaceText(29));
}

void ShowTestRunFailure(const platform::Error& failure)
{
    ShowGameErrorBox(QStringLiteral(" Error initializing project.\n\n") + failure.words());
}

bool InitializeProjectOrEndRun(const QString& programFolder)
{
    const ProjectStart start = InitializeProject(programFolder);
    platform::ShowMessages(start.boxes);
    if (start.testRunFailure)
        ShowTestRunFailure(*start.testRunFailure);
    // A test run's failure alone does not stop the run; only ready() decides. When it is false,
    // missingSettings must hold an error, because it is dereferenced next.
    if (start.ready())
        return true;
    ShowMissingSettingsWarning(*start.missingSettings);
    EndRunWithoutSettings();
    return false;
}

} // namespace storage

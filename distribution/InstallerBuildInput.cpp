/*
 * Fills an installer build's input from the global state of the open project, so a project must be
 * open before the call.
 */
#include "distribution/InstallerBuildInput.h"

#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

namespace distribution {

InstallerBuildInput BuildInputOfOpenProject()
{
    const storage::ProjectSettingsState& settings = storage::ProjectSettings();
    // Fields not assigned below keep the initial values of InstallerBuildInput. A further project
    // setting that the build needs has to be carried over here too.
    InstallerBuildInput input;
    input.project = storage::ProjectPaths();
    input.application = storage::ApplicationPaths();
    input.ProjectName = settings.ProjectName;
    input.SoftwareTitle = settings.SoftwareTitle;
    input.SoftwareVersion = settings.SoftwareVersion;
    input.SchemeName = settings.SchemeName;
    input.InventoryCustomGraphics = settings.InventoryCustomGraphics;
    input.InventoryButtonPicture = settings.InventoryButtonPicture;
    input.InventoryBackgroundPicture = settings.InventoryBackgroundPicture;
    return input;
}

} // namespace distribution

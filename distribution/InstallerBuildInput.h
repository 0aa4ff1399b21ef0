#pragma once
// The installer build's own input taken from the open project: its paths, the application's
// folders and the project settings that the script writer needs. The window of the build and the
// tests that build the sample's installer start from the same input.
#include "distribution/InstallerBuildJob.h"

namespace distribution {

// The open project's paths and settings and the application's paths as they are now; the options,
// the build folder and the plugins' text are the job's to fill in.
InstallerBuildInput BuildInputOfOpenProject();

} // namespace distribution

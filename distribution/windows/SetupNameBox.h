#pragma once
// The box of a setup file name that the installer build refuses (distribution/InstallerBuildJob.h).
#include "distribution/InstallerBuildJob.h"

namespace distribution {

void ShowSetupNameProblem(SetupNameProblem problem);

} // namespace distribution

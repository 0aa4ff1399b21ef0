#pragma once
// The warning of a project that cannot be prepared for play (storage/GameInitialisation.h).
#include "storage/GameInitialisation.h"

namespace storage {

// The warning naming the missing settings file, titled with interface text 29.
void ShowMissingSettingsWarning(const platform::Error& missingSettings);
// The game's error box for the error that ended a test run's preparation.
void ShowTestRunFailure(const platform::Error& failure);

// InitializeProject, showing the error that ended a test run's preparation; a project without its
// settings file gets the warning naming the file, then the run ends (EndRunWithoutSettings) and
// the answer is false.
bool InitializeProjectOrEndRun(const QString& programFolder);

} // namespace storage

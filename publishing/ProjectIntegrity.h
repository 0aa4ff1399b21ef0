#pragma once
// The check before an export: every problem that would break the exported game or show it wrong
// on the project's target platform, one line each ("- ..."), in the order found. With repair,
// each faulty element is switched off in the collections so the export can go on without it.
#include "publishing/ExportQuestions.h"
#include "publishing/ProjectDataStructure.h"

#include <optional>

namespace publishing {

// frames: each record with its "hotspots". A record that lacks a value ends the walk and sets
// failure (kind ConsistencyCheck); the texts and repairs up to it stay.
QStringList CheckProjectIntegrity(ProjectCollection& frames, const ProjectCollection& files,
                                  const ProjectCollection& variables, bool repair, bool skipCursorCheck,
                                  std::optional<ExportFailure>& failure);

} // namespace publishing

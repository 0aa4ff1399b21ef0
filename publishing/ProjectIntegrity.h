#pragma once
// The check before an export: every problem that would break the exported game or show it wrong
// on the project's target platform, one line each ("- ..."), in the order found. With repair,
// each faulty element is switched off in the collections so the export can go on without it.
#include "publishing/ProjectDataStructure.h"

namespace publishing {

// frames: each record with its "hotspots". A record that lacks a value ends the walk with the
// "Unable to check consistency" box; the texts and repairs up to it stay.
QStringList CheckProjectIntegrity(ProjectCollection& frames, const ProjectCollection& files,
                                  const ProjectCollection& variables, bool repair, bool skipCursorCheck);

// The warnings question that both exports ask when the check listed problems: true to go on
// (nothing listed, or "Continue anyway"), false when the author cancelled or closed the box.
bool ContinueDespiteWarnings(const QStringList& problems);

} // namespace publishing

#pragma once
// A hotspot of the open frame as the frame editor reads it from the working folder: its
// appearance file "<n>a.dat", and for a file of an older version that ends after its two variable
// lists, the GIF speed from the fifth item of the older "<n>c.dat". Nothing carries over from one
// hotspot to the next: a speed neither file gives is 50.
#include "storage/FramePacking.h"
#include "storage/HotspotAppearance.h"

namespace frame_editor {

// Reads hotspot number from folder; throws FileError when "<n>a.dat" is missing or damaged. The
// files that unpacked holds are taken from it, the others read from the folder.
storage::HotspotAppearance ReadEditorHotspot(const QString& folder, int number,
                                             const storage::UnpackedWorkingFiles* unpacked = nullptr);

// "<folder><n>a.dat" (and b, c, d).
QString HotspotFilePath(const QString& folder, int number, char letter);

} // namespace frame_editor

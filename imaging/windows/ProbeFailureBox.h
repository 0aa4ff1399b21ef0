#pragma once
// The box of a picture whose size could not be read from its header (imaging/cImageInfo.h).
#include <QString>

namespace imaging {

// "Image probably too big", naming what cImageInfo::ReadImageInfo answered (its words), with one
// "Close" button, centre of the screen.
void ShowProbeFailure(const QString& description);

} // namespace imaging

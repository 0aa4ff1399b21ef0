/*
 * Tests the project's initial frame: the name must be plain before FrameExists, whose 0 means
 * found, is asked.
 */
#include "storage/InitialFrameCheck.h"

#include "storage/ProjectFrames.h"
#include "storage/ProjectSettings.h"
#include "storage/SafeNames.h"

namespace storage {

bool InitialFrameChosen()
{
    const QString& frame = ProjectSettings().InitialFrame;
    return IsPlainName(frame) && FrameExists(frame) == 0;
}

} // namespace storage

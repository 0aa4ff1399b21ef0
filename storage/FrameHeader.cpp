/*
 * Fills the shared current-frame state from a frame's settings file, either field by field for the
 * game or as a whole for the frame editor.
 */
#include "storage/FrameHeader.h"

#include "platform/FileError.h"
#include "storage/FrameSettingsFile.h"
#include "storage/GameErrorBox.h"
#include "storage/RecordItems.h"

namespace storage {

void ReadFrameHeader(const QString& frame, platform::MessageRequests& problems)
{
    CurrentFrameState& current = CurrentFrame();
    current.CurrentFrameName = frame;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(FrameSettingsPath(frame));
        RecordItems items(reader, RecordSource::WorkingFile);
        current.FrameStyle = items.integer();
        current.FrameBackground = items.text();
        current.FrameTiled = items.boolean();
    } catch (const platform::FileError& error) {
        problems.append(GameErrorBox(QStringLiteral(" Unable to load the frame called '") + frame + QStringLiteral("'. ")
                                     + error.message()));
        // Leaves before the hotspot count is read, so the count and the fields after the failing
        // item still hold what they held before the call.
        return;
    }
    current.FrameHotspotCount = ReadHotspotsCount(frame, problems);
}

void ReadFrameHeaderForEditing(const QString& frame)
{
    // The reset comes before the name is set, which it would otherwise clear; the name is set
    // before the file is opened, so it stands even when the reading throws.
    ResetCurrentFrame();
    CurrentFrame().CurrentFrameName = frame;
    platform::SequentialReader reader = platform::SequentialReader::fromFile(FrameSettingsPath(frame));
    RecordItems items(reader, RecordSource::WorkingFile);
    // All three or none: a half-read header would mix the file's values with the empty ones.
    CurrentFrameState read = CurrentFrame();
    read.FrameStyle = items.integer();
    read.FrameBackground = items.text();
    read.FrameTiled = items.boolean();
    CurrentFrame() = read;
}

} // namespace storage

#include "storage/FrameHeader.h"

#include "platform/FileError.h"
#include "storage/FrameSettingsFile.h"
#include "storage/GameErrorBox.h"
#include "storage/RecordItems.h"

namespace storage {

void ReadFrameHeader(const QString& frame)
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
        ShowGameErrorBox(QStringLiteral(" Unable to load the frame called '") + frame + QStringLiteral("'. ")
                         + error.message());
        return;
    }
    current.FrameHotspotCount = ReadHotspotsCount(frame);
}

} // namespace storage

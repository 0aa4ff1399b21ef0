#pragma once
// The checks that the frame properties dialog runs before OK saves: in a fixed order, the first
// that fails names its message, its title and the tab that holds the faulty setting. A few steps
// correct a value silently instead; those corrections stay in the values whatever comes after.
#include "properties/FramePropertiesValues.h"

#include <QString>

namespace properties {

// Tabs of the dialog by page number.
enum FrameTab { TabGeneral = 0, TabAction = 1, TabAudio = 2, TabAdvanced = 3, TabPlugins = 4, NoTab = -1 };

struct FrameCheckResult {
    bool valid = true;
    int step = 0;          // the failing step (1 to 20; texts that would break the file at 4); 0 when valid
    int tab = NoTab;       // the tab to select, or NoTab
    QString title;         // empty: the editor's own title
    QString message;
};

// Runs the checks on the values (changing them where a step corrects silently). The project size
// bounds the video coordinates.
FrameCheckResult CheckFrameValues(FramePropertiesValues& values, int projectWidth, int projectHeight);

} // namespace properties

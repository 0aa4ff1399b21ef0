#pragma once
// The checks of the hotspot dialog's OK, in their fixed order: the first that fails names the page
// to show and the message; a few settings are corrected silently on the way, and those
// corrections stay in the values whatever the outcome.
#include "properties/HotspotDialogValues.h"

#include <QString>

#include <functional>

namespace properties {

struct HotspotCheckEnvironment {
    QString areasPath;      // pictures
    QString framesPath;     // looping videos
    int projectWidth = 640;
    int projectHeight = 480;
    // The warning before closing the program; true for Yes. Without it the answer is No.
    std::function<bool()> confirmClose;
};

// Pages of the dialog, by index.
enum HotspotPage : int { PageGeneral = 0, PageAction = 1, PageAudio = 2, PageItem = 3, PageVariables = 4,
                         PageAdvanced = 5, PagePlugins = 6 };

struct HotspotCheckResult {
    bool valid = true;
    int row = 0;            // the failing row, 1 to 24; 0 when valid
    int page = -1;          // the page to show; -1 for none
    QString message;        // the information box's text; empty when the row asked its own question
    QString title;          // its own title, else the editor's default
    bool noQuotes = false;  // the shared "no quotation marks" box instead of message
};

HotspotCheckResult CheckHotspotValues(HotspotDialogValues& values, const HotspotCheckEnvironment& environment);

} // namespace properties

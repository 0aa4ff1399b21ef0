/*
 * Shows the game's error boxes and lends the game a box host that uses windows. The keeper objects
 * share one static host through a count, and the earlier host is remembered for when the last
 * keeper goes.
 */
#include "storage/windows/GameErrorBoxes.h"

namespace storage {
namespace {

WindowGameBoxes windowHost;
// With two keepers the count goes 0, 1, 2: only the first step installs the host, and only the
// return to 0 can restore the earlier one.
int windowHostKeepers = 0;
GameBoxHost* hostBeforeWindows = nullptr;

} // namespace

void ShowGameErrorBox(const QString& afterIntroduction, bool skipWhileStopping)
{
    if (SkipGameErrorBox(skipWhileStopping))
        return;
    platform::ShowMessages({GameErrorBox(afterIntroduction)});
}

void WindowGameBoxes::ShowGameBox(const platform::MessageRequest& box)
{
    platform::ShowMessages({box});
}

ScopedGameBoxHost::ScopedGameBoxHost()
{
    if (windowHostKeepers++ == 0) {
        hostBeforeWindows = InstalledGameBoxHost();
        SetGameBoxHost(&windowHost);
    }
}

ScopedGameBoxHost::~ScopedGameBoxHost()
{
    // A host installed over the window host since (a test's) stays.
    if (--windowHostKeepers == 0 && InstalledGameBoxHost() == &windowHost)
        SetGameBoxHost(hostBeforeWindows);
}

} // namespace storage

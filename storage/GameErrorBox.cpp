/*
 * Builds the game's error box and passes it to the host in use. ReportGameErrorBox first asks
 * SkipGameErrorBox, then hands the finished box to GameBoxes, which falls back to a static holder
 * when no host is installed. Installing a host later does not pass on the boxes already held.
 */
#include "storage/GameErrorBox.h"

#include "platform/InstalledService.h"
#include "storage/EngineStatus.h"
#include "storage/InterfaceTexts.h"

#include <QDebug>

namespace storage {
namespace {

platform::InstalledService<GameBoxHost> installedHost;

} // namespace

QString GameErrorBoxText(const QString& afterIntroduction)
{
    return InterfaceText(30) + QStringLiteral("\n\n") + InterfaceText(31) + afterIntroduction;
}

platform::MessageRequest GameErrorBox(const QString& afterIntroduction)
{
    return {InterfaceText(29), GameErrorBoxText(afterIntroduction), platform::MessageIcon::Critical,
            platform::MessageButtons::Ok};
}

bool SkipGameErrorBox(bool skipWhileStopping)
{
    // Both must be true: a caller that passes false gets its box even while the game is stopping.
    return skipWhileStopping && EngineStatus().GameStopping;
}

void HeldGameBoxes::ShowGameBox(const platform::MessageRequest& box)
{
    // Nothing here empties the list, so it grows until whoever reads it clears it.
    held.append(box);
    qWarning().noquote() << "A game box was given while no window could show it:" << box.text;
}

GameBoxHost& GameBoxes()
{
    if (GameBoxHost* host = installedHost.installed())
        return *host;
    return HeldGameBoxesWithoutHost();
}

void SetGameBoxHost(GameBoxHost* host)
{
    installedHost.install(host);
}

GameBoxHost* InstalledGameBoxHost()
{
    return installedHost.installed();
}

HeldGameBoxes& HeldGameBoxesWithoutHost()
{
    static HeldGameBoxes held;
    return held;
}

void ReportGameErrorBox(const QString& afterIntroduction, bool skipWhileStopping)
{
    if (SkipGameErrorBox(skipWhileStopping))
        return;
    GameBoxes().ShowGameBox(GameErrorBox(afterIntroduction));
}

} // namespace storage

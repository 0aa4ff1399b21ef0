#include "storage/GameErrorBox.h"

#include "platform/MessageBox.h"
#include "storage/EngineStatus.h"
#include "storage/InterfaceTexts.h"

namespace storage {

QString GameErrorBoxText(const QString& afterIntroduction)
{
    return InterfaceText(30) + QStringLiteral("\n\n") + InterfaceText(31) + afterIntroduction;
}

void ShowGameErrorBox(const QString& afterIntroduction, bool skipWhileStopping)
{
    if (skipWhileStopping && EngineStatus().GameStopping)
        return;
    platform::ShowMessage(GameErrorBoxText(afterIntroduction), platform::MessageIcon::Critical, InterfaceText(29));
}

} // namespace storage

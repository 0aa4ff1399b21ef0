/*
 * Keeps one program-wide table of service pointers, filled on first use with shared do-nothing
 * objects and changed in place afterwards.
 */
#include "player/windows/GameServices.h"

#include "storage/FrameHeader.h"

namespace player {
namespace {

GameServiceSet NullServices()
{
    // Static because the returned set holds bare pointers, which must outlive this call.
    static NullScriptHost scriptHost;
    static NullMedia media;
    static NullEffects effects;
    static NullInventory inventory;
    static NullScene scene;
    static NullDialogue dialogue;
    static NullSavedGames savedGames;
    static NullGameReturn gameReturn;
    return {&scriptHost, &media, &effects, &inventory, &scene, &dialogue, &savedGames, &gameReturn};
}

} // namespace

void SceneService::ReadFrameHeader(const QString& frame)
{
    if (const std::optional<platform::MessageRequest> box = storage::ReadFrameHeader(frame))
        platform::ShowMessages({*box});
}

GameServiceSet& GameServices()
{
    static GameServiceSet services = NullServices();
    return services;
}

void ResetGameServices()
{
    // Overwrites all eight pointers in place, so references already obtained stay valid; the
    // replaced services are not deleted.
    GameServices() = NullServices();
}

} // namespace player

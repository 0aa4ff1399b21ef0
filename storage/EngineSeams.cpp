/*
 * Holds the services that other subsystems install and hands them to the shared code. The window
 * link may be nullptr, so its callers must test it; the other three getters return a reference
 * that can be called at once.
 */
#include "storage/EngineSeams.h"
#include "platform/InstalledService.h"

namespace storage {
namespace {

// Not owned: whoever sets it must set nullptr before the window is destroyed.
GameWindowLink* loadedWindow = nullptr;
// The second type is the service that get() falls back to while none is installed.
platform::InstalledService<ComponentRegistrar, NullComponentRegistrar> installedRegistrar;
platform::InstalledService<CdIndexService, NullCdIndexService> installedCdIndex;
platform::InstalledService<RunEnd, NullRunEnd> installedRunEnd;

} // namespace

GameWindowLink* LoadedGameWindow()
{
    return loadedWindow;
}

void SetLoadedGameWindow(GameWindowLink* window)
{
    loadedWindow = window;
}

ComponentRegistrar& ComponentRegistration()
{
    return installedRegistrar.get();
}

void SetComponentRegistrar(ComponentRegistrar* registrar)
{
    installedRegistrar.install(registrar);
}

CdIndexService& CdIndex()
{
    return installedCdIndex.get();
}

void SetCdIndexService(CdIndexService* service)
{
    installedCdIndex.install(service);
}

RunEnd& RunEnding()
{
    return installedRunEnd.get();
}

void SetRunEnd(RunEnd* runEnd)
{
    installedRunEnd.install(runEnd);
}

} // namespace storage

#include "storage/EngineSeams.h"

namespace storage {
namespace {

GameWindowLink* loadedWindow = nullptr;
ComponentRegistrar* installedRegistrar = nullptr;
CdIndexService* installedCdIndex = nullptr;
RunEnd* installedRunEnd = nullptr;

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
    static NullComponentRegistrar null;
    return installedRegistrar ? *installedRegistrar : null;
}

void SetComponentRegistrar(ComponentRegistrar* registrar)
{
    installedRegistrar = registrar;
}

CdIndexService& CdIndex()
{
    static NullCdIndexService null;
    return installedCdIndex ? *installedCdIndex : null;
}

void SetCdIndexService(CdIndexService* service)
{
    installedCdIndex = service;
}

RunEnd& RunEnding()
{
    static NullRunEnd null;
    return installedRunEnd ? *installedRunEnd : null;
}

void SetRunEnd(RunEnd* runEnd)
{
    installedRunEnd = runEnd;
}

} // namespace storage

/*
 * Creates the action module and copies its request fields into a plain structure for the script
 * host.
 */
#include "scripting/host/ActionModuleLink.h"

namespace scripting::host {

ActionModuleLink::ActionModuleLink(ActionGameLink& game, VBScriptActionModule::Program program)
    : module_(new VBScriptActionModule(game, program))
{
}

// Returns a snapshot. Requests that scripts make later don't appear in it, so callers must ask
// again after each step that may run code.
ActionRequests ActionModuleLink::Requests() const
{
    ActionRequests requests;
    requests.sFrameToLoad = module_->sFrameToLoad;
    requests.iHotspotNumber = module_->iHotspotNumber;
    requests.iTransitionNumber = module_->iTransitionNumber;
    requests.dTransitionDuration = module_->dTransitionDuration;
    requests.bStopGame = module_->bStopGame;
    requests.bPopupLoadGame = module_->bPopupLoadGame;
    requests.bPopupSaveGame = module_->bPopupSaveGame;
    return requests;
}

} // namespace scripting::host

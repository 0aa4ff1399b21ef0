// The members of "Action" that carry requests and steer the game's flow: navigation, stop and
// quit, the save and load requests, menus, messages, hotspot state, simulated clicks, the
// transition's destination, click and hotspot information and control references. They raise
// no boxes of their own: the game operations they call report their own failures.
#include "vbscript/Value.h"

#include "scripting/action/ActionGameLink.h"
#include "scripting/action/ActionMembers.h"

namespace scripting::members {

vb::Value PopupSaveGame(ActionCall& call)
{
    call.module.bPopupSaveGame = true;
    return {};
}

vb::Value PopupLoadGame(ActionCall& call)
{
    call.module.bPopupLoadGame = true;
    return {};
}

vb::Value GoToFrame(ActionCall& call)
{
    // Every argument converts before any field changes: a bad one leaves the requests as they were.
    const QString frame = call.text(0);
    const double duration = call.number(1);
    const std::int16_t transition = call.integer(2);
    call.module.sFrameToLoad = frame;
    call.module.dTransitionDuration = duration;
    call.module.iTransitionNumber = transition;
    call.module.iHotspotNumber = 0;
    return {};
}

vb::Value ResetRemovedHotspots(ActionCall& call)
{
    call.link.ResetRemovedHotspots();
    return {};
}

vb::Value ResetModule(ActionCall& call)
{
    call.module.ResetModule();
    return {};
}

vb::Value StopEverything(ActionCall& call)
{
    call.link.StopGameAndShowMenus();
    return {};
}

vb::Value Message(ActionCall& call)
{
    call.link.DisplayTextMessage(call.text(0));
    return {};
}

vb::Value GetHotspotNumber(ActionCall& call)
{
    return vb::Value::integer(call.module.iHotspotNumber);
}

vb::Value GetClickPositionX(ActionCall& call)
{
    return vb::Value::integer(static_cast<std::int16_t>(call.link.ClickPositionX()));
}

vb::Value GetClickPositionY(ActionCall& call)
{
    return vb::Value::integer(static_cast<std::int16_t>(call.link.ClickPositionY()));
}

vb::Value AllowControlsReferencesNextTime(ActionCall& call)
{
    call.link.SetReferenceAllControlsMode(2);
    return {};
}

vb::Value DoNotAllowControlsReferencesNextTime(ActionCall& call)
{
    call.link.SetReferenceAllControlsMode(1);
    return {};
}

vb::Value GetCurrentFrameName(ActionCall& call)
{
    return TextValue(call.link.CurrentFrameName());
}

vb::Value GetMergedHotspotIndex(ActionCall& call)
{
    return vb::Value::integer(static_cast<std::int16_t>(call.link.MergedHotspotIndex()));
}

vb::Value GetMergedTextIndex(ActionCall& call)
{
    return vb::Value::integer(static_cast<std::int16_t>(call.link.MergedTextIndex()));
}

vb::Value Quit(ActionCall& call)
{
    call.module.bStopGame = true;
    return {};
}

vb::Value RefreshWindow(ActionCall& call)
{
    call.link.RefreshWindow();
    return {};
}

vb::Value QuitDialogue(ActionCall& call)
{
    call.link.HideDialoguePanel();
    return {};
}

vb::Value UpdateHotspotsState(ActionCall& call)
{
    call.link.ShowOrNotShowAreas();
    return {};
}

vb::Value SimulateHotspotClick(ActionCall& call)
{
    call.link.SimulateHotspotClick(call.integer(0));
    return {};
}

vb::Value ShowMenu(ActionCall& call)
{
    call.link.ShowMenus();
    return {};
}

vb::Value HideMenu(ActionCall& call)
{
    call.link.HideMenus();
    return {};
}

vb::Value SetTransitionDestination(ActionCall& call)
{
    call.link.SetTransitionDestination(call.object(0));
    return {};
}

} // namespace scripting::members

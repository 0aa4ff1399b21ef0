/*
 * Declares the functions behind the methods that scripts call on "Action", all with one signature
 * so that the member table can hold them as plain function pointers. VBScriptActionModule::invoke
 * finds the entry by name, builds an ActionCall from the object, the link, the entry's parameter
 * list and the script's arguments, and calls the function. Arguments are read by position from 0,
 * so a function and its parameter list in the table must agree on the order: CreateTimedEvent
 * reads its duration at 0, its code at 1 and its repeat flag at 2.
 */
#pragma once
// The member procedures of the script object "Action", one group a source file. Each takes
// the call with its converted arguments and returns the member's result (Empty for none).
// Internal to scripting/action; VBScriptActionModule.cpp lists them in the member table.
#include "scripting/action/ActionCall.h"

namespace scripting::members {

using Handler = vb::Value (*)(ActionCall& call);

// Requests and game flow (ActionFlowMembers.cpp).
vb::Value PopupSaveGame(ActionCall& call);
// The table also holds a field bPopupLoadGame. Scripts read and assign that one without a handler,
// while this name can only be called.
vb::Value PopupLoadGame(ActionCall& call);
vb::Value GoToFrame(ActionCall& call);
vb::Value ResetRemovedHotspots(ActionCall& call);
// Not the same function as VBScriptActionModule::ResetModule: the table sends script calls here,
// while C++ code can call the method on the object directly.
vb::Value ResetModule(ActionCall& call);
vb::Value StopEverything(ActionCall& call);
vb::Value Message(ActionCall& call);
vb::Value GetHotspotNumber(ActionCall& call);
vb::Value GetClickPositionX(ActionCall& call);
vb::Value GetClickPositionY(ActionCall& call);
vb::Value AllowControlsReferencesNextTime(ActionCall& call);
vb::Value DoNotAllowControlsReferencesNextTime(ActionCall& call);
vb::Value GetCurrentFrameName(ActionCall& call);
vb::Value GetMergedHotspotIndex(ActionCall& call);
vb::Value GetMergedTextIndex(ActionCall& call);
vb::Value Quit(ActionCall& call);
vb::Value RefreshWindow(ActionCall& call);
vb::Value QuitDialogue(ActionCall& call);
vb::Value UpdateHotspotsState(ActionCall& call);
vb::Value SimulateHotspotClick(ActionCall& call);
vb::Value ShowMenu(ActionCall& call);
vb::Value HideMenu(ActionCall& call);
vb::Value SetTransitionDestination(ActionCall& call);

// Inventory, display, options, project information and text functions (ActionGameInfoMembers.cpp).
vb::Value AddItem(ActionCall& call);
vb::Value HideInventoryButton(ActionCall& call);
vb::Value ShowInventoryButton(ActionCall& call);
vb::Value GetTransitionsStatus(ActionCall& call);
vb::Value GetEffectsStatus(ActionCall& call);
vb::Value InvertTransitionsStatus(ActionCall& call);
vb::Value InvertEffectsStatus(ActionCall& call);
vb::Value RemoveAllItems(ActionCall& call);
vb::Value RemoveItem(ActionCall& call);
vb::Value GetVHVersion(ActionCall& call);
vb::Value ChangeDisplayResolution(ActionCall& call);
vb::Value ChangeDisplayResolutionOnLoadGame(ActionCall& call);
vb::Value GetDisplayResolutionX(ActionCall& call);
vb::Value GetDisplayResolutionY(ActionCall& call);
vb::Value GetProjectWidth(ActionCall& call);
vb::Value GetProjectHeight(ActionCall& call);
vb::Value GetProjectName(ActionCall& call);
vb::Value GetProjectTitle(ActionCall& call);
vb::Value GetNumberOfFrames(ActionCall& call);
vb::Value IsRunningFromEditor(ActionCall& call);
vb::Value ChangeDefaultCursor(ActionCall& call);
// Declared without parameters, so scripts use it like a constant. Assigning to it fails, because
// invoke refuses Let and Set for every entry that has a handler.
vb::Value NO_FILE_SELECTED(ActionCall& call);
vb::Value GetVariableReferenceFromName(ActionCall& call);
vb::Value DOUBLEQUOTES(ActionCall& call);
vb::Value NEWLINE(ActionCall& call);
vb::Value ConvertQuotesIntoDoubleQuotes(ActionCall& call);
vb::Value ConvertToNumber(ActionCall& call);

// Documents, programs, pictures, folders, INI files, parameters (ActionFileMembers.cpp).
vb::Value SendEmail(ActionCall& call);
vb::Value OpenURL(ActionCall& call);
vb::Value OpenFile(ActionCall& call);
vb::Value OpenExeFileAndWait(ActionCall& call);
vb::Value LoadAPicture(ActionCall& call);
vb::Value LoadGraphicFile(ActionCall& call);
vb::Value GetPath(ActionCall& call);
vb::Value SaveParameter(ActionCall& call);
vb::Value LoadParameter(ActionCall& call);
vb::Value ReadINI(ActionCall& call);
// The new string is declared Any in the table while the three names before it are Text, so the two
// kinds of argument are read differently from the call.
vb::Value WriteINI(ActionCall& call);
vb::Value DDir(ActionCall& call);
vb::Value GetEncryptedFileName(ActionCall& call);
vb::Value CaptureFrame(ActionCall& call);
vb::Value SaveAPicture(ActionCall& call);

// Controls, object creation and run-time components (ActionComponentMembers.cpp).
vb::Value CreateObject(ActionCall& call);
vb::Value LoadControl(ActionCall& call);
vb::Value UnloadControl(ActionCall& call);
vb::Value AddComponent(ActionCall& call);
vb::Value RemoveComponent(ActionCall& call);
// The capitals matter only to C++: the lookup folds case, so a script may write Component as well.
vb::Value COMPONENT(ActionCall& call);
vb::Value DoesComponentExist(ActionCall& call);
vb::Value InterceptComponentEvents(ActionCall& call);
vb::Value IsComponentInstalled(ActionCall& call);
vb::Value DoComponentsEvents(ActionCall& call);

// Timed events (ActionTimedEventMembers.cpp).
vb::Value CreateTimedEvent(ActionCall& call);
// Takes the number that CreateTimedEvent returned. Removing one event does not renumber the
// others, since the removed element stays loaded.
vb::Value RemoveTimedEvent(ActionCall& call);

} // namespace scripting::members

/*
 * Implements the script object "Action" around one static table that lists its fields and methods
 * with their parameters and handlers. A script access arrives in invoke, which folds the name's
 * case, finds the entry through ByName and then either reads or assigns a field of the module or
 * runs the method's handler with an ActionCall. Handlers reach the game through the current link,
 * which ResetLink replaces with one that does nothing. Members publishes the same table without
 * the handlers, so the listing and the lookup cannot drift apart.
 */
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "platform/EngineText.h"
#include "scripting/action/ActionMembers.h"
#include "scripting/action/NullActionGameLink.h"
#include "scripting/action/VBScriptActionModule.h"

#include <unordered_map>

namespace scripting {
namespace {

using Type = ActionParameterType;

// Pairs what is published about a member with the function that runs it. The two kinds of entry
// are told apart by member.isField, which must be true wherever the handler is null.
struct Entry {
    ActionMember member;
    members::Handler handler;   // nullptr for the request fields
};

// The class's operations in order: the 7 fields (a Get and a Let each), then the 77 methods.
const std::vector<Entry>& Table()
{
    // Built on first use and never changed afterwards, which matters because ByName keeps pointers
    // to its elements. The third value in a member's braces marks a field. To add a method,
    // declare its handler in ActionMembers.h and add a row here whose parameters are in the order
    // in which the handler reads them.
    static const std::vector<Entry> table = {
        {{u"sFrameToLoad", {}, true}, nullptr},
        {{u"iHotspotNumber", {}, true}, nullptr},
        {{u"iTransitionNumber", {}, true}, nullptr},
        {{u"bStopGame", {}, true}, nullptr},
        {{u"bPopupLoadGame", {}, true}, nullptr},
        {{u"bPopupSaveGame", {}, true}, nullptr},
        {{u"dTransitionDuration", {}, true}, nullptr},
        {{u"PopupSaveGame", {}}, members::PopupSaveGame},
        {{u"PopupLoadGame", {}}, members::PopupLoadGame},
        {{u"GoToFrame", {{u"sFrameName", Type::Text}, {u"dTransDuration", Type::Double}, {u"iTransNumber", Type::Integer}}},
         members::GoToFrame},
        {{u"ResetRemovedHotspots", {}}, members::ResetRemovedHotspots},
        {{u"ResetModule", {}}, members::ResetModule},
        {{u"StopEverything", {}}, members::StopEverything},
        {{u"Message", {{u"sText", Type::Text}}}, members::Message},
        {{u"AddItem", {{u"sText", Type::Text}, {u"bDoNotPopup", Type::Boolean}}}, members::AddItem},
        {{u"SendEmail", {{u"sAddress", Type::Text}}}, members::SendEmail},
        {{u"OpenURL", {{u"sURL", Type::Text}}}, members::OpenURL},
        {{u"OpenFile", {{u"sFileTitle", Type::Text}}}, members::OpenFile},
        {{u"OpenExeFileAndWait", {{u"sFileTitle", Type::Text}}}, members::OpenExeFileAndWait},
        {{u"LoadAPicture", {{u"refControl", Type::Object}, {u"sFileName", Type::Text}}}, members::LoadAPicture},
        {{u"LoadGraphicFile", {{u"sFileName", Type::Text}}}, members::LoadGraphicFile},
        {{u"GetHotspotNumber", {}}, members::GetHotspotNumber},
        {{u"GetPath", {{u"iPath", Type::Integer}}}, members::GetPath},
        {{u"HideInventoryButton", {}}, members::HideInventoryButton},
        {{u"ShowInventoryButton", {}}, members::ShowInventoryButton},
        {{u"GetClickPositionX", {}}, members::GetClickPositionX},
        {{u"GetClickPositionY", {}}, members::GetClickPositionY},
        {{u"GetTransitionsStatus", {}}, members::GetTransitionsStatus},
        {{u"GetEffectsStatus", {}}, members::GetEffectsStatus},
        {{u"InvertTransitionsStatus", {}}, members::InvertTransitionsStatus},
        {{u"InvertEffectsStatus", {}}, members::InvertEffectsStatus},
        {{u"RemoveAllItems", {}}, members::RemoveAllItems},
        {{u"RemoveItem", {{u"sItemName", Type::Text}, {u"bRemoveDuplicates", Type::Boolean}}}, members::RemoveItem},
        {{u"CreateObject", {{u"vArgument", Type::Any}}}, members::CreateObject},
        {{u"LoadControl", {{u"ObjectRef", Type::Object}}}, members::LoadControl},
        {{u"UnloadControl", {{u"ObjectRef", Type::Object}}}, members::UnloadControl},
        {{u"GetVHVersion", {}}, members::GetVHVersion},
        {{u"ChangeDisplayResolution", {{u"iResolution", Type::Integer}}}, members::ChangeDisplayResolution},
        {{u"ChangeDisplayResolutionOnLoadGame", {{u"iResolution", Type::Integer}}},
         members::ChangeDisplayResolutionOnLoadGame},
        {{u"GetDisplayResolutionX", {}}, members::GetDisplayResolutionX},
        {{u"GetDisplayResolutionY", {}}, members::GetDisplayResolutionY},
        {{u"GetProjectWidth", {}}, members::GetProjectWidth},
        {{u"GetProjectHeight", {}}, members::GetProjectHeight},
        {{u"GetProjectName", {}}, members::GetProjectName},
        {{u"GetProjectTitle", {}}, members::GetProjectTitle},
        {{u"GetNumberOfFrames", {}}, members::GetNumberOfFrames},
        {{u"IsRunningFromEditor", {}}, members::IsRunningFromEditor},
        {{u"AllowControlsReferencesNextTime", {}}, members::AllowControlsReferencesNextTime},
        {{u"DoNotAllowControlsReferencesNextTime", {}}, members::DoNotAllowControlsReferencesNextTime},
        {{u"GetCurrentFrameName", {}}, members::GetCurrentFrameName},
        {{u"GetMergedHotspotIndex", {}}, members::GetMergedHotspotIndex},
        {{u"GetMergedTextIndex", {}}, members::GetMergedTextIndex},
        {{u"Quit", {}}, members::Quit},
        {{u"CreateTimedEvent", {{u"Duration", Type::Any}, {u"sCode", Type::Text}, {u"bRepeatForever", Type::Boolean}}},
         members::CreateTimedEvent},
        {{u"RemoveTimedEvent", {{u"index", Type::Integer}}}, members::RemoveTimedEvent},
        {{u"SaveParameter", {{u"sParameterName", Type::Text}, {u"ParameterValue", Type::Any}}}, members::SaveParameter},
        {{u"LoadParameter", {{u"sParameterName", Type::Text}, {u"DefaultParameterValue", Type::Any}}},
         members::LoadParameter},
        {{u"ChangeDefaultCursor", {{u"sFileName", Type::Text}}}, members::ChangeDefaultCursor},
        {{u"ReadINI", {{u"sFileName", Type::Text}, {u"sSection", Type::Text}, {u"sKeyName", Type::Text}}},
         members::ReadINI},
        {{u"WriteINI", {{u"sFileName", Type::Text}, {u"sSection", Type::Text}, {u"sKeyName", Type::Text},
                        {u"vNewString", Type::Any}}},
         members::WriteINI},
        {{u"DDir", {{u"sPathName", Type::Text}, {u"iAttributes", Type::Integer}}}, members::DDir},
        {{u"AddComponent", {{u"sProgID", Type::Text}, {u"sComponentName", Type::Text},
                            {u"bAppearDuringTransitions", Type::Boolean},
                            {u"bDisappearBeforeAlphablending", Type::Boolean}}},
         members::AddComponent},
        {{u"RemoveComponent", {{u"sComponentName", Type::Text}}}, members::RemoveComponent},
        {{u"COMPONENT", {{u"sComponentName", Type::Text}}}, members::COMPONENT},
        {{u"DoesComponentExist", {{u"sComponentName", Type::Text}}}, members::DoesComponentExist},
        {{u"InterceptComponentEvents", {{u"sComponentName", Type::Text}}}, members::InterceptComponentEvents},
        {{u"IsComponentInstalled", {{u"sComponentName", Type::Text}}}, members::IsComponentInstalled},
        {{u"NO_FILE_SELECTED", {}}, members::NO_FILE_SELECTED},
        {{u"GetVariableReferenceFromName", {{u"sVariableName", Type::Text}}}, members::GetVariableReferenceFromName},
        {{u"DOUBLEQUOTES", {}}, members::DOUBLEQUOTES},
        {{u"NEWLINE", {}}, members::NEWLINE},
        {{u"ConvertQuotesIntoDoubleQuotes", {{u"sString", Type::Any}}}, members::ConvertQuotesIntoDoubleQuotes},
        {{u"ConvertToNumber", {{u"vValue", Type::Any}}}, members::ConvertToNumber},
        {{u"GetEncryptedFileName", {{u"sUnencryptedFileName", Type::Text}}}, members::GetEncryptedFileName},
        {{u"RefreshWindow", {}}, members::RefreshWindow},
        {{u"QuitDialogue", {}}, members::QuitDialogue},
        {{u"UpdateHotspotsState", {}}, members::UpdateHotspotsState},
        {{u"DoComponentsEvents", {}}, members::DoComponentsEvents},
        {{u"CaptureFrame", {{u"PictureBoxRef", Type::Object}, {u"bWithoutScreenCapture", Type::Boolean}}},
         members::CaptureFrame},
        {{u"SaveAPicture", {{u"PictureBoxRef", Type::Object}, {u"sFileName", Type::Text}}}, members::SaveAPicture},
        {{u"SimulateHotspotClick", {{u"iHotspotIndex", Type::Integer}}}, members::SimulateHotspotClick},
        {{u"ShowMenu", {}}, members::ShowMenu},
        {{u"HideMenu", {}}, members::HideMenu},
        {{u"SetTransitionDestination", {{u"picRef", Type::Object}}}, members::SetTransitionDestination},
    };
    return table;
}

// Finds entries by folded name, so Action.gotoframe and Action.GoToFrame reach the same one.
const std::unordered_map<std::u16string, const Entry*>& ByName()
{
    static const std::unordered_map<std::u16string, const Entry*> byName = [] {
        std::unordered_map<std::u16string, const Entry*> map;
        // The loop variable must be a reference: the address of a copy would dangle after each
        // pass. If two rows had names equal but for case, emplace would keep the first.
        for (const Entry& entry : Table())
            map.emplace(vb::FoldCase(entry.member.name), &entry);
        return map;
    }();
    return byName;
}

// Expects a name that is already folded and known to be a field; it reports no error itself.
vb::Value FieldValue(const VBScriptActionModule& module, const std::u16string& folded)
{
    if (folded == u"sframetoload")
        return TextValue(module.sFrameToLoad);
    if (folded == u"ihotspotnumber")
        return vb::Value::integer(module.iHotspotNumber);
    if (folded == u"itransitionnumber")
        return vb::Value::integer(module.iTransitionNumber);
    if (folded == u"bstopgame")
        return vb::Value::boolean(module.bStopGame);
    if (folded == u"bpopuploadgame")
        return vb::Value::boolean(module.bPopupLoadGame);
    if (folded == u"bpopupsavegame")
        return vb::Value::boolean(module.bPopupSaveGame);
    // The last field has no test of its own. A field added to the table without a branch above
    // would therefore read as dTransitionDuration, and AssignField has the same final case.
    return vb::Value::dbl(module.dTransitionDuration);
}

// A field takes the assigned value converted to its type; a failed conversion changes nothing.
void AssignField(VBScriptActionModule& module, const std::u16string& folded, const vb::Value& assigned)
{
    // The argument may be a reference to a script variable, so the conversions work on the value
    // it refers to.
    const vb::Value& value = assigned.deref();
    if (folded == u"sframetoload")
        module.sFrameToLoad = platform::StringOfValue(value);
    else if (folded == u"ihotspotnumber")
        module.iHotspotNumber = vb::ToInteger(value);
    else if (folded == u"itransitionnumber")
        module.iTransitionNumber = vb::ToInteger(value);
    else if (folded == u"bstopgame")
        module.bStopGame = vb::ToBoolean(value);
    else if (folded == u"bpopuploadgame")
        module.bPopupLoadGame = vb::ToBoolean(value);
    else if (folded == u"bpopupsavegame")
        module.bPopupSaveGame = vb::ToBoolean(value);
    else
        module.dTransitionDuration = vb::ToDouble(value);
}

} // namespace

// The link is kept as a pointer so that ResetLink can exchange it. The object does not own it: the
// link must outlive the object, or ResetLink must be called before the link is destroyed.
VBScriptActionModule::VBScriptActionModule(ActionGameLink& link, Program program)
    : link_(&link), program_(program)
{
}

VBScriptActionModule::~VBScriptActionModule() = default;

void VBScriptActionModule::ResetLink()
{
    // One instance serves every module and lives until the program ends, so link_ is never null
    // and members can use it without a test.
    static NullActionGameLink nullLink;
    link_ = &nullLink;
}

// Withdraws the requests that a script left in the fields. iHotspotNumber is not touched, so it
// keeps its value across a reset.
void VBScriptActionModule::ResetModule()
{
    sFrameToLoad.clear();
    dTransitionDuration = 0;
    // The neutral transition number is 1, while the duration goes back to 0.
    iTransitionNumber = 1;
    bStopGame = false;
    bPopupLoadGame = false;
    bPopupSaveGame = false;
}

const std::vector<ActionMember>& VBScriptActionModule::Members()
{
    // A copy of the table's descriptions in table order, made once; the returned reference
    // therefore stays valid for callers that keep it.
    static const std::vector<ActionMember> members = [] {
        std::vector<ActionMember> list;
        for (const Entry& entry : Table())
            list.push_back(entry.member);
        return list;
    }();
    return members;
}

// Answers for fields and methods alike, by the same folded lookup that invoke uses, so a name
// accepted here is always found there.
bool VBScriptActionModule::hasMember(std::u16string_view name) const
{
    return ByName().contains(vb::FoldCase(name));
}

// Runs one access by a script: the name selects the entry, and the kind decides between reading,
// assigning and calling. Misuse is reported as a vb::VbError, and a method's result is handed back
// as the handler gave it.
vb::Value VBScriptActionModule::invoke(std::u16string_view name, vb::Invoke kind, std::vector<vb::Value>& args)
{
    const std::u16string folded = vb::FoldCase(name);
    const auto found = ByName().find(folded);
    if (found == ByName().end())
        throw vb::VbError(vb::ObjectDoesNotSupportMember);
    const Entry& entry = *found->second;
    if (entry.member.isField) {
        // The fields hold plain text, numbers and flags, so an object assignment with Set is
        // refused before its argument is looked at.
        if (kind == vb::Invoke::Set)
            throw vb::VbError(vb::ObjectDoesNotSupportMember);
        if (kind == vb::Invoke::Let) {
            // The assigned value comes as the single argument. An indexed assignment such as
            // Action.bStopGame(1) = True would bring more than one and is refused.
            if (args.size() != 1)
                throw vb::VbError(vb::WrongNumberOfArguments);
            AssignField(*this, folded, args[0]);
            return {};
        }
        if (!args.empty())
            throw vb::VbError(vb::WrongNumberOfArguments);
        return FieldValue(*this, folded);
    }
    // Methods cannot be assigned to. Every other kind of access runs the handler, which is why a
    // method without parameters can be used like a property. Past this point the handler is not
    // null, since the fields have already returned.
    if (kind == vb::Invoke::Let || kind == vb::Invoke::Set)
        throw vb::VbError(vb::ObjectDoesNotSupportMember);
    // The script may release its last reference to the object while a member runs (a member
    // that lets window events run): hold one for the call.
    vb::Ref<VBScriptActionModule> keepAlive(this);
    // The link is chosen here, so a ResetLink during the member takes effect from the next call;
    // the link in use must stay alive until this one ends.
    ActionCall call(*this, *link_, entry.member, args);
    try {
        return entry.handler(call);
    } catch (const vb::VbError&) {
        // Passed on unchanged, so the script sees the error number that the member chose.
        throw;
    } catch (const std::bad_alloc&) {
        // Running out of memory is not turned into a script error. This handler has to stand
        // before the one for std::exception, which would otherwise catch it as well.
        throw;
    } catch (const std::exception& failure) {
        // A game operation failed where the member has no box of its own: the script gets it
        // as a run-time error that the script host reports.
        throw vb::VbError(vb::ScriptInterrupted, platform::ErrorText(failure).toStdU16String());
    }
}

} // namespace scripting

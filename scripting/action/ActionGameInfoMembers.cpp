// The members of "Action" for the inventory, the display and the player's options, project and
// game information, and the text functions that help scripts build texts.
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include "platform/Version.h"
#include "scripting/action/ActionGameLink.h"
#include "scripting/action/ActionMembers.h"
#include "storage/EngineStatus.h"
#include "storage/ProjectFrames.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QFileInfo>

namespace scripting::members {
namespace {

bool SameName(const QString& left, const QString& right)
{
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

// Removes item number `item` and makes sure the inventory shrank, so that a walk over the
// inventory always ends.
void RemoveOneItem(ActionGameLink& link, int item)
{
    const int before = link.ObjectsCount();
    link.RemovePickedObject(item);
    if (link.ObjectsCount() >= before)
        throw ActionGameError(QStringLiteral("The item number %1 could not be removed.").arg(item));
}

} // namespace

vb::Value AddItem(ActionCall& call)
{
    call.link.AddPickedObject(call.text(0), call.boolean(1));
    return {};
}

vb::Value HideInventoryButton(ActionCall& call)
{
    try {
        // In a project without the drop-down inventory the call does nothing and reports nothing;
        // ShowInventoryButton keeps the same rule.
        if (storage::ProjectSettings().UseDropDownInventory)
            call.link.HideInventoryButton();
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Error hiding inventory. ") + platform::ErrorText(failure));
    }
    return {};
}

vb::Value ShowInventoryButton(ActionCall& call)
{
    try {
        if (storage::ProjectSettings().UseDropDownInventory)
            call.link.ShowInventoryButton();
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Error displaying inventory. ") + platform::ErrorText(failure));
    }
    return {};
}

vb::Value GetTransitionsStatus(ActionCall& call)
{
    return vb::Value::boolean(call.link.TransitionsEnabled());
}

vb::Value GetEffectsStatus(ActionCall& call)
{
    return vb::Value::boolean(call.link.EffectsEnabled());
}

vb::Value InvertTransitionsStatus(ActionCall& call)
{
    // This only switches to the opposite state, so a script that wants a certain state has to read
    // GetTransitionsStatus first. The effects pair works the same way.
    call.link.EnableOrDisableTransitions();
    return {};
}

vb::Value InvertEffectsStatus(ActionCall& call)
{
    call.link.EnableOrDisableEffects();
    return {};
}

vb::Value RemoveAllItems(ActionCall& call)
{
    try {
        // Items are numbered from 1, and the first is taken until none is left: with three items
        // the count goes 3, 2, 1, 0. If one cannot be removed, the exception ends the loop and the
        // remaining items stay.
        while (call.link.ObjectsCount() > 0)
            RemoveOneItem(call.link, 1);
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Error removing all the inventory items. ") + platform::ErrorText(failure));
    }
    return {};
}

vb::Value RemoveItem(ActionCall& call)
{
    const QString name = call.text(0);
    const bool removeDuplicates = call.boolean(1);
    try {
        // From the last item down, so the item added last goes first and removals do not shift
        // the items still to be looked at.
        for (int item = call.link.ObjectsCount(); item >= 1; --item) {
            // Case does not matter. With the items Key, Lamp, key and the name KEY, item 3 goes
            // first; without removeDuplicates the walk stops there and item 1 stays, with it item
            // 1 goes as well.
            if (!SameName(call.link.PickedObjectName(item), name))
                continue;
            RemoveOneItem(call.link, item);
            if (!removeDuplicates)
                break;
        }
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Error removing from the inventory the item named '") + name
                          + QStringLiteral("'. ") + platform::ErrorText(failure));
    }
    return {};
}

vb::Value GetVHVersion(ActionCall&)
{
    return TextValue(platform::VersionCaptionText());
}

vb::Value ChangeDisplayResolution(ActionCall& call)
{
    const std::int16_t resolution = call.integer(0);
    // Only 1, 2 and 3 are accepted; another number, such as 0 or 4, is ignored without a message.
    if (resolution < 1 || resolution > 3)
        return {};
    try {
        call.link.ApplyProjectResolution(resolution);
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Error changing display resolution. ") + platform::ErrorText(failure));
    }
    return {};
}

vb::Value ChangeDisplayResolutionOnLoadGame(ActionCall& call)
{
    // Unlike ChangeDisplayResolution, no range is checked here: the number reaches the link as
    // given.
    call.link.SetResolutionOnLoadGame(call.integer(0));
    return {};
}

vb::Value GetDisplayResolutionX(ActionCall& call)
{
    return vb::Value::lng(call.link.DesktopWidth());
}

vb::Value GetDisplayResolutionY(ActionCall& call)
{
    return vb::Value::lng(call.link.DesktopHeight());
}

vb::Value GetProjectWidth(ActionCall&)
{
    return vb::Value::integer(storage::ProjectSettings().ProjectWidth);
}

vb::Value GetProjectHeight(ActionCall&)
{
    return vb::Value::integer(storage::ProjectSettings().ProjectHeight);
}

vb::Value GetProjectName(ActionCall&)
{
    return TextValue(storage::ProjectSettings().ProjectName);
}

vb::Value GetProjectTitle(ActionCall&)
{
    return TextValue(storage::ProjectSettings().SoftwareTitle);
}

vb::Value GetNumberOfFrames(ActionCall& call)
{
    // `run` leaves the count of project frames out.
    if (call.module.program() == VBScriptActionModule::Program::Runtime)
        return vb::Value::integer(0);
    // The count has to fit a 16-bit Integer. Going through CInt makes a count above 32767 an
    // overflow error, where a plain cast would wrap it into a wrong number.
    return vb::Value::integer(vb::CInt(static_cast<double>(storage::CountProjectFrames())));
}

vb::Value IsRunningFromEditor(ActionCall& call)
{
    // The program is tested first, so the Runtime program answers False whatever the engine status
    // says.
    return vb::Value::boolean(call.module.program() == VBScriptActionModule::Program::Editor
                              && storage::IsRunningFromEditor());
}

vb::Value ChangeDefaultCursor(ActionCall& call)
{
    const QString fileName = call.text(0);
    try {
        // An empty name and the word default, in any case, stand for the standard pointer and need
        // no file, so they skip the lookup.
        const bool standardPointer = fileName.isEmpty() || SameName(fileName, QStringLiteral("default"));
        if (!standardPointer) {
            // A missing file is warned about by the lookup; the pointer then stays as it was.
            const QString path = call.mediaFile(storage::ProjectPaths().IconsPath + fileName);
            if (!QFileInfo(path).isFile())
                return {};
        }
        // Reached only for the standard pointer or a file that exists, so a missing file leaves
        // the setting unchanged too. Both the setting and the link get the name as the script gave
        // it, not the path found.
        storage::ProjectSettings().DefaultCursor = fileName;
        call.link.ApplyDefaultCursor(fileName);
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Unable to change the default cursor. ") + platform::ErrorText(failure));
    }
    return {};
}

vb::Value NO_FILE_SELECTED(ActionCall& call)
{
    // The answer depends on the program, so a script should compare with this member and not with
    // the literal text.
    if (call.module.program() == VBScriptActionModule::Program::Runtime)
        return TextValue(QString());
    return TextValue(QStringLiteral("Click here to select a file..."));
}

vb::Value GetVariableReferenceFromName(ActionCall& call)
{
    return call.link.VariableReference(call.text(0));
}

vb::Value DOUBLEQUOTES(ActionCall&)
{
    return vb::Value::string(u"\"");
}

vb::Value NEWLINE(ActionCall&)
{
    // Two characters, CR and LF, which matters to scripts that count lengths or cut texts at line
    // breaks.
    return vb::Value::string(u"\r\n");
}

vb::Value ConvertQuotesIntoDoubleQuotes(ActionCall& call)
{
    std::u16string text = vb::ToString(call.any(0));
    std::u16string doubled;
    doubled.reserve(text.size());
    for (char16_t c : text) {
        // Each quote is written twice and other characters once, with no quotes added around the
        // text: say "hi" grows from 8 to 10 characters.
        doubled.push_back(c);
        if (c == u'"')
            doubled.push_back(u'"');
    }
    // Checked after the doubling, because a text within the limit can exceed it once its quotes
    // are doubled.
    vb::CheckStringLength(doubled.size());
    return vb::Value::string(std::move(doubled));
}

vb::Value ConvertToNumber(ActionCall& call)
{
    // Val reads the number at the start of the text and ignores the rest: 12abc gives 12, and a
    // text without a leading number gives 0 instead of an error.
    return vb::Value::dbl(vb::Val(vb::ToString(call.any(0))));
}

} // namespace scripting::members

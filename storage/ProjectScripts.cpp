/*
 * Answers one yes-or-no question by searching the places where a project can hold script text,
 * stopping at the first hit. The procedures and the loaded settings are asked first, then the
 * frame and hotspot records, then each frame's dialogue and last the item combinations. The paths
 * and settings of the project must already be loaded, since the search takes them from the shared
 * state.
 */
#include "storage/ProjectScripts.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "storage/DialogueFile.h"
#include "storage/DialogueWizard.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/InventoryFiles.h"
#include "storage/ProjectFrames.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettings.h"

#include <QFileInfo>

namespace storage {

namespace {

bool HasText(const QString& script)
{
    // Line breaks and blanks alone are no script: "\r\n  \r\n" gives false. The copy is needed
    // because remove changes the text it is called on.
    return !QString(script).remove(QStringLiteral("\r\n")).trimmed().isEmpty();
}

bool SettingsHaveScripts()
{
    const ProjectSettingsState& settings = ProjectSettings();
    return (settings.ExecuteScriptOnLoad && HasText(settings.ScriptOnLoad))
        || (settings.ExecuteScriptOnFrame && HasText(settings.ScriptOnFrame))
        || (settings.ExecuteScriptOnMenu && HasText(settings.ScriptOnMenu));
}

bool DialogueHasScripts(const QString& frame)
{
    const QString dialogue = DialogueFilePath(frame);
    if (!QFileInfo(dialogue).isFile())
        return false;
    for (const DialogueQuestion& question : ReadDialogueFile(dialogue).questions)
        if (HasText(question.ScriptBefore) || HasText(question.ScriptAfter) || HasText(question.ScriptAfterAnswer))
            return true;
    return false;
}

bool ItemCombinationsHaveScripts()
{
    const QString& areas = ProjectPaths().AreasPath;
    if (areas.isEmpty())
        return false;
    // Each file has its own try, so one unreadable combination is passed over and the files after
    // it are still examined.
    for (const QString& name : platform::VisibleFiles(areas, QStringLiteral("*.drg"))) {
        try {
            const ItemOnItem combination = ReadItemOnItemFile(areas + name);
            if (combination.runScript && HasText(combination.script))
                return true;
        } catch (const platform::FileError&) {
        }
    }
    return false;
}

} // namespace

bool ProjectUsesScripting(platform::MessageRequests& problems)
{
    // LoadProjectProcedures stands first in the condition and therefore runs on each call, so its
    // failure box is added even when another place decides the answer.
    if (HasText(LoadProjectProcedures(problems)) || SettingsHaveScripts())
        return true;
    // A script counts only when its run flag is set and it has text; a script left in a
    // switched-off record doesn't make the answer yes.
    const FrameRecordQuestion runsScript{
        [](const FrameSettings& settings) { return settings.RunScript && HasText(settings.Script); },
        [](const HotspotAction& action) { return action.RunScript && HasText(action.Script); }};
    const QString& frames = ProjectPaths().FramesPath;
    if (AnyFrameRecordAnswersYes(frames, ProjectPaths().FramesDataPath, runsScript))
        return true;
    if (!frames.isEmpty()) {
        // The dialogue is looked up by the frame's file name without its last suffix, so "a.b.fme"
        // asks for frame "a.b".
        for (const QString& file : platform::VisibleFiles(frames, QStringLiteral("*.fme")))
            if (DialogueHasScripts(QFileInfo(file).completeBaseName()))
                return true;
    }
    return ItemCombinationsHaveScripts();
}

} // namespace storage

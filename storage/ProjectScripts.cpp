#include "storage/ProjectScripts.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "storage/DialogueFile.h"
#include "storage/DialogueWizard.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/InventoryFiles.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettings.h"
#include "storage/RecordItems.h"

#include <QFileInfo>

namespace storage {

namespace {

bool HasText(const QString& script)
{
    return !QString(script).remove(QStringLiteral("\r\n")).trimmed().isEmpty();
}

bool SettingsHaveScripts()
{
    const ProjectSettingsState& settings = ProjectSettings();
    return (settings.ExecuteScriptOnLoad && HasText(settings.ScriptOnLoad))
        || (settings.ExecuteScriptOnFrame && HasText(settings.ScriptOnFrame))
        || (settings.ExecuteScriptOnMenu && HasText(settings.ScriptOnMenu));
}

// A click or item-drop record of the frame's own pack that runs a script.
bool PackHasScripts(const QString& frame, int kind)
{
    const QString path = FramePackPath(frame, kind);
    if (!QFileInfo(path).isFile())
        return false;
    bool found = false;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        FramePack::scan(reader, [&found](const FramePack::Record&, platform::SequentialReader& content) {
            if (found)
                return;
            RecordItems items(content, RecordSource::Pack);
            HotspotAction action;
            try {
                ReadHotspotAction(items, action);
            } catch (const platform::FileError&) {
                // what was read before the damage still counts
            }
            found = action.RunScript && HasText(action.Script);
        });
    } catch (const platform::FileError&) {
        return found;
    }
    return found;
}

bool FrameHasScripts(const QString& frame)
{
    try {
        const FrameSettings settings = LoadFrameSettingsFile(FrameSettingsPath(frame));
        if (settings.RunScript && HasText(settings.Script))
            return true;
    } catch (const platform::FileError&) {
    }
    if (PackHasScripts(frame, ClickPack) || PackHasScripts(frame, ItemDropPack))
        return true;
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
    if (HasText(LoadProjectProcedures(problems)) || SettingsHaveScripts())
        return true;
    const QString& frames = ProjectPaths().FramesPath;
    if (!frames.isEmpty()) {
        for (const QString& file : platform::VisibleFiles(frames, QStringLiteral("*.fme")))
            if (FrameHasScripts(QFileInfo(file).completeBaseName()))
                return true;
    }
    return ItemCombinationsHaveScripts();
}

} // namespace storage

/*
 * Keeps the one shared record of the open project's settings, loads it from the project's
 * configuration folder and translates its target platform into names and option button numbers.
 * Loading first puts the usual values in place and then lets the file overwrite them, so a damaged
 * file leaves a usable mixture. The project paths must be set before loading. Problems are handed
 * back as message boxes for the caller to show.
 */
#include "storage/ProjectSettings.h"

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "storage/GameErrorBox.h"
#include "storage/InterfaceTexts.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettingsFile.h"

namespace storage {
namespace {

void ReportPlatformBug(const char* procedure, platform::MessageRequests& problems)
{
    problems.append({QStringLiteral("Error"),
                     QStringLiteral("Error in %1(). Please report this bug to the authors.").arg(QLatin1String(procedure)),
                     platform::MessageIcon::Warning, platform::MessageButtons::Ok});
}

} // namespace

ProjectSettingsState& ProjectSettings()
{
    static ProjectSettingsState state;
    return state;
}

// Assigns the values a project has before its file is read, in contrast to ClearProjectSettings,
// which goes back to the record's own initial values. A setting added to the record needs a line
// here too, or it would keep the value of the project loaded before whenever the file fails to
// supply it.
void ResetProjectInformation()
{
    ProjectSettingsState& s = ProjectSettings();
    s.ProjectName.clear();
    s.SignatureRequired = false;
    s.InventorySpacingH = 10;
    s.InventorySpacingV = 10;
    s.UseDropDownInventory = true;
    s.InventoryAppearProgressively = true;
    s.InventoryDisappearProgressively = true;
    s.InventoryInvisibleWhenEmpty = true;
    s.InventoryAutoPopUp = true;
    s.InventoryCustomGraphics = false;
    // "DEFAULT" is a marker, not a file name; IsDefaultPictureName recognises it in any letter
    // case, and the empty text as well.
    s.InventoryButtonPicture = QStringLiteral("DEFAULT");
    s.InventoryBackgroundPicture = QStringLiteral("DEFAULT");
    s.DisplayResolution = 0;
    s.LogoBackColor = 0;
    s.LogoFloat = 0;
    s.DefaultCursor = QStringLiteral("DEFAULT");
    s.RunInWindow = false;
    s.BypassInitialScreen = false;
    s.HideLogo = false;
    s.HideDisableTransitionsOption = false;
    s.HideDisableEffectsOption = false;
    s.NeverDisplayMenus = false;
    s.ExecuteScriptOnLoad = false;
    s.ScriptOnLoad.clear();
    s.ExecuteScriptOnFrame = false;
    s.ScriptOnFrame.clear();
    s.TargetPlatform = 0;
    s.RightClickOpensInventory = false;
    s.ExecuteScriptOnMenu = false;
    s.ScriptOnMenu.clear();
    s.MenuIconPicture = QStringLiteral("DEFAULT");
}

void ClearProjectSettings()
{
    ProjectSettings() = ProjectSettingsState();
}

std::optional<platform::FileError> LoadProjectInformation(platform::MessageRequests& problems, LoadErrorWords words)
{
    // Has to come before the reading, since ReadProjectSettings fills the shared record directly
    // and may stop halfway. It also runs when no project is open, so a failed load never leaves
    // the previous project's name in place.
    ResetProjectInformation();
    // Resolved outside the try because the catch needs the path to mark the failed file.
    const QString path = platform::ResolveInFolder(ProjectPaths().ConfigPath, "General");
    try {
        if (ProjectPaths().ConfigPath.isEmpty())
            throw platform::FileError(QStringLiteral("Config/General"), QStringLiteral("Reading"),
                                      QStringLiteral("no project is open"));
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        ReadProjectSettings(reader, ProjectSettings());
        // Set only after the reading has ended without an error; a partly read file is marked as
        // failed below.
        MarkLoaded(path);
        return std::nullopt;
    } catch (const platform::FileError& error) {
        MarkLoadFailed(path, error);
        // The editor's box explains that part of the settings was kept and includes the error,
        // while the game's box gives only a short text. The error is returned in both cases, so a
        // caller can tell a partial load from a full one.
        if (words == LoadErrorWords::Editor)
            problems.append(EditorLoadErrorBox(QStringLiteral("The project's settings could not be read whole. The "
                                                              "settings read before the damage are used; the others "
                                                              "keep their usual values."),
                                               error));
        else
            problems.append(GameErrorBox(QStringLiteral(" Error loading project information.")));
        return error;
    }
}

bool IsDefaultPictureName(const QString& name)
{
    return name.isEmpty() || name.compare(u"default", Qt::CaseInsensitive) == 0;
}

bool IsPortableTarget()
{
    const qint32 target = ProjectSettings().TargetPlatform;
    // Covers the values that TargetPlatformName gives as the PSP (1) and the iPhone / iPod touch
    // (2 and 3); 0, Windows, and unknown values give false.
    return target >= 1 && target <= 3;
}

QString TargetPlatformName(qint32 platform)
{
    switch (platform) {
    case 0: return QStringLiteral("Windows");
    case 1: return QStringLiteral("the PSP");
    // Two platform values share one name, so the name can't be turned back into the value.
    case 2:
    case 3: return QStringLiteral("the iPhone / iPod touch");
    default: return QString();
    }
}

QString GetTargetPlatformName(platform::MessageRequests& problems)
{
    const qint32 platform = ProjectSettings().TargetPlatform;
    // The box doesn't end the call: for a value such as 4 the caller gets both the box and the
    // empty name.
    if (platform < 0 || platform > 3)
        ReportPlatformBug("GetTargetPlatformName", problems);
    return TargetPlatformName(platform);
}

qint16 TargetPlatformToOptionButtonNumber(qint32 platform, platform::MessageRequests& problems)
{
    // Buttons and platforms use the same numbers, 0 to 3. The test comes before the narrowing to
    // 16 bits, which could otherwise turn a large value into a valid button: 65537 would become 1.
    // An unknown platform selects button 0.
    if (platform < 0 || platform > 3) {
        ReportPlatformBug("TargetPlatformToOptionButtonNumber", problems);
        return 0;
    }
    return qint16(platform);
}

qint32 OptionButtonNumberToTargetPlatform(qint16 option, platform::MessageRequests& problems)
{
    // The reverse mapping has the same range, and an unknown button falls back to 0, Windows.
    if (option < 0 || option > 3) {
        ReportPlatformBug("OptionButtonNumberToTargetPlatform", problems);
        return 0;
    }
    return option;
}

} // namespace storage

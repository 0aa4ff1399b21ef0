#pragma once
// The project settings (Config/General) as the editor and the game hold them in memory, their
// reset, their loading, and the target-platform queries.
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "storage/LoadErrorWords.h"

#include <QString>
#include <optional>

namespace storage {

struct ProjectSettingsState {
    // Taken from the file; "reset" notes the value ResetProjectInformation sets, the others keep
    // their value over a reset (empty, 0 or false in a fresh program).
    QString ProjectName;                  // reset ""
    QString SettingsFilePath;             // item 2: the file's own path when it was written
    QString SoftwareTitle;
    qint16 FrameSize = 0;                 // 0 320x200, 1 320x240, 2 640x480, 3 custom, 4 800x600, 5 1024x768
    QString InitialFrame;
    QString SoftwareVersion;
    qint16 ProjectWidth = 0;
    qint16 ProjectHeight = 0;
    QString AuthorName;
    QString AuthorEmail;
    QString AuthorHomepage;
    qint16 ShowChangeResolutionOption = 0; // 1 offers the resolution change
    QString SchemeName;
    bool HideLoadButton = false;
    bool HideSaveButton = false;
    qint16 TextsChoice = 0;               // item 22, the dialog's wording choice; the game skips it
    bool SignatureRequired = false;       // reset false
    qint32 InventorySpacingH = 0;         // reset 10
    qint32 InventorySpacingV = 0;         // reset 10
    bool UseDropDownInventory = false;    // reset true
    bool InventoryAppearProgressively = false;    // reset true
    bool InventoryDisappearProgressively = false; // reset true
    bool InventoryInvisibleWhenEmpty = false;     // reset true
    bool InventoryAutoPopUp = false;              // reset true
    bool InventoryCustomGraphics = false;         // reset false
    QString InventoryButtonPicture;       // reset "DEFAULT"; "" or "DEFAULT" (any case): built-in
    QString InventoryBackgroundPicture;   // reset "DEFAULT"
    qint16 DisplayResolution = 0;         // reset 0: 640x480, 1 800x600, 2 1024x768
    qint16 LogoBackColor = 0;             // reset 0; kept with the title-screen scheme
    qint16 LogoFloat = 0;                 // reset 0; kept with the title-screen scheme
    QString DefaultCursor;                // reset "DEFAULT"; a file in the Icons folder
    bool RunInWindow = false;             // the rest of the reset values are false, "" or 0
    bool BypassInitialScreen = false;
    bool HideLogo = false;
    bool HideDisableTransitionsOption = false;
    bool HideDisableEffectsOption = false;
    bool NeverDisplayMenus = false;
    bool ExecuteScriptOnLoad = false;
    QString ScriptOnLoad;                 // with real double quotes in memory
    bool ExecuteScriptOnFrame = false;
    QString ScriptOnFrame;
    qint32 TargetPlatform = 0;            // 0 Windows, 1 PSP, 2 and 3 iPhone / iPod touch
    bool RightClickOpensInventory = false;
    bool ExecuteScriptOnMenu = false;
    QString ScriptOnMenu;
    QString MenuIconPicture;              // reset "DEFAULT"
    bool ShowToggleFullScreenOption = false;
    bool HideCursorDuringVideo = false;
    bool DontSkipVideosOnClick = false;
};

ProjectSettingsState& ProjectSettings();

// Sets the reset values; the settings noted as kept stay.
void ResetProjectInformation();
// Back to a fresh program's state (every value empty, 0 or false).
void ClearProjectSettings();

// Resets, then reads ConfigPath/General. A file that ends at a guard loads silently. Any other
// failure adds to problems the game's error box ("... Error loading project information."), or
// with the editor's words the box naming the file and the item, and keeps the values read before
// it; the error is returned (file and item) and the file is marked as failed, so the settings
// writer will not replace it.
std::optional<platform::FileError> LoadProjectInformation(platform::MessageRequests& problems,
                                                          LoadErrorWords words = LoadErrorWords::Game);

// True when a picture or cursor setting (InventoryButtonPicture, InventoryBackgroundPicture,
// MenuIconPicture, DefaultCursor) means the built-in one: the empty text or "DEFAULT" in any case.
bool IsDefaultPictureName(const QString& name);

// True for the handheld targets 1, 2 and 3.
bool IsPortableTarget();

// "Windows", "the PSP" or "the iPhone / iPod touch" for a target platform 0 to 3; "" for any other.
QString TargetPlatformName(qint32 platform);
// The name of the project's target platform; a value outside 0 to 3 adds the box reporting the
// bug to problems and gives "".
QString GetTargetPlatformName(platform::MessageRequests& problems);

// The project dialog's target-platform option index and back (the same numbering, 0 to 3); a
// value outside 0 to 3 adds the box reporting the bug to problems and gives 0.
qint16 TargetPlatformToOptionButtonNumber(qint32 platform, platform::MessageRequests& problems);
qint32 OptionButtonNumberToTargetPlatform(qint16 option, platform::MessageRequests& problems);

} // namespace storage

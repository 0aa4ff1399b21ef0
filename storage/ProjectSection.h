#pragma once
// The per-project section of the per-user settings store: application "Software", section
// ProjectName. Test runs and the installed game on one machine share it. Values are texts; a
// missing key reads as the reader's default. Script parameters live under "_" + their name.
//
// A project name that is not one plain name (empty, holding a separator, "." or "..") names no
// section: reads give the defaults and writes are refused.
#include "platform/MessageBox.h"

#include <QString>

namespace storage {

inline const QString ProjectSectionApplication = QStringLiteral("Software");

// The keys of the section.
namespace ProjectSectionKey {
inline const QString Path = QStringLiteral("Path");
inline const QString ChangeResolution = QStringLiteral("ChangeResolution");
inline const QString ViewFolder = QStringLiteral("ViewFolder");
inline const QString Thumbnails = QStringLiteral("Thumbnails");
inline const QString View1 = QStringLiteral("View1");
inline const QString View2 = QStringLiteral("View2");
inline const QString View3 = QStringLiteral("View3");
inline const QString View4 = QStringLiteral("View4");
inline const QString SelectedFolder = QStringLiteral("SelectedFolder");
inline const QString DefaultTransitionDurationHotspot = QStringLiteral("DefaultTransitionDuration_Hotspot");
inline const QString DefaultFadeDurationHotspot = QStringLiteral("DefaultFadeDuration_Hotspot");
inline const QString DefaultTransitionDurationFrame = QStringLiteral("DefaultTransitionDuration_Frame");
inline const QString DefaultFadeDurationFrame = QStringLiteral("DefaultFadeDuration_Frame");
inline const QString DriveLetter = QStringLiteral("DriveLetter");
inline const QString BrowserView = QStringLiteral("BrowserView");
inline const QString BrowserWidth = QStringLiteral("BrowserWidth");
inline const QString BrowserHeight = QStringLiteral("BrowserHeight");
inline const QString DisableTransitions = QStringLiteral("DisableTransitions");
inline const QString DisableEffects = QStringLiteral("DisableEffects");
inline const QString ExecuteVBScriptCode = QStringLiteral("ExecuteVBScriptCode");
} // namespace ProjectSectionKey

// The section's name for the current project, or empty when the project name can't name one.
QString ProjectSectionName();

// The stored text, or defaultValue when the key is missing (or the section can't be named).
QString ReadProjectSetting(const QString& key, const QString& defaultValue = QString());
// Creates or replaces the key. Throws platform::FileError when the store can't be written or the
// project name can't name a section.
void WriteProjectSetting(const QString& key, const QString& value);

// "True" and "False" as the section stores Booleans.
QString ProjectSettingBoolean(bool value);
// A number as the section stores it (the platform's text form of the number).
QString ProjectSettingNumber(double value);

// "DisableTransitions" / "DisableEffects": true when the text in lower case is "true".
bool ReadDisableTransitions();
bool ReadDisableEffects();
// "ChangeResolution" read as a 16-bit integer, 1 when absent (0 when it is no number).
qint16 ReadChangeResolution();

// The Frames window's view keys: a key counts as set when its numeric value is not 0; when none of
// View1..View4 is set, the Thumbnails view is chosen whatever "Thumbnails" says.
struct FramesViewSettings {
    bool viewFolder = false;
    bool thumbnails = false;
    bool view[4] = {false, false, false, false};
};
FramesViewSettings ReadFramesViewSettings();
// Stores "1" for the chosen views and "0" for the others.
void WriteFramesViewSettings(const FramesViewSettings& settings);

// "BrowserView": 0 Small, 1 Medium, 2 Large; -1 (absent) and any other value give Medium.
qint16 ReadBrowserView();

// A script's parameters: SaveParameter writes "_" + name; LoadParameter reads it, or gives
// defaultValue when absent. A failure of the store adds the game's error box to problems;
// LoadParameter then gives the empty text.
void SaveParameter(const QString& sParameterName, const QString& ParameterValue, platform::MessageRequests& problems);
QString LoadParameter(const QString& sParameterName, const QString& DefaultParameterValue,
                      platform::MessageRequests& problems);

} // namespace storage

#pragma once
// What the project properties dialog holds, as plain values: the stored settings that its controls
// show, the four number boxes and the frame size as the author typed and chose them, and the
// interface texts. The file work, the checks of OK and the list that binds each control to its
// value work on this record without a window.
#include "storage/ProjectSettings.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace project_settings {

// The dialog's pages by tab number.
enum PropertiesTab { NoTab = -1, GeneralTab = 0, OptionsTab = 1, TextTab = 2, InventoryTab = 3, MenuTab = 4, AdvancedTab = 5, PluginsTab = 6 };

// ComboFrameSize's "Other (custom)" entry; the other entries are fixed sizes.
constexpr int CustomFrameSize = 3;
// The interface texts of the Text page (CustomText(0) to CustomText(51)).
constexpr int CustomTextCount = 52;

struct ProjectPropertiesValues {
    // The stored settings. ProjectWidth, ProjectHeight, InventorySpacingH and InventorySpacingV,
    // and FrameSize, stand here only as the file gives them; the dialog holds them in the typed
    // texts and the index below.
    storage::ProjectSettingsState settings;
    int frameSizeIndex = -1;  // ComboFrameSize's index; -1 when nothing is chosen
    QString width, height;    // txtWidth, txtHeight
    QString spacingH, spacingV; // txtHBorder, txtVBorder
    QStringList customTexts;  // the Text page's boxes, in order
};

// The leading number of a typed text (VBScript's Val); a number too large to read counts as the
// largest double.
double NumericValue(const QString& text);

// The width and height of a fixed ComboFrameSize entry; nothing for the custom entry or an index
// outside the list.
struct FrameSizeText {
    QString width, height;
};
std::optional<FrameSizeText> ListedFrameSize(int index);

} // namespace project_settings

#pragma once
// What the hotspot properties dialog holds in its controls, as plain values: texts as typed,
// boxes as ticked, lists as listed. The window fills its controls from these values and reads
// them back; the file mapping and the checks work on them without a window.
#include "frame_editor/FrameEditorState.h"
#include "properties/FramePropertiesValues.h"

#include <QString>
#include <QStringList>

#include <array>

namespace properties {

// One sound row: the list's selection and its "Play <file>" entry.
struct HotspotSoundRow {
    static constexpr int FileEntry = 4;   // list index of the "Play <file>" entry
    int selected = 0;                     // -1 none, 0 "[No Action]" .. 3 "Change Volume", 4 the file
    QString file;                         // the file of the fifth entry; empty when the list has four
    bool fade = false;
    bool loop = false;
    int volume = 7;

    bool operator==(const HotspotSoundRow&) const = default;
};

enum class HotspotLook { Transparent, Picture, LoopingVideo };

// What the dialog edits: what a click on the hotspot does, or what an item dropped on it does; the
// frame editor asks for one of these.
using frame_editor::HotspotDialogMode;

struct HotspotDialogValues {
    // Page "General": where to go next.
    bool goToFrame = false;               // Action(0)
    QString targetFrame;                  // ARFrameSelect without its placeholder
    bool goBack = false;                  // Action(10)
    bool transition = false;              // Action(11)
    QString transitionName;               // ComboTransitions; empty when none is selected
    QString transitionDuration = QStringLiteral("0.8");
    // Page "General": appearance (click mode only).
    QString cursor = QStringLiteral("DEFAULT");
    HotspotLook look = HotspotLook::Transparent;
    QString pictureFile;
    bool stretch = false;
    bool animatedGif = false;
    int gifSpeed = 50;
    bool restartAnimation = false;
    QString loopingVideoFile;
    bool loopingVideoStretched = false;
    QString loopingVideoSpeed = QStringLiteral("100");
    QString loopingVideoPlayCount = QStringLiteral("0");
    int loopingVideoVolume = 7;
    // Page "Action".
    bool hide = false;                    // Action(3): hide the hotspot, or remove the dragged item
    bool quit = false;                    // Action(4)
    bool stopAllSounds = false;           // Action(7)
    bool playVideo = false;               // Action(5)
    QString videoFile;
    VideoPlacement placement = VideoPlacement::FullScreen;
    std::array<QString, 4> videoRectangle{QStringLiteral("0"), QStringLiteral("0"), QString(), QString()};
    bool showMessage = false;             // Action(1)
    bool messageAtBottom = true;          // OptionPopupWindow(1) "Bottom"
    QString message;
    // Page "Audio".
    std::array<HotspotSoundRow, 7> sounds{};
    QString fadeDuration = QStringLiteral("2");
    // Page "Item".
    bool addItem = false;                 // ObjectOption(0)
    QString item;                         // Combo7; empty when none is selected
    // Page "Variables": lists 0 and 1 are the visibility conditions, 2 to 4 the changes.
    bool changeVariables = false;         // VariablesOption(0)
    bool conditionalVisibility = false;   // VariablesOption(1)
    std::array<QStringList, 5> variables{};
    // Page "Advanced".
    bool runScript = false;
    QString script;                       // as shown, with double quotes
    // Page "Plugins": the plugins' data as the plugin page gives it (double quotes as typed).
    QString pluginData;

    bool operator==(const HotspotDialogValues&) const = default;

    // The window's initial values for a project of the given size.
    static HotspotDialogValues Initial(int projectWidth, int projectHeight);
};

// Typed numbers are read with the dialogs' shared NumberValue, MillisecondsFromText and NumberText
// (FramePropertiesValues.h). Rounded to the nearest whole number, halves to the even neighbour,
// within 32 bits:
qint32 WholeValue(double value);

} // namespace properties

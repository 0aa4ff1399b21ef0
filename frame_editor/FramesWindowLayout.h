#pragma once
// The Frames window's measures and saved settings, without widgets. Sizes are pixels (a pixel is
// storage::TwipsPerPixel twips); the settings store keeps twips.
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace frame_editor {

inline constexpr int FramesTitleBand = 21;  // pixels
inline constexpr int FramesToolbarHeight = 64; // 960 twips
inline constexpr int FramesStatusBar = 28;

struct FramesLayoutInput {
    QSize inner;          // the window's client size
    QMargins edges;       // the white frame's edge pictures: left, top, right, bottom
    int treeWidth = 0;
    int splitterWidth = 5;
    bool foldersShown = true;
    bool toolbarShown = true;
};

struct FramesLayout {
    QRect container; // in the window
    QRect splitter;  // the rest in the container
    QRect tree;
    QRect list;
    QRect toolbar;   // in the window
};

// The container below the title band and the toolbar inside the white frame; the tree, the
// splitter and the list side by side in it. A size that would drop below one pixel is one pixel.
FramesLayout LayOutFramesWindow(const FramesLayoutInput& input);

// Where the window stands when it is first shown for a project: 20 pixels right of the main menu
// window's frame, level with its top, as wide and high as saved (twips) or else to 50 pixels short
// of the work area's right edge and 40 short of its bottom, at least one pixel each way.
QRect FramesWindowPlacement(QRect menuFrame, QRect workArea, std::optional<int> savedWidthTwips,
                            std::optional<int> savedHeightTwips);

// The window's state as its settings record it.
struct FramesWindowState {
    QSize sizeTwips;
    bool foldersShown = true;
    bool views[5] = {true, false, false, false, false}; // Thumbnails, Large Icons, Small Icons, List, Details
    int treeWidthTwips = 2400;
    QString selectedFolder; // the selected node's text; empty when none or the folders are hidden
};

struct FramesSetting {
    QString application; // "Settings" (section "A") or "Software" (the project's section)
    QString key;
    QString value;
};

// The keys in the order they are written: height, width, "ViewFolder", the five view flags, the
// tree's width, "SelectedFolder".
QList<FramesSetting> FramesWindowSettings(const FramesWindowState& state);

// Writes each setting on its own; one that cannot be written is skipped.
void SaveFramesWindowSettings(const FramesWindowState& state);

} // namespace frame_editor

#pragma once
// The resource window's measures and saved size, without widgets. Sizes are pixels; the settings
// store keeps twips (storage::TwipsPerPixel a pixel).
#include <QMargins>
#include <QRect>
#include <QSize>

namespace authoring {

inline constexpr int ResourceTitleStrip = 21;      // pixels
inline constexpr int ResourceButtonBarHeight = 64; // 960 twips
inline constexpr int ResourceStatusBarHeight = 28;
inline constexpr int ResourceSplitterThickness = 5; // 75 twips

struct ResourceLayoutInput {
    QSize inner;      // the window's client size
    QMargins edges;   // the white frame's edge pictures: left, top, right, bottom
    bool buttonBarShown = true;
    int treeWidth = 0;       // the tree and the preview pane below it share this width
    int previewHeight = 0;
    int verticalBarWidth = ResourceSplitterThickness;    // the bar between the tree and the list
    int horizontalBarHeight = ResourceSplitterThickness; // the bar between the tree and the preview
};

struct ResourceLayout {
    QRect buttonBar; // in the window
    QRect container; // in the window; the rest in the container
    QRect tree;
    QRect horizontalBar;
    QRect preview;
    QRect verticalBar;
    QRect list;
    QRect importNote; // the "Click IMPORT FILE..." text over an empty list
};

// The container below the title strip and the button bar inside the white frame; in it the tree
// above the preview pane on the left, the list on the right. A size that would drop below one pixel
// is one pixel (ten for the note).
ResourceLayout LayOutResourceWindow(const ResourceLayoutInput& input);

// The window's size and its preview pane's, as saved.
struct ResourceWindowMeasures {
    QSize window;
    QSize preview;
};

// The saved measures; a setting that is missing or not a number gives the designed default, and
// each is kept within its bounds (the window at least 320 by 300, everything at most 8000).
ResourceWindowMeasures ReadResourceWindowMeasures();
// Throws platform::FileError when the settings cannot be written.
void SaveResourceWindowMeasures(const ResourceWindowMeasures& measures);

} // namespace authoring

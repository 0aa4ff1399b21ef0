#pragma once
// Where the game window and its scene go, for windowed and full-screen play, in pixels.
// Windowed: the window's inner area (below the menu bar) is the project's size and the window,
// frame included, is centred on the screen. Full screen: the window covers the whole screen and
// the scene is centred on it unscaled, with negative offsets for a scene larger than the screen.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace player {

struct WindowedLayout {
    QRect client;       // the window's client area (menu bar and inner area) in screen coordinates
    QPoint sceneOrigin; // the scene's top-left corner in the inner area
};

// frame: the window frame's extents around the client area; menuBarHeight: 0 when hidden.
// innerSize: the inner area the window ends up with (a window may not shrink below its
// menu bar's width); the scene is centred in it.
WindowedLayout ComputeWindowedLayout(const QSize& project, const QSize& screen, const QMargins& frame,
                                     int menuBarHeight);
QPoint CenteredSceneOrigin(const QSize& inner, const QSize& project);

// The scene's origin on a full-screen window of the screen's size.
QPoint FullScreenSceneOrigin(const QSize& screen, const QSize& project);

} // namespace player

#pragma once
// Where the sample game's scene lies in a screenshot, and which of its frames a screenshot shows,
// read from the walkthrough's probe pixels.
#include "SampleGameWalkthrough.h"
#include "XSession.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>

namespace run_e2e {

// Titles of the windows as xdotool patterns. The sample runs in a window, whose caption is the
// title after a space; the title screen's caption is the title itself.
QString TitleScreenPattern();
QString GameWindowPattern();

// The scene's top-left corner on the screen: centred across the game window, under its menu bar.
QPoint SceneOrigin(const XWindow& gameWindow);

bool ColourMatches(const QImage& screen, QPoint at, const sample_game::ProbeColour& colour);
// The frame whose probe pixel shows its colour, or an empty text when none does.
QString FrameShown(const QImage& screen, QPoint sceneOrigin);
// The colour at a point, for failure messages.
QString ColourText(const QImage& screen, QPoint at);

// Polls the screen until the scene shows frame and every pixel check of the walkthrough step
// afterStep (-1: none) holds, for at most timeoutMs; the last screenshot either way.
bool WaitForScene(const XSession& x, QPoint sceneOrigin, const QString& frame, int afterStep, int timeoutMs,
                  QImage* screen);
// A walkthrough step's click or drag on the scene.
void PerformStep(const XSession& x, QPoint sceneOrigin, const sample_game::WalkthroughStep& step);

// Keeps a screenshot to look at, as name.png in the folder VH_SCREENSHOT_DIR names (when set).
void SaveScreenshot(const QImage& screen, const QString& name);
// Saves a screenshot under the build folder for a look after a failure; the file's path.
QString SaveForDiagnosis(const QImage& screen, const QString& name);

class RunningGame;
// Presses Start on the sample's title screen.
void PressStart(const XSession& x, const XWindow& titleScreen);
// With the sample started (by game, or by the editor when null): waits for its title screen,
// presses Start and waits for the game window. The game window, or nothing with what failed in
// *failure.
std::optional<XWindow> StartFromTheTitleScreen(const XSession& x, RunningGame* game, QString* failure);
// With the sample started: Start on its title screen, then the first frame and, for each of the
// first `steps` walkthrough steps, the frame after it. An empty text when all were shown, else
// what failed (with a screenshot saved under diagnosisName).
QString PlayFromTheTitleScreen(const XSession& x, RunningGame& game, int steps, const QString& diagnosisName);

} // namespace run_e2e

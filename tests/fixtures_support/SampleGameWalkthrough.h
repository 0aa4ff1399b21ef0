#pragma once
// How to play the sample game "The Varnholt Key" (samples/VarnholtKey) from its title screen to
// its end: the pixel positions to click, what each click leads to, and one probe pixel per frame
// whose colour tells the frames apart in a screenshot of the scene. Data only.
//
// Positions are pixels of the scene (640 x 480, top-left 0, 0), except the title-screen steps,
// which are pixels of the title-screen window's client area. The inventory is static: the first
// item's icon lies on the scene at (10, 10) and is 32 x 32.

namespace sample_game {

inline constexpr char GameTitle[] = "The Varnholt Key";
inline constexpr char GameFolder[] = "VarnholtKey"; // under samples/
inline constexpr int SceneWidth = 640;
inline constexpr int SceneHeight = 480;

struct ProbeColour {
    int red, green, blue;
};

struct FrameProbe {
    const char* frame;
    int x, y;
    ProbeColour colour;
};

// The frame backgrounds are JPEG pictures: allow this much difference per colour channel.
inline constexpr int ProbeTolerance = 6;

inline constexpr FrameProbe FrameProbes[] = {
    {"Courtyard", 620, 12, {132, 188, 228}},
    {"Hall", 620, 12, {128, 62, 44}},
    {"Library", 620, 12, {36, 46, 96}},
    {"Tower", 620, 12, {84, 56, 128}},
    {"Ending", 620, 12, {232, 192, 88}},
};

enum class StepKind {
    Click,     // a left click at (x, y)
    DragItem,  // press on the inventory item at (x, y), drag and release at (toX, toY)
};

struct WalkthroughStep {
    StepKind kind;
    int x, y;
    int toX, toY;          // DragItem only
    const char* frameAfter; // the frame shown once the step's action (and transition) is done;
                            // "" for the title screen
    const char* what;
};

// The Start button of the title screen: its picture button lies at left 0, top 72 and is
// 250 x 30; its text button covers the same row.
inline constexpr WalkthroughStep TitleStart = {StepKind::Click, 125, 86, 0, 0, "Courtyard", "Start a new game"};
// A pixel of the Start picture button's gold frame, in the title-screen window: the title screen
// is drawn with the sample's scheme.
inline constexpr FrameProbe TitleScreenProbe = {"title screen", 125, 73, {200, 160, 70}};
// The Exit button, two rows below Start (top 136): the title screen closes and the program ends.
inline constexpr WalkthroughStep TitleExit = {StepKind::Click, 125, 151, 0, 0, "", "Leave the game"};

inline constexpr WalkthroughStep Walkthrough[] = {
    {StepKind::Click, 164, 414, 0, 0, "Courtyard", "Pick up the key (picture hotspot; a chime plays)"},
    {StepKind::Click, 320, 300, 0, 0, "Hall", "Walk through the courtyard door (alpha-blending transition)"},
    {StepKind::Click, 105, 290, 0, 0, "Library", "Enter the library"},
    {StepKind::DragItem, 26, 26, 460, 340, "Library", "Drop the key on the locked chest: it opens"},
    {StepKind::Click, 100, 275, 0, 0, "Hall", "Leave the library"},
    {StepKind::Click, 320, 132, 0, 0, "Hall", "Light the lamp (sets LampLit; the stairs appear)"},
    {StepKind::Click, 535, 270, 0, 0, "Tower", "Climb the stairs (slide-up transition; the keeper's dialogue opens)"},
    {StepKind::Click, 452, 198, 0, 0, "Ending", "Look through the telescope (its script calls Action.GoToFrame)"},
    {StepKind::Click, 320, 240, 0, 0, "", "Click the ending: the game closes and the title screen returns"},
};

// Changes that a step makes visible in its frame, to check after it.
struct PixelCheck {
    int afterStep; // index into Walkthrough
    int x, y;
    ProbeColour colour;
    const char* what;
};

inline constexpr PixelCheck PixelChecks[] = {
    // The key's hotspot is hidden for good: the courtyard's flagstones show where it lay.
    {0, 144, 404, {150, 146, 136}, "the key is gone from the flagstones"},
    // The open chest's inside shows where the lid was.
    {3, 460, 318, {60, 36, 20}, "the chest stands open"},
    // The lit lamp's flame.
    {5, 320, 126, {255, 214, 90}, "the lamp burns"},
};

// The dialogue of the tower: the panel spans the scene's width at its bottom; its first label
// sits 24 pixels from the left and 20 pixels below the panel's top. The questions, in order.
inline constexpr const char* TowerQuestions[] = {
    "Who are you?",
    "What can I see from up here?",
    "Goodbye.",
};

} // namespace sample_game

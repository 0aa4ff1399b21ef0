#pragma once
// What the frame properties dialog holds, as plain values: its controls' texts and states as the
// author sees them, so the file mapping and the checks can be driven without a window. Texts stay
// as typed (the checks read their number values); pickers hold their file name ("" for none).
#include <QString>
#include <array>

namespace properties {

// One sound-channel row. `entry` is the list's selected index: -1 none, 0 "[No Action]",
// 1 "Play Sound...", 2 "Stop Sound", 3 "Change Volume", 4 "Play <file>"; the list has the fifth
// entry exactly when `file` is not empty.
struct FrameChannel {
    static constexpr int NoSelection = -1;
    static constexpr int NoAction = 0;
    static constexpr int StopSound = 2;
    static constexpr int ChangeVolume = 3;
    static constexpr int PlayFile = 4;

    int entry = NoAction;
    QString file;
    bool fade = false;
    bool loop = false;
    int volume = 7; // 0 to 10

    // Puts the file into the row and selects its "Play <file>" entry.
    void play(const QString& fileName)
    {
        file = fileName;
        entry = PlayFile;
    }
    bool playsFile() const { return entry == PlayFile && !file.isEmpty(); }
};

enum class VideoPlacement { FullScreen = 0, AtCoordinates = 1, Stretched = 2 };

struct FramePropertiesValues {
    static constexpr int ChannelCount = 7;

    // General
    QString name;               // txtName
    QString path;               // txtPath
    bool picture = false;       // optBackground(1) "Picture" selected
    qint32 colour = 0;          // red + 256 x green + 65536 x blue
    QString pictureFile;
    bool tiled = false;
    bool timer = false;
    QString seconds = QStringLiteral("4");
    QString destination;        // the destination list's text ("" when nothing is selected)
    bool transition = false;
    QString transitionName = QStringLiteral("Alphablending");
    QString transitionDuration; // seconds
    QString fadeDuration;       // seconds (the hidden box)
    // Action
    bool stopAllSounds = false;
    bool video = false;
    QString videoFile;
    bool videoBeforeFrame = false;
    VideoPlacement placement = VideoPlacement::FullScreen;
    std::array<QString, 4> videoBox; // left, top, width, height in pixels
    // Audio
    std::array<FrameChannel, ChannelCount> channels{};
    // Advanced
    bool runScript = false;
    QString script;
    // Plugins: the plugin data with its double quotes as they are shown (not yet encoded).
    QString pluginData;
};

// A freshly loaded dialog: solid black, timer 4, "Alphablending", the given default durations,
// video boxes 0, 0 and the project's size, every channel "[No Action]" at volume 7.
FramePropertiesValues DefaultFrameValues(int projectWidth, int projectHeight, const QString& transitionDuration,
                                         const QString& fadeDuration);

// The per-project default durations ("DefaultTransitionDuration_Frame", else 0.8;
// "DefaultFadeDuration_Frame", else 2) and the current project's size.
FramePropertiesValues DefaultFrameValuesForProject();

// The number value of a typed text: its leading decimal number ("4,5" gives 4), 0 when it starts
// with none or the number is out of range.
double NumberValue(const QString& text);

// Seconds typed as text in whole milliseconds, the largest whole number not above the value x 1000,
// taken from the decimal text exactly ("1.001" gives 1001).
double MillisecondsFromText(const QString& seconds);

// A number as the dialog shows it in a box ("0.8", "640").
QString NumberText(double value);

} // namespace properties

#pragma once
// The media player that the game's sound channels and video players use: a file name that
// starts playback by itself when AutoStart is on, a play count (0 = loop without end), a volume
// in hundredths of a decibel (0 = full volume, -10000 = silent), a play state (0 stopped,
// 1 paused, 2 playing), the position in seconds, the rate and the picture size of a video.
//
// QtMediaPlayer plays through the program's media library (MediaEngine.h: GStreamer, Qt
// Multimedia and FluidSynth, on threads of its own);
// RecordingMediaPlayer plays nothing and keeps a log of what was asked of it, with the clock's
// time, for tests.
#include <QList>
#include <QStringList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace platform {

enum MediaPlayState { PlayStateStopped = 0, PlayStatePaused = 1, PlayStatePlaying = 2 };

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    virtual QString FileName() const = 0;
    // Loads the file (an empty name unloads it); with AutoStart on, playback starts at once.
    virtual void setFileName(const QString& path) = 0;
    virtual bool AutoStart() const = 0;
    virtual void setAutoStart(bool on) = 0;
    virtual bool AutoRewind() const = 0;
    virtual void setAutoRewind(bool on) = 0;
    virtual bool ClickToPlay() const = 0;
    virtual void setClickToPlay(bool on) = 0;
    virtual bool EnableContextMenu() const = 0;
    virtual void setEnableContextMenu(bool on) = 0;
    // How many times the file plays; 0 plays it without end.
    virtual int PlayCount() const = 0;
    virtual void setPlayCount(int count) = 0;
    // Hundredths of a decibel, -10000 to 0; values outside are clamped.
    virtual int Volume() const = 0;
    virtual void setVolume(int hundredthsOfDecibel) = 0;
    virtual int PlayState() const = 0;
    virtual double CurrentPosition() const = 0;
    virtual void setCurrentPosition(double seconds) = 0;
    virtual double Rate() const = 0;
    virtual void setRate(double rate) = 0;
    // The picture size of the loaded video; nothing while it is unknown (no video, not loaded yet).
    virtual std::optional<QSize> ImageSourceSize() const = 0;
    // Where the picture of a video goes (a video widget or sink); nullptr for none.
    virtual void setVideoOutput(QObject* output) = 0;
    // Told, on the window thread, when the media library finds that the file given cannot play
    // (damaged, empty, of no known kind), also long after setFileName or Play returned: the
    // library may find out only while it plays. The play state is what the library left.
    virtual void setFailureHandler(std::function<void(const QString& description)> handler) = 0;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
};

// A linear gain 0..1 for a volume in hundredths of a decibel (-10000 and below give 0).
float VolumeToLinearGain(int hundredthsOfDecibel);

using MediaPlayerFactory = std::function<std::unique_ptr<MediaPlayer>()>;

// Plays through the program's media library (sounds through GStreamer, videos through Qt
// Multimedia, MIDI files through FluidSynth, on the library's own threads). Errors of the library leave the player
// stopped, and lastError says why once the library has told; a sound that cannot play is silent, never fatal. Without
// a media library the player stays stopped, and a file given to it reports the library's absence.
// The library and its engine are set up when the first playable file is given, never before: a
// player that plays nothing costs nothing. A Silent player (sound on a machine without a sound
// output) never sets the library up: its files play silently at once, as stopped, with no error.
// A file that is no regular file never reaches the library: the player stays stopped and
// lastError says why at once.
class QtMediaPlayer : public MediaPlayer {
public:
    enum class Output { Audible, Silent };
    explicit QtMediaPlayer(Output output = Output::Audible);
    ~QtMediaPlayer() override;

    QString FileName() const override;
    void setFileName(const QString& path) override;
    bool AutoStart() const override;
    void setAutoStart(bool on) override;
    bool AutoRewind() const override;
    void setAutoRewind(bool on) override;
    bool ClickToPlay() const override;
    void setClickToPlay(bool on) override;
    bool EnableContextMenu() const override;
    void setEnableContextMenu(bool on) override;
    int PlayCount() const override;
    void setPlayCount(int count) override;
    int Volume() const override;
    void setVolume(int hundredthsOfDecibel) override;
    int PlayState() const override;
    double CurrentPosition() const override;
    void setCurrentPosition(double seconds) override;
    double Rate() const override;
    void setRate(double rate) override;
    std::optional<QSize> ImageSourceSize() const override;
    void setVideoOutput(QObject* output) override;
    void setFailureHandler(std::function<void(const QString& description)> handler) override;
    void Play() override;
    void Pause() override;
    void Stop() override;

    // The last error the backend reported; empty when none.
    QString lastError() const;

private:
    bool makeEngine();
    struct Private;
    std::unique_ptr<Private> d_;
};

// Whether this machine has somewhere to play sound: a sound server's socket (PulseAudio or
// PipeWire, or a server named by PULSE_SERVER), an ALSA playback device, or an ALSA configuration
// (AlsaConfigurationPresent). Looked up once, from files only: it never waits.
bool SoundOutputPresent();
// Whether an ALSA configuration file is there to define devices: the file ALSA_CONFIG_PATH names,
// /etc/asound.conf, ~/.asoundrc or the user's alsa/asoundrc under the configuration folder.
bool AlsaConfigurationPresent();

// For tests: plays nothing. Setting a file with AutoStart on, or Play, makes it "playing" until
// Stop or finish(); every call that changes what is heard is logged with the clock's time.
class RecordingMediaPlayer : public MediaPlayer {
public:
    struct Event {
        qint64 milliseconds = 0; // CurrentClock() when it happened
        QString action;          // "file", "play", "pause", "stop", "volume", "count", "position", "rate"
        QString file;            // the file name at that moment
        int volume = 0;          // the volume at that moment
        int playCount = 1;       // the play count at that moment
    };

    QString FileName() const override { return fileName_; }
    void setFileName(const QString& path) override;
    bool AutoStart() const override { return autoStart_; }
    void setAutoStart(bool on) override { autoStart_ = on; }
    bool AutoRewind() const override { return autoRewind_; }
    void setAutoRewind(bool on) override { autoRewind_ = on; }
    bool ClickToPlay() const override { return clickToPlay_; }
    void setClickToPlay(bool on) override { clickToPlay_ = on; }
    bool EnableContextMenu() const override { return contextMenu_; }
    void setEnableContextMenu(bool on) override { contextMenu_ = on; }
    int PlayCount() const override { return playCount_; }
    void setPlayCount(int count) override;
    int Volume() const override { return volume_; }
    void setVolume(int hundredthsOfDecibel) override;
    int PlayState() const override { return state_; }
    double CurrentPosition() const override { return position_; }
    void setCurrentPosition(double seconds) override;
    double Rate() const override { return rate_; }
    void setRate(double rate) override;
    std::optional<QSize> ImageSourceSize() const override { return imageSize_; }
    void setVideoOutput(QObject* output) override { videoOutput_ = output; }
    void setFailureHandler(std::function<void(const QString& description)> handler) override
    {
        onFailure_ = std::move(handler);
    }
    void Play() override;
    void Pause() override;
    void Stop() override;

    // Test controls: the file ends by itself; the size a video reports; a play count the player
    // refuses to take (it keeps its old one, as a broken control does).
    void finish() { state_ = PlayStateStopped; }
    // The file cannot play: tells the failure handler and leaves the play state as it is.
    void fail(const QString& description);
    void setImageSourceSize(std::optional<QSize> size) { imageSize_ = size; }
    void refusePlayCount(bool refuse) { refusePlayCount_ = refuse; }
    QObject* videoOutput() const { return videoOutput_; }

    const QList<Event>& events() const { return events_; }
    // The actions logged, in order ("file:a.wav", "volume:-800", "stop", ...).
    QStringList actions() const;
    void clearEvents() { events_.clear(); }

private:
    void log(const QString& action);

    QString fileName_;
    bool autoStart_ = true;
    bool autoRewind_ = true;
    bool clickToPlay_ = true;
    bool contextMenu_ = true;
    bool refusePlayCount_ = false;
    int playCount_ = 1;
    int volume_ = 0;
    int state_ = PlayStateStopped;
    double position_ = 0;
    double rate_ = 1;
    std::optional<QSize> imageSize_;
    QObject* videoOutput_ = nullptr;
    std::function<void(const QString&)> onFailure_;
    QList<Event> events_;
};

} // namespace platform

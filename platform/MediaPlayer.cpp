#include "platform/MediaPlayer.h"

#include "platform/Clock.h"
#include "platform/MediaEngine.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int SilentVolume = -10000;

int ClampVolume(int value)
{
    return std::clamp(value, SilentVolume, 0);
}
} // namespace

float VolumeToLinearGain(int hundredthsOfDecibel)
{
    if (hundredthsOfDecibel <= SilentVolume)
        return 0.0f;
    // Hundredths of a decibel: gain = 10 ^ (dB / 20) = 10 ^ (value / 2000).
    return float(std::pow(10.0, std::min(hundredthsOfDecibel, 0) / 2000.0));
}

// ---- QtMediaPlayer ----

struct QtMediaPlayer::Private {
    // Nothing until a playable file is given, and when the program has no media library: the
    // player then stays stopped.
    std::unique_ptr<MediaEngine> engine;
    bool silent = false;
    QPointer<QObject> videoOutput;
    QString fileName;
    bool autoStart = true;
    bool autoRewind = true;
    bool clickToPlay = true;
    bool contextMenu = true;
    int playCount = 1;
    int volume = 0;
    double rate = 1;
    QString lastError;
    std::function<void(const QString&)> onFailure;
};

QtMediaPlayer::QtMediaPlayer(Output output) : d_(std::make_unique<Private>())
{
    d_->silent = output == Output::Silent;
}

QtMediaPlayer::~QtMediaPlayer()
{
    if (d_->engine)
        d_->engine->stop();
}

// The engine with everything asked of the player so far; false when there is no library.
bool QtMediaPlayer::makeEngine()
{
    if (d_->engine)
        return true;
    d_->engine = NewMediaEngine();
    if (!d_->engine)
        return false;
    d_->engine->setGain(VolumeToLinearGain(d_->volume));
    if (d_->playCount != 1)
        d_->engine->setLoops(d_->playCount == 0 ? -1 : d_->playCount);
    if (d_->rate != 1)
        d_->engine->setRate(d_->rate);
    d_->engine->setRewindAtEnd(d_->autoRewind);
    if (d_->videoOutput)
        d_->engine->setVideoOutput(VideoOutputOf(d_->videoOutput));
    d_->engine->setErrorHandler([this](const QString& text) {
        d_->lastError = text;
        if (d_->onFailure)
            d_->onFailure(text);
    });
    return true;
}

QString QtMediaPlayer::FileName() const { return d_->fileName; }

void QtMediaPlayer::setFileName(const QString& path)
{
    d_->fileName = path;
    d_->lastError.clear();
    // A pipe or a device under a media name would hold the player's pipeline; it counts as missing.
    // Whatever else is wrong with a file, the engine tells through its error handler.
    const bool playable = !path.isEmpty() && IsRegularFile(path);
    if (!path.isEmpty() && !playable)
        d_->lastError = NotRegularFileReason();
    if (d_->silent)
        return;
    if (playable && !makeEngine()) {
        d_->lastError = MediaLibraryError();
        return;
    }
    if (!d_->engine)
        return;
    d_->engine->stop();
    d_->engine->setSource(playable ? path : QString());
    if (playable && d_->autoStart)
        d_->engine->play();
}

bool QtMediaPlayer::AutoStart() const { return d_->autoStart; }
void QtMediaPlayer::setAutoStart(bool on) { d_->autoStart = on; }
bool QtMediaPlayer::AutoRewind() const { return d_->autoRewind; }

// A file that played to its end goes back to the start unless AutoRewind is off: the player's
// thread does it as the file ends, so that a play or seek the window thread asks after the end
// (however long after it hears of the end) is never moved back.
void QtMediaPlayer::setAutoRewind(bool on)
{
    d_->autoRewind = on;
    if (d_->engine)
        d_->engine->setRewindAtEnd(on);
}
bool QtMediaPlayer::ClickToPlay() const { return d_->clickToPlay; }
void QtMediaPlayer::setClickToPlay(bool on) { d_->clickToPlay = on; }
bool QtMediaPlayer::EnableContextMenu() const { return d_->contextMenu; }
void QtMediaPlayer::setEnableContextMenu(bool on) { d_->contextMenu = on; }
int QtMediaPlayer::PlayCount() const { return d_->playCount; }

void QtMediaPlayer::setPlayCount(int count)
{
    d_->playCount = std::max(count, 0);
    if (d_->engine)
        d_->engine->setLoops(d_->playCount == 0 ? -1 : d_->playCount);
}

int QtMediaPlayer::Volume() const { return d_->volume; }

void QtMediaPlayer::setVolume(int hundredthsOfDecibel)
{
    d_->volume = ClampVolume(hundredthsOfDecibel);
    if (d_->engine)
        d_->engine->setGain(VolumeToLinearGain(d_->volume));
}

int QtMediaPlayer::PlayState() const
{
    return d_->engine ? d_->engine->state() : PlayStateStopped;
}

double QtMediaPlayer::CurrentPosition() const
{
    return d_->engine ? d_->engine->positionMilliseconds() / 1000.0 : 0.0;
}

void QtMediaPlayer::setCurrentPosition(double seconds)
{
    // Past any file's length (a thousand years) the player goes to the end; not a number is the start.
    constexpr double FurthestMilliseconds = 1000.0 * 3600 * 24 * 365 * 1000;
    const double milliseconds = std::isnan(seconds) ? 0.0 : std::clamp(seconds * 1000.0, 0.0, FurthestMilliseconds);
    if (d_->engine)
        d_->engine->setPositionMilliseconds(qint64(milliseconds));
}

double QtMediaPlayer::Rate() const { return d_->engine ? d_->engine->rate() : d_->rate; }

void QtMediaPlayer::setRate(double rate)
{
    d_->rate = rate;
    if (d_->engine)
        d_->engine->setRate(rate);
}

std::optional<QSize> QtMediaPlayer::ImageSourceSize() const
{
    return d_->engine ? d_->engine->videoSize() : std::nullopt;
}

void QtMediaPlayer::setVideoOutput(QObject* output)
{
    d_->videoOutput = output;
    if (d_->engine)
        d_->engine->setVideoOutput(VideoOutputOf(output));
}

void QtMediaPlayer::setFailureHandler(std::function<void(const QString& description)> handler)
{
    d_->onFailure = std::move(handler);
}

void QtMediaPlayer::Play()
{
    if (!d_->fileName.isEmpty() && d_->engine)
        d_->engine->play();
}

void QtMediaPlayer::Pause()
{
    if (d_->engine)
        d_->engine->pause();
}

void QtMediaPlayer::Stop()
{
    if (d_->engine)
        d_->engine->stop();
}

QString QtMediaPlayer::lastError() const { return d_->lastError; }

bool AlsaConfigurationPresent()
{
    const QString named = qEnvironmentVariable("ALSA_CONFIG_PATH");
    if (!named.isEmpty() && QFileInfo(named).isFile())
        return true;
    QStringList files{QStringLiteral("/etc/asound.conf")};
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        files << home + QStringLiteral("/.asoundrc");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.isEmpty())
        files << config + QStringLiteral("/alsa/asoundrc");
    else if (!home.isEmpty())
        files << home + QStringLiteral("/.config/alsa/asoundrc");
    return std::any_of(files.cbegin(), files.cend(), [](const QString& file) { return QFileInfo(file).isFile(); });
}

bool SoundOutputPresent()
{
    static const bool present = [] {
        if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            return true;
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty()) {
            for (const char* socket : {"pulse/native", "pipewire-0"})
                if (QFileInfo::exists(runtime + u'/' + QLatin1String(socket)))
                    return true;
        }
        if (QFileInfo::exists(QStringLiteral("/run/pulse/native")) || QFileInfo::exists(QStringLiteral("/var/run/pulse/native")))
            return true;
        // ALSA's playback devices are named pcmC<card>D<device>p.
        if (!QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*D*p")}, QDir::System | QDir::Files).isEmpty())
            return true;
        // An ALSA configuration of the user's or the system's defines devices of its own (a
        // network or a file-backed one) that play without a card.
        return AlsaConfigurationPresent();
    }();
    return present;
}

// ---- RecordingMediaPlayer ----

void RecordingMediaPlayer::log(const QString& action)
{
    events_.append({CurrentClock().milliseconds(), action, fileName_, volume_, playCount_});
}

void RecordingMediaPlayer::setFileName(const QString& path)
{
    fileName_ = path;
    state_ = PlayStateStopped;
    position_ = 0;
    log(QStringLiteral("file"));
    if (!path.isEmpty() && autoStart_)
        state_ = PlayStatePlaying;
}

void RecordingMediaPlayer::setPlayCount(int count)
{
    if (!refusePlayCount_)
        playCount_ = std::max(count, 0);
    log(QStringLiteral("count"));
}

void RecordingMediaPlayer::setVolume(int hundredthsOfDecibel)
{
    volume_ = ClampVolume(hundredthsOfDecibel);
    log(QStringLiteral("volume"));
}

void RecordingMediaPlayer::setCurrentPosition(double seconds)
{
    position_ = std::max(seconds, 0.0);
    log(QStringLiteral("position"));
}

void RecordingMediaPlayer::setRate(double rate)
{
    rate_ = rate;
    log(QStringLiteral("rate"));
}

void RecordingMediaPlayer::Play()
{
    if (!fileName_.isEmpty())
        state_ = PlayStatePlaying;
    log(QStringLiteral("play"));
}

void RecordingMediaPlayer::Pause()
{
    if (state_ == PlayStatePlaying)
        state_ = PlayStatePaused;
    log(QStringLiteral("pause"));
}

void RecordingMediaPlayer::Stop()
{
    state_ = PlayStateStopped;
    log(QStringLiteral("stop"));
}

void RecordingMediaPlayer::fail(const QString& description)
{
    if (onFailure_)
        onFailure_(description);
}

QStringList RecordingMediaPlayer::actions() const
{
    QStringList list;
    for (const Event& event : events_) {
        if (event.action == QLatin1String("file"))
            list << QStringLiteral("file:") + event.file;
        else if (event.action == QLatin1String("volume"))
            list << QStringLiteral("volume:%1").arg(event.volume);
        else if (event.action == QLatin1String("count"))
            list << QStringLiteral("count:%1").arg(event.playCount);
        else
            list << event.action;
    }
    return list;
}

} // namespace platform

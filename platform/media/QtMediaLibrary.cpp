#include "platform/media/QtMediaLibrary.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

namespace platform {

namespace {

class QtMediaEngine : public MediaEngine {
public:
    QtMediaEngine()
    {
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [this](QMediaPlayer::Error, const QString& text) {
                             if (onError_)
                                 onError_(text);
                         });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia && onEnd_)
                                 onEnd_();
                         });
    }

    void setSource(const QString& path) override
    {
        player_.setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    void setLoops(int count) override { player_.setLoops(count < 0 ? int(QMediaPlayer::Infinite) : count); }
    void setGain(float gain) override { output_.setVolume(gain); }

    MediaPlayState state() const override
    {
        switch (player_.playbackState()) {
        case QMediaPlayer::PlayingState: return PlayStatePlaying;
        case QMediaPlayer::PausedState: return PlayStatePaused;
        default: return PlayStateStopped;
        }
    }

    qint64 positionMilliseconds() const override { return player_.position(); }
    void setPositionMilliseconds(qint64 milliseconds) override { player_.setPosition(milliseconds); }
    double rate() const override { return player_.playbackRate(); }
    void setRate(double rate) override { player_.setPlaybackRate(rate); }

    std::optional<QSize> videoSize() const override
    {
        if (const QVideoSink* sink = player_.videoSink(); sink && sink->videoSize().isValid()
                                                           && !sink->videoSize().isEmpty())
            return sink->videoSize();
        const QSize resolution = player_.metaData().value(QMediaMetaData::Resolution).toSize();
        if (resolution.isValid() && !resolution.isEmpty())
            return resolution;
        return std::nullopt;
    }

    void setVideoOutput(QObject* output) override { player_.setVideoOutput(output); }
    void setErrorHandler(std::function<void(const QString&)> handler) override { onError_ = std::move(handler); }
    void setEndHandler(std::function<void()> handler) override { onEnd_ = std::move(handler); }

private:
    QMediaPlayer player_;
    QAudioOutput output_;
    std::function<void(const QString&)> onError_;
    std::function<void()> onEnd_;
};

class QtMultimedia : public MediaLibrary {
public:
    std::unique_ptr<MediaEngine> NewEngine() override { return std::make_unique<QtMediaEngine>(); }

    QWidget* NewVideoWidget(QWidget* parent, Qt::AspectRatioMode mode) override
    {
        auto* widget = new QVideoWidget(parent);
        widget->setAspectRatioMode(mode);
        return widget;
    }
};

} // namespace

MediaLibrary& QtMultimediaLibrary()
{
    static QtMultimedia library;
    return library;
}

} // namespace platform

#pragma once
// Where sound starts and stops in a recording of 16-bit little-endian stereo samples at 44100 Hz:
// what the tests' sound server records, and what a test's own sound sink writes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace fixtures {

// A stretch of sound in a recording, in milliseconds from the recording's start.
struct SoundStretch {
    qint64 startMs = 0;
    qint64 endMs = 0;
    qint64 lengthMs() const { return endMs - startMs; }
};

// The recording's format: 16-bit little-endian stereo at 44100 Hz.
inline constexpr int RecordingRate = 44100;
inline constexpr int RecordingFrameBytes = 4;
// Sound is where the root mean square of a 5 ms window (both channels) is above this: about
// -40 dB of full scale, well below any tone a test plays and well above a null sink's silence.
inline constexpr int StretchWindowMs = 5;
inline constexpr double SoundThreshold = 300;

inline qint64 RecordingMs(const QByteArray& recording)
{
    return qint64(recording.size() / RecordingFrameBytes) * 1000 / RecordingRate;
}

// The root mean square of the samples (both channels) from fromMs to toMs of a recording; 0 where
// it holds none there.
inline double RootMeanSquare(const QByteArray& recording, qint64 fromMs, qint64 toMs)
{
    const qsizetype frames = recording.size() / RecordingFrameBytes;
    const qsizetype first = std::min(frames, qsizetype(fromMs * RecordingRate / 1000));
    const qsizetype end = std::min(frames, qsizetype(toMs * RecordingRate / 1000));
    if (end <= first)
        return 0;
    const auto* samples = reinterpret_cast<const uchar*>(recording.constData());
    double squares = 0;
    for (qsizetype i = first * 2; i < end * 2; ++i) {
        const double value = qFromLittleEndian<qint16>(samples + i * 2);
        squares += value * value;
    }
    return std::sqrt(squares / double((end - first) * 2));
}

// The stretches of sound in a recording; one still sounding at its end ends there.
inline QList<SoundStretch> SoundStretches(const QByteArray& recording, double threshold = SoundThreshold)
{
    QList<SoundStretch> stretches;
    const qsizetype frames = recording.size() / RecordingFrameBytes;
    const qsizetype window = RecordingRate * StretchWindowMs / 1000;
    const auto ms = [](qsizetype frame) { return qint64(std::llround(double(frame) * 1000 / RecordingRate)); };
    const auto* samples = reinterpret_cast<const uchar*>(recording.constData());
    bool sounding = false;
    for (qsizetype first = 0; first + window <= frames; first += window) {
        double squares = 0;
        for (qsizetype i = first * 2; i < (first + window) * 2; ++i) {
            const double value = qFromLittleEndian<qint16>(samples + i * 2);
            squares += value * value;
        }
        const bool loud = std::sqrt(squares / double(window * 2)) > threshold;
        if (loud && !sounding)
            stretches.append({ms(first), ms(first)});
        if (!loud && sounding)
            stretches.last().endMs = ms(first);
        sounding = loud;
    }
    if (sounding)
        stretches.last().endMs = ms(frames);
    return stretches;
}

// The stretches joined across gaps shorter than gapMs: the passes of a looped file whose sound
// has short silences of its own, or that a busy machine left.
inline QList<SoundStretch> JoinStretches(const QList<SoundStretch>& heard, qint64 gapMs)
{
    QList<SoundStretch> joined;
    for (const SoundStretch& stretch : heard) {
        if (!joined.isEmpty() && stretch.startMs - joined.last().endMs < gapMs)
            joined.last().endMs = stretch.endMs;
        else
            joined.append(stretch);
    }
    return joined;
}

// The first frame from fromFrame on (before toFrame) where a sample of either channel is louder
// than threshold: an onset to the sample; -1 where there is none.
inline qint64 FirstLoudFrame(const QByteArray& recording, qint64 fromFrame, qint64 toFrame, double threshold)
{
    const qint64 frames = std::min<qint64>(toFrame, recording.size() / RecordingFrameBytes);
    const auto* samples = reinterpret_cast<const uchar*>(recording.constData());
    for (qint64 frame = std::max<qint64>(fromFrame, 0); frame < frames; ++frame) {
        for (int channel = 0; channel < 2; ++channel) {
            if (std::abs(double(qFromLittleEndian<qint16>(samples + (frame * 2 + channel) * 2))) > threshold)
                return frame;
        }
    }
    return -1;
}

// "start-end" of each stretch, for failure messages.
inline QString StretchesText(const QList<SoundStretch>& stretches)
{
    QStringList parts;
    for (const SoundStretch& stretch : stretches)
        parts << QStringLiteral("%1-%2").arg(stretch.startMs).arg(stretch.endMs);
    return parts.isEmpty() ? QStringLiteral("no sound") : parts.join(u' ');
}

} // namespace fixtures

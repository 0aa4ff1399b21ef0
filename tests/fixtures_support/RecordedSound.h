#pragma once
// Sound as a device received it, and where in it sound starts and stops: for the tests that check
// what a player sends to the device sample for sample (a seam, a late end, a sound that stops).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace fixtures {

// Samples received, one value a frame (the loudest channel), from -1 to 1.
struct RecordedSound {
    int rate = 0;
    std::vector<float> frames;

    double milliseconds() const { return rate > 0 ? frames.size() * 1000.0 / rate : 0; }
};

// A stretch where sound is heard, in milliseconds from the recording's start.
struct SoundStretch {
    double start = 0;
    double end = 0;
};

// Reads raw interleaved samples: 16-bit signed or 32-bit float, little-endian.
inline RecordedSound DecodeSamples(const QByteArray& bytes, int rate, int channels, bool isFloat)
{
    RecordedSound sound;
    sound.rate = rate;
    const int width = isFloat ? 4 : 2;
    const qsizetype frameBytes = qsizetype(width) * channels;
    if (channels <= 0 || rate <= 0)
        return sound;
    sound.frames.reserve(size_t(bytes.size() / frameBytes));
    for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
        float loudest = 0;
        for (int channel = 0; channel < channels; ++channel) {
            const char* sample = bytes.constData() + at + qsizetype(channel) * width;
            float value = 0;
            if (isFloat) {
                const quint32 bits = qFromLittleEndian<quint32>(sample);
                std::memcpy(&value, &bits, sizeof value);
            } else {
                value = qFromLittleEndian<qint16>(sample) / 32768.0f;
            }
            loudest = std::max(loudest, std::abs(value));
        }
        sound.frames.push_back(loudest);
    }
    return sound;
}

// Reads the WAV file an ALSA file device writes (its header's lengths may not be written yet):
// nothing when it has no format chunk yet.
inline std::optional<RecordedSound> ReadRecordedWav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    qsizetype at = 12;
    int format = 0, channels = 0, rate = 0, bits = 0;
    while (at + 8 <= bytes.size()) {
        const QByteArray kind = bytes.mid(at, 4);
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (kind == "fmt " && at + 24 <= bytes.size()) {
            format = qFromLittleEndian<quint16>(bytes.constData() + at + 8);
            channels = qFromLittleEndian<quint16>(bytes.constData() + at + 10);
            rate = int(qFromLittleEndian<quint32>(bytes.constData() + at + 12));
            bits = qFromLittleEndian<quint16>(bytes.constData() + at + 22);
        } else if (kind == "data") {
            if (channels == 0)
                return std::nullopt;
            const bool isFloat = format == 3 && bits == 32;
            if (!isFloat && bits != 16)
                return std::nullopt;
            return DecodeSamples(bytes.mid(at + 8), rate, channels, isFloat);
        }
        at += 8 + qsizetype(length) + (length & 1);
    }
    return std::nullopt;
}

// The stretches of sound: windows of 5 ms whose loudest sample passes the threshold, joined where
// less than minimumGap of quiet lies between them.
inline std::vector<SoundStretch> SoundStretches(const RecordedSound& sound, double minimumGapMs = 20,
                                                float threshold = 0.02f)
{
    std::vector<SoundStretch> stretches;
    if (sound.rate <= 0)
        return stretches;
    const size_t window = size_t(sound.rate) / 200;
    for (size_t start = 0; start + window <= sound.frames.size(); start += window) {
        const float loudest = *std::max_element(sound.frames.begin() + qsizetype(start), sound.frames.begin() + qsizetype(start + window));
        if (loudest < threshold)
            continue;
        const double from = start * 1000.0 / sound.rate;
        const double to = (start + window) * 1000.0 / sound.rate;
        if (!stretches.empty() && from - stretches.back().end < minimumGapMs)
            stretches.back().end = to;
        else
            stretches.push_back({from, to});
    }
    return stretches;
}

} // namespace fixtures

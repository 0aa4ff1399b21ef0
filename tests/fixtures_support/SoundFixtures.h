#pragma once
// Sounds for the tests that play through the media library: WAV files of silence, of a tone and of
// a tone broken by silences, and the wait until a player has played its file to the end.
#include "platform/MediaPlayer.h"

#include <QByteArray>
#include <QList>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace fixtures {

// A mono 16-bit PCM WAV file of that many milliseconds of silence at 8000 Hz.
inline QByteArray SilentWav(int milliseconds)
{
    const quint32 rate = 8000;
    const quint32 dataBytes = rate * 2 * quint32(milliseconds) / 1000;
    QByteArray wav("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\0\0\0\0\0\0\0\0\x02\0\x10\0data\0\0\0\0", 44);
    qToLittleEndian<quint32>(36 + dataBytes, wav.data() + 4);
    qToLittleEndian<quint32>(rate, wav.data() + 24);
    qToLittleEndian<quint32>(rate * 2, wav.data() + 28);
    qToLittleEndian<quint32>(dataBytes, wav.data() + 40);
    return wav + QByteArray(int(dataBytes), '\0');
}

// A mono 16-bit PCM WAV file at 22050 Hz of stretches that are by turns a 440 Hz tone and silence,
// of those many milliseconds each: {400, 100} is 400 ms of the tone, then 100 ms of silence.
inline QByteArray ToneAndSilenceWav(const QList<int>& milliseconds)
{
    const quint32 rate = 22050;
    QByteArray wav = SilentWav(0);
    qToLittleEndian<quint32>(rate, wav.data() + 24);
    qToLittleEndian<quint32>(rate * 2, wav.data() + 28);
    quint32 count = 0;
    for (qsizetype part = 0; part < milliseconds.size(); ++part) {
        const quint32 partCount = rate * quint32(milliseconds[part]) / 1000;
        wav.resize(44 + qsizetype(count + partCount) * 2);
        for (quint32 i = count; i < count + partCount; ++i) {
            const auto value = part % 2 ? qint16(0) : qint16(12000 * std::sin(2 * std::numbers::pi * 440 * i / rate));
            qToLittleEndian<qint16>(value, wav.data() + 44 + 2 * i);
        }
        count += partCount;
    }
    qToLittleEndian<quint32>(36 + count * 2, wav.data() + 4);
    qToLittleEndian<quint32>(count * 2, wav.data() + 40);
    return wav;
}

// A mono 16-bit PCM WAV file of that many milliseconds of a 440 Hz tone at 22050 Hz.
inline QByteArray ToneWav(int milliseconds)
{
    return ToneAndSilenceWav({milliseconds});
}

// Waits (while events run) until the player, given its file, has played it and stopped; false when
// it never started or never ended within the deadline.
inline bool PlaysToItsEnd(const platform::MediaPlayer& player, int timeoutMs = 60000)
{
    bool sawPlaying = false;
    return QTest::qWaitFor(
        [&] {
            sawPlaying = sawPlaying || player.PlayState() == platform::PlayStatePlaying;
            return sawPlaying && player.PlayState() == platform::PlayStateStopped;
        },
        timeoutMs);
}

} // namespace fixtures

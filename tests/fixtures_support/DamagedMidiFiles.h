#pragma once
// Two damaged MIDI files that a media pipeline's MIDI parser cannot get through, for the tests of
// every place that plays a sound or previews one.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>
#include <random>

namespace fixtures {

inline QByteArray MidiChunk(const char* kind, quint32 length)
{
    QByteArray chunk(kind, 4);
    chunk.resize(8);
    qToBigEndian<quint32>(length, chunk.data() + 4);
    return chunk;
}

inline QByteArray MidiHeader(quint16 format, quint16 tracks, quint16 division)
{
    QByteArray header = MidiChunk("MThd", 6);
    header.resize(14);
    qToBigEndian<quint16>(format, header.data() + 8);
    qToBigEndian<quint16>(tracks, header.data() + 10);
    qToBigEndian<quint16>(division, header.data() + 12);
    return header;
}

// A RIFF "RMID" file around a MIDI file, with a chunk of its own (of an odd length, padded) before
// the data chunk.
inline QByteArray RmidFile(const QByteArray& midi)
{
    auto chunk = [](const char* kind, const QByteArray& body) {
        QByteArray bytes(kind, 4);
        bytes.resize(8);
        qToLittleEndian<quint32>(quint32(body.size()), bytes.data() + 4);
        return bytes + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    };
    const QByteArray body = QByteArray("RMID") + chunk("LIST", "INFOx") + chunk("data", midi);
    QByteArray riff("RIFF", 4);
    riff.resize(8);
    qToLittleEndian<quint32>(quint32(body.size()), riff.data() + 4);
    return riff + body;
}

// A header that claims 65535 tracks of division 0, then a track that claims 0xFFFFFFFF bytes,
// then 30 KB of noise: its structure gives it away.
inline QByteArray MidiOfBrokenStructure()
{
    std::mt19937 noise(78);
    QByteArray bytes = MidiHeader(1, 65535, 0) + MidiChunk("MTrk", 0xFFFFFFFFu);
    for (int i = 0; i < 30 * 1024; ++i)
        bytes.append(char(noise() & 0xFF));
    return bytes;
}

// A sound structure, one track of division 96 whose length is true, holding 30,000 bytes of
// random notes whose last event, a song select, lacks its data byte: a pipeline's MIDI parser
// spins on it for good, holding its pipeline.
inline QByteArray MidiThatHoldsItsParser()
{
    std::mt19937 notes(96);
    QByteArray events;
    while (events.size() < 29992) {
        const char key = char(36 + notes() % 60);
        const char velocity = char(1 + notes() % 126);
        const char delay = char(1 + notes() % 99);
        const char note[] = {'\0', char(0x90), key, velocity, delay, char(0x80), key, 0x40};
        events.append(note, sizeof note);
    }
    // Two note-offs in running status fill the track to its length; then the song select.
    events.append(QByteArray("\x00\x40\x40\x00\x40\x40\x00\xF3", 8));
    return MidiHeader(0, 1, 96) + MidiChunk("MTrk", quint32(events.size())) + events;
}

} // namespace fixtures

#pragma once
// MIDI files that play, and hostile ones, for the tests of every place that plays a sound.
#include "DamagedMidiFiles.h"

#include <QByteArray>
#include <QtEndian>

namespace fixtures {

// A delta time as a variable-length number.
inline QByteArray MidiDelta(quint32 ticks)
{
    QByteArray bytes(1, char(ticks & 0x7F));
    while (ticks >>= 7)
        bytes.prepend(char(0x80 | (ticks & 0x7F)));
    return bytes;
}

inline QByteArray MidiTrack(const QByteArray& events)
{
    return MidiChunk("MTrk", quint32(events.size())) + events;
}

// The events of a tune: a tempo, a piano, then `notes` notes of ticksPerNote each, and the end.
inline QByteArray MidiTuneEvents(int notes, int ticksPerNote, quint32 tempo)
{
    QByteArray events = MidiDelta(0) + QByteArray("\xFF\x51\x03", 3);
    events.append(char((tempo >> 16) & 0xFF)).append(char((tempo >> 8) & 0xFF)).append(char(tempo & 0xFF));
    events += MidiDelta(0) + QByteArray("\xC0\x00", 2);
    for (int i = 0; i < notes; ++i) {
        const char key = char(60 + (i * 5) % 24);
        events += MidiDelta(0) + QByteArray("\x90", 1) + key + char(100);
        events += MidiDelta(quint32(ticksPerNote)) + QByteArray("\x80", 1) + key + char(64);
    }
    return events + MidiDelta(0) + QByteArray("\xFF\x2F\x00", 3);
}

// A one-track tune of `notes` notes, each half a quarter long at 120 beats a minute: 0.25 s.
inline QByteArray MidiTune(int notes = 8, quint16 division = 96)
{
    return MidiHeader(0, 1, division) + MidiTrack(MidiTuneEvents(notes, division / 2, 500000));
}

// `notes` notes of a quarter second each on an instrument (a General MIDI program).
inline QByteArray MidiInstrumentTune(int program, int notes)
{
    QByteArray events = MidiTuneEvents(notes, 48, 500000);
    events.replace(QByteArray("\xC0\x00", 2), QByteArray("\xC0", 1) + char(program));
    return MidiHeader(0, 1, 96) + MidiTrack(events);
}

// A one-note MIDI file of one 500 ms pass: 100 ticks a quarter at 500,000 microseconds a quarter
// make a tick 5 ms. An organ's C5, which holds its loudness, sounds from 0 to 250 ms and rings out
// shortly after its note-off; the track ends at 500 ms.
inline QByteArray OrganPassMidi()
{
    QByteArray events = MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
    events += MidiDelta(0) + QByteArray("\xC0\x10", 2);
    events += MidiDelta(0) + QByteArray("\x90\x48\x64", 3);
    events += MidiDelta(50) + QByteArray("\x80\x48\x40", 3);
    events += MidiDelta(50) + QByteArray("\xFF\x2F\x00", 3);
    return MidiHeader(0, 1, 100) + MidiTrack(events);
}

// A format-1 file of two complete tracks (the tempo, then the tune) whose header claims
// `claimed` tracks.
inline QByteArray MidiClaimingTracks(quint16 claimed, int notes = 8)
{
    const QByteArray tempo = MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6) + MidiDelta(0) + QByteArray("\xFF\x2F\x00", 3);
    return MidiHeader(1, claimed, 96) + MidiTrack(tempo) + MidiTrack(MidiTuneEvents(notes, 48, 500000));
}

// A tune whose tempo events all give 0 microseconds a quarter.
inline QByteArray MidiOfTempoZero()
{
    return MidiHeader(0, 1, 96) + MidiTrack(MidiTuneEvents(16, 48, 0));
}

// One track of `events` note events one tick apart at the fastest tempo, with no end.
inline QByteArray MidiOfEndlessEvents(int events = 300000)
{
    QByteArray track = MidiDelta(0) + QByteArray("\xFF\x51\x03\x00\x00\x01", 6);
    track.reserve(events * 4 + 16);
    for (int i = 0; i < events; ++i) {
        track += MidiDelta(1);
        track += QByteArray(i % 2 ? "\x80\x3C\x40" : "\x90\x3C\x64", 3);
    }
    return MidiHeader(0, 1, 960) + MidiTrack(track);
}

// The General MIDI reset, a system-exclusive message that costs a synthesizer much work.
inline QByteArray GeneralMidiReset()
{
    return QByteArray("\xF0\x05\x7E\x7F\x09\x01\xF7", 7);
}

// A valid file of `count` General MIDI resets at its start and nothing else: FluidSynth spends
// half a minute in the first block of a million.
inline QByteArray MidiOfResetsAtTheStart(int count)
{
    const QByteArray reset = MidiDelta(0) + GeneralMidiReset();
    QByteArray events;
    events.reserve(reset.size() * count + 8);
    for (int i = 0; i < count; ++i)
        events += reset;
    return MidiHeader(0, 1, 96) + MidiTrack(events + MidiDelta(0) + QByteArray("\xFF\x2F\x00", 3));
}

// A ten-second tune that asks far more of a synthesizer than it plays: 400 General MIDI resets at
// each of its first 384 ticks (96 ticks a quarter at 120 beats a minute: its first two seconds),
// some 150,000 in all, and nothing else.
inline QByteArray MidiOfResetFlood()
{
    const QByteArray reset = GeneralMidiReset();
    QByteArray track = MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
    track.reserve(384 * 400 * 8 + 16);
    for (int tick = 0; tick < 384; ++tick) {
        for (int i = 0; i < 400; ++i)
            track += MidiDelta(tick > 0 && i == 0 ? 1 : 0) + reset;
    }
    return MidiHeader(0, 1, 96) + MidiTrack(track + MidiDelta(96 * 20 - 383) + QByteArray("\xFF\x2F\x00", 3));
}

} // namespace fixtures

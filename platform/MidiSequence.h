#pragma once
// A standard MIDI file read as a MIDI player is handed it: the events of every track that is
// there, in time order, written again as one format-0 file whose every event is well formed.
//
// What is read: a standard MIDI file at the start of the bytes, or the "data" chunk of a RIFF
// "RMID" file. Tracks are read up to the count the header gives, or as many as follow when it
// claims more; a chunk that runs past the end is read as far as it goes; a track ends at its
// end-of-track event, at its chunk's end, or at the first event that is not well formed (the events
// before it play). Running status carries across meta and system-exclusive events. SMPTE timing is
// turned into ticks per quarter note at a fixed tempo. A tempo faster than one tick a microsecond
// plays at one tick a microsecond, and no event lies beyond MidiTickLimit. Only what a synthesizer
// plays is kept: channel messages, system-exclusive messages, tempo changes, and the end.
// Refused, with a sentence saying why: no header, a damaged header, a division of 0, no track,
// and files larger than MidiFileLimitBytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace platform {

// The largest MIDI file read, in bytes; a larger one is refused.
inline constexpr qint64 MidiFileLimitBytes = 8 * 1024 * 1024;
// The last tick an event may lie at.
inline constexpr qint64 MidiTickLimit = qint64(1) << 30;
// How many bytes at a file's start tell a MIDI file (IsMidiStart).
inline constexpr int MidiStartBytes = 12;

struct MidiTempo {
    qint64 tick = 0;
    quint32 microsecondsPerQuarter = 500000;

    friend bool operator==(const MidiTempo&, const MidiTempo&) = default;
};

// How a channel of a file starts sounding: whether any of its notes sounds, and the instrument
// (bank and program, as the file has set them from the General MIDI defaults) its first note plays.
struct MidiChannelStart {
    bool sounds = false;
    quint8 bankMsb = 0;
    quint8 bankLsb = 0;
    quint8 program = 0;

    friend bool operator==(const MidiChannelStart&, const MidiChannelStart&) = default;
};

inline constexpr int MidiChannels = 16;

// One event of a sequence, in its order: a channel message (a status from 0x80 to 0xEF and its one
// or two data bytes), or a system-exclusive message (status 0xF0, its data without the 0xF0 before
// it and the 0xF7 that closes it). Tempo changes are the sequence's own (MidiSequence::seconds).
struct MidiEvent {
    qint64 tick = 0;
    quint8 status = 0;
    quint8 data[2] = {0, 0};
    QByteArrayView systemExclusive;
};

class MidiSequence {
public:
    // The sequence as one format-0 standard MIDI file: a header of six bytes (format 0, one track,
    // division()) and one track, its events with explicit status bytes, ending at lastTick() with
    // an end-of-track event. A gap longer than a delta time of four bytes holds (0x0FFFFFFF ticks)
    // is bridged by empty marker events.
    const QByteArray& file() const { return file_; }
    // Ticks per quarter note, never 0.
    quint16 division() const { return division_; }
    // The tick of the end: the latest end of any track read.
    qint64 lastTick() const { return lastTick_; }
    // The tempo changes, in tick order; the first lies at tick 0 (500,000 when the file gives none
    // there).
    const std::vector<MidiTempo>& tempos() const { return tempos_; }
    // How many tracks were read.
    int trackCount() const { return trackCount_; }
    // How each of the sixteen channels starts sounding.
    const std::array<MidiChannelStart, MidiChannels>& channelStarts() const { return channelStarts_; }
    // The tick of the first note that sounds; -1 when none does.
    qint64 firstNoteTick() const { return firstNoteTick_; }

    // The time of a tick from the start, by the tempo changes before it.
    qint64 milliseconds(qint64 tick) const;
    // The same, to the microsecond and below: where a tick falls among rendered samples.
    double seconds(qint64 tick) const;
    // The tick reached at that time from the start: 0 at 0 or before, lastTick() from
    // durationMilliseconds() on (when that is more than 0).
    qint64 tick(qint64 milliseconds) const;
    qint64 durationMilliseconds() const { return milliseconds(lastTick_); }

private:
    friend struct MidiSequenceBuilder;
    // The time of a tick in microseconds times the division.
    qint64 scaledMicroseconds(qint64 tick) const;
    QByteArray file_;
    quint16 division_ = 96;
    qint64 lastTick_ = 0;
    std::vector<MidiTempo> tempos_;
    int trackCount_ = 0;
    std::array<MidiChannelStart, MidiChannels> channelStarts_{};
    qint64 firstNoteTick_ = -1;
    // The time at each tempo change, in microseconds times the division.
    std::vector<qint64> scaledMicroseconds_;
};

// Reads a sequence's events from its file(), one after another (the sequence outlives it).
class MidiEventReader {
public:
    explicit MidiEventReader(const MidiSequence& sequence);
    // The next event; false at the end.
    bool next(MidiEvent& event);

private:
    QByteArrayView file_;
    qsizetype at_ = 0;
    qint64 tick_ = 0;
};

struct MidiReading {
    std::optional<MidiSequence> sequence;
    // Why there is no sequence, in a sentence ("The MIDI file's header gives a division of 0.").
    QString error;
};

// Whether the first bytes of a file (MidiStartBytes or more) are those of a standard MIDI file
// or of a RIFF "RMID" file.
bool IsMidiStart(QByteArrayView firstBytes);
// Reads a whole file's bytes.
MidiReading ReadMidiSequence(QByteArrayView bytes);

} // namespace platform

#include "platform/MidiSequence.h"

#include <QtEndian>

#include <algorithm>
#include <queue>

namespace platform {

namespace {

constexpr qint64 ChunkHeaderBytes = 8;
constexpr qint64 MidiHeaderBytes = 6; // format, track count, division
constexpr quint32 DefaultTempo = 500000;
constexpr quint32 SmpteTempo = 1000000; // a quarter note a second: a division of ticks a second
// The largest delta time of four bytes, the most a reader of standard MIDI files takes.
constexpr qint64 LargestDelta = 0x0FFFFFFF;

constexpr quint8 SysEx = 0xF0;
constexpr quint8 SysExEscape = 0xF7;
constexpr quint8 Meta = 0xFF;
constexpr quint8 EndOfTrack = 0x2F;
constexpr quint8 SetTempo = 0x51;
constexpr quint8 Marker = 0x06;

QString NoHeader() { return QStringLiteral("The MIDI file has no header."); }

quint32 BigEndian32(const uchar* at) { return qFromBigEndian<quint32>(at); }

// The standard MIDI file inside a RIFF "RMID" file: its "data" chunk, as far as the bytes go;
// none when there is no such chunk.
std::optional<QByteArrayView> RiffDataChunk(QByteArrayView bytes)
{
    // "RIFF", the length, "RMID", then little-endian chunks padded to even lengths.
    qint64 at = 12;
    while (bytes.size() - at >= ChunkHeaderBytes) {
        const QByteArrayView kind = bytes.sliced(at, 4);
        const quint32 length = qFromLittleEndian<quint32>(bytes.data() + at + 4);
        const qint64 body = at + ChunkHeaderBytes;
        if (kind == "data")
            return bytes.sliced(body, std::min<qint64>(length, bytes.size() - body));
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

// One event that the sequence keeps.
struct KeptEvent {
    enum Kind : quint8 { Channel, SystemExclusive, Tempo };
    Kind kind = Channel;
    quint8 status = 0;
    quint8 data[2] = {0, 0};
    quint8 dataBytes = 0;
    // System exclusive: where its data lies in the file's bytes and how long it is. Tempo: the
    // microseconds a quarter note.
    quint32 at = 0;
    quint32 length = 0;
};

// A track's events read one kept event at a time, so that all tracks merge without their events
// being held: a track's reading stops at its end-of-track event, at its chunk's end, at the first
// event that is not well formed, and before an event beyond MidiTickLimit.
class TrackReader {
public:
    TrackReader(const uchar* bytes, qint64 at, qint64 end, bool keepTempos)
        : bytes_(bytes), at_(at), end_(end), keepTempos_(keepTempos)
    {
    }

    // Reads up to the next event kept; false when the track has ended.
    bool next()
    {
        while (!ended_) {
            if (at_ >= end_)
                return end();
            quint32 delta = 0;
            if (!readNumber(delta) || tick_ + delta > MidiTickLimit)
                return end();
            const qint64 tick = tick_ + delta;
            if (at_ >= end_)
                return end();
            const quint8 first = bytes_[at_];
            if (first < SysEx) { // a channel message, or its data in running status
                if (!readChannelMessage())
                    return end();
                tick_ = tick;
                return true;
            }
            ++at_;
            if (first == SysEx || first == SysExEscape) {
                quint32 length = 0;
                if (!readNumber(length) || length > end_ - at_)
                    return end();
                tick_ = tick;
                const qint64 data = at_;
                at_ += length;
                if (first == SysEx) {
                    event_ = KeptEvent{KeptEvent::SystemExclusive, SysEx, {0, 0}, 0, quint32(data), length};
                    return true;
                }
                continue;
            }
            if (first != Meta)
                return end();
            if (at_ >= end_)
                return end();
            const quint8 type = bytes_[at_++];
            quint32 length = 0;
            if (!readNumber(length) || length > end_ - at_)
                return end();
            tick_ = tick;
            const uchar* data = bytes_ + at_;
            at_ += length;
            if (type == EndOfTrack)
                return end();
            if (type == SetTempo && length == 3 && keepTempos_) {
                event_ = KeptEvent{KeptEvent::Tempo, Meta, {0, 0}, 0, quint32(data[0]) << 16 | quint32(data[1]) << 8 | data[2], 3};
                return true;
            }
        }
        return false;
    }

    // The tick of the event read last; once the track has ended, the tick of its end.
    qint64 tick() const { return tick_; }
    const KeptEvent& event() const { return event_; }

private:
    bool end()
    {
        ended_ = true;
        return false;
    }

    // A variable-length number of at most four bytes within the track.
    bool readNumber(quint32& value)
    {
        value = 0;
        for (int i = 0; i < 4 && at_ < end_; ++i) {
            const quint8 byte = bytes_[at_++];
            value = value << 7 | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }

    // A channel message, its status byte given or running.
    bool readChannelMessage()
    {
        quint8 status = bytes_[at_];
        if (status >= 0x80)
            ++at_;
        else if (runningStatus_)
            status = runningStatus_;
        else
            return false;
        const int count = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        if (end_ - at_ < count)
            return false;
        KeptEvent event{KeptEvent::Channel, status, {0, 0}, quint8(count), 0, 0};
        for (int i = 0; i < count; ++i) {
            event.data[i] = bytes_[at_ + i];
            if (event.data[i] >= 0x80)
                return false;
        }
        at_ += count;
        runningStatus_ = status;
        event_ = event;
        return true;
    }

    const uchar* bytes_;
    qint64 at_;
    qint64 end_;
    bool keepTempos_;
    bool ended_ = false;
    qint64 tick_ = 0;
    quint8 runningStatus_ = 0;
    KeptEvent event_;
};

void AppendNumber(QByteArray& out, quint32 value)
{
    char bytes[4];
    int count = 0;
    do {
        bytes[count++] = char(value & 0x7F);
        value >>= 7;
    } while (value);
    while (count > 1)
        out.append(char(bytes[--count] | 0x80));
    out.append(bytes[0]);
}

// A delta time; one longer than four bytes can hold goes before empty markers, which every reader
// passes over.
void AppendDelta(QByteArray& out, qint64 delta)
{
    for (; delta > LargestDelta; delta -= LargestDelta) {
        AppendNumber(out, quint32(LargestDelta));
        out.append(char(Meta)).append(char(Marker)).append('\0');
    }
    AppendNumber(out, quint32(delta));
}

void AppendTempo(QByteArray& out, quint32 microsecondsPerQuarter)
{
    out.append(char(Meta)).append(char(SetTempo)).append('\3');
    out.append(char(microsecondsPerQuarter >> 16)).append(char(microsecondsPerQuarter >> 8)).append(char(microsecondsPerQuarter));
}

} // namespace

struct MidiSequenceBuilder {
    // Follows a channel event: a bank select or program change sets the channel's instrument, and
    // the channel's first sounding note takes the one it is set to.
    static void followChannel(MidiSequence& sequence, std::array<MidiChannelStart, MidiChannels>& now,
                              const KeptEvent& event, qint64 tick)
    {
        const int channel = event.status & 0x0F;
        MidiChannelStart& state = now[channel];
        switch (event.status & 0xF0) {
        case 0x90:
            if (event.data[1] > 0 && sequence.firstNoteTick_ < 0)
                sequence.firstNoteTick_ = tick;
            if (event.data[1] > 0 && !sequence.channelStarts_[channel].sounds) {
                sequence.channelStarts_[channel] = state;
                sequence.channelStarts_[channel].sounds = true;
            }
            break;
        case 0xB0:
            if (event.data[0] == 0)
                state.bankMsb = event.data[1];
            else if (event.data[0] == 32)
                state.bankLsb = event.data[1];
            break;
        case 0xC0:
            state.program = event.data[0];
            break;
        default:
            break;
        }
    }

    // The tracks (their start and end in bytes) merged into one; with SMPTE timing, at the one
    // tempo that makes a division of ticks a second.
    static MidiSequence merge(QByteArrayView bytes, const std::vector<std::pair<qint64, qint64>>& tracks, quint16 division,
                              bool smpte)
    {
        MidiSequence sequence;
        sequence.division_ = division;
        const auto* data = reinterpret_cast<const uchar*>(bytes.data());
        const quint32 tempoFloor = sequence.division_;
        QByteArray& out = sequence.file_;
        out = QByteArray("MThd\0\0\0\6\0\0\0\1", 12);
        out.append(char(sequence.division_ >> 8)).append(char(sequence.division_));
        out.append("MTrk\0\0\0\0", 8);
        const qsizetype trackStart = out.size();
        qint64 tick = 0;
        if (smpte) {
            out.append('\0');
            AppendTempo(out, SmpteTempo);
            sequence.tempos_.push_back({0, SmpteTempo});
        }

        // The next event of every track, earliest first; of events at one tick, the earlier
        // track's first. A track's own events come in its order. Only one event a track is held,
        // and each passes the queue once: the work grows with events times log(tracks).
        std::vector<TrackReader> readers;
        readers.reserve(tracks.size());
        using Next = std::pair<qint64, quint32>; // tick, track
        std::vector<Next> heapStore;
        heapStore.reserve(tracks.size());
        std::priority_queue<Next, std::vector<Next>, std::greater<Next>> next(std::greater<Next>(), std::move(heapStore));
        qint64 lastTick = 0;
        // The instrument each channel is set to so far.
        std::array<MidiChannelStart, MidiChannels> channelNow{};
        for (const auto& [at, end] : tracks) {
            readers.emplace_back(data, at, end, !smpte);
            TrackReader& reader = readers.back();
            if (reader.next())
                next.emplace(reader.tick(), quint32(readers.size() - 1));
            else
                lastTick = std::max(lastTick, reader.tick());
        }
        while (!next.empty()) {
            const quint32 track = next.top().second;
            next.pop();
            TrackReader& reader = readers[track];
            const KeptEvent& event = reader.event();
            AppendDelta(out, reader.tick() - tick);
            tick = reader.tick();
            switch (event.kind) {
            case KeptEvent::Channel:
                out.append(char(event.status)).append(reinterpret_cast<const char*>(event.data), event.dataBytes);
                followChannel(sequence, channelNow, event, tick);
                break;
            case KeptEvent::SystemExclusive:
                out.append(char(SysEx));
                AppendNumber(out, event.length);
                out.append(bytes.sliced(event.at, event.length));
                break;
            case KeptEvent::Tempo: {
                const quint32 tempo = std::max(event.at, tempoFloor);
                AppendTempo(out, tempo);
                if (!sequence.tempos_.empty() && sequence.tempos_.back().tick == tick)
                    sequence.tempos_.back().microsecondsPerQuarter = tempo;
                else
                    sequence.tempos_.push_back({tick, tempo});
                break;
            }
            }
            if (reader.next())
                next.emplace(reader.tick(), track);
            else
                lastTick = std::max(lastTick, reader.tick());
        }
        AppendDelta(out, lastTick - tick);
        out.append(char(Meta)).append(char(EndOfTrack)).append('\0');
        qToBigEndian<quint32>(quint32(out.size() - trackStart), out.data() + trackStart - 4);

        sequence.lastTick_ = lastTick;
        sequence.trackCount_ = int(tracks.size());
        if (sequence.tempos_.empty() || sequence.tempos_.front().tick != 0)
            sequence.tempos_.insert(sequence.tempos_.begin(), MidiTempo{0, DefaultTempo});
        // The time at each tempo change, in microseconds times the division, so that no rounding
        // adds up over the changes.
        sequence.scaledMicroseconds_.reserve(sequence.tempos_.size());
        qint64 elapsed = 0;
        for (std::size_t i = 0; i < sequence.tempos_.size(); ++i) {
            if (i > 0)
                elapsed += (sequence.tempos_[i].tick - sequence.tempos_[i - 1].tick) * sequence.tempos_[i - 1].microsecondsPerQuarter;
            sequence.scaledMicroseconds_.push_back(elapsed);
        }
        return sequence;
    }
};

bool IsMidiStart(QByteArrayView firstBytes)
{
    return firstBytes.startsWith("MThd") || (firstBytes.startsWith("RIFF") && firstBytes.size() >= 12 && firstBytes.sliced(8, 4) == "RMID");
}

MidiReading ReadMidiSequence(QByteArrayView bytes)
{
    MidiReading reading;
    if (bytes.size() > MidiFileLimitBytes) {
        reading.error = QStringLiteral("The MIDI file is larger than 8 MB.");
        return reading;
    }
    QByteArrayView midi = bytes;
    if (bytes.startsWith("RIFF") && bytes.size() >= 12 && bytes.sliced(8, 4) == "RMID") {
        const std::optional<QByteArrayView> data = RiffDataChunk(bytes);
        if (!data) {
            reading.error = NoHeader();
            return reading;
        }
        midi = *data;
    }
    if (!midi.startsWith("MThd")) {
        reading.error = NoHeader();
        return reading;
    }
    const auto* data = reinterpret_cast<const uchar*>(midi.data());
    if (midi.size() < ChunkHeaderBytes || BigEndian32(data + 4) < MidiHeaderBytes
        || BigEndian32(data + 4) > quint64(midi.size() - ChunkHeaderBytes)) {
        reading.error = QStringLiteral("The MIDI file's header is damaged.");
        return reading;
    }
    const quint16 claimedTracks = qFromBigEndian<quint16>(data + 10);
    const quint16 division = qFromBigEndian<quint16>(data + 12);
    // SMPTE timing: the high byte is minus the frames a second, the low byte the ticks a frame.
    const bool smpte = division & 0x8000;
    const quint16 ticksPerQuarter = smpte ? quint16(-qint8(division >> 8) * (division & 0xFF)) : division;
    if (ticksPerQuarter == 0) {
        reading.error = QStringLiteral("The MIDI file's header gives a division of 0.");
        return reading;
    }

    // The track chunks, as far as the bytes go; chunks of other kinds are passed over.
    std::vector<std::pair<qint64, qint64>> tracks;
    qint64 at = ChunkHeaderBytes + BigEndian32(data + 4);
    while (tracks.size() < claimedTracks && midi.size() - at >= ChunkHeaderBytes) {
        const qint64 body = at + ChunkHeaderBytes;
        const qint64 end = body + BigEndian32(data + at + 4);
        if (midi.sliced(at, 4) == "MTrk")
            tracks.emplace_back(body, std::min<qint64>(end, midi.size()));
        at = end;
    }
    if (tracks.empty()) {
        reading.error = QStringLiteral("The MIDI file holds no track.");
        return reading;
    }

    reading.sequence = MidiSequenceBuilder::merge(midi, tracks, ticksPerQuarter, smpte);
    return reading;
}

MidiEventReader::MidiEventReader(const MidiSequence& sequence)
    : file_(sequence.file()), at_(ChunkHeaderBytes + MidiHeaderBytes + ChunkHeaderBytes)
{
}

bool MidiEventReader::next(MidiEvent& event)
{
    const auto* bytes = reinterpret_cast<const uchar*>(file_.data());
    const auto number = [&](quint32& value) {
        value = 0;
        for (int i = 0; i < 4 && at_ < file_.size(); ++i) {
            const quint8 byte = bytes[at_++];
            value = value << 7 | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return false;
    };
    // The file is our own writing: every event has its status, and the track ends with its end.
    while (at_ < file_.size()) {
        quint32 delta = 0;
        if (!number(delta) || at_ >= file_.size())
            return false;
        tick_ += delta;
        const quint8 status = bytes[at_++];
        if (status == Meta) {
            if (at_ >= file_.size())
                return false;
            const quint8 type = bytes[at_++];
            quint32 length = 0;
            if (type == EndOfTrack || !number(length) || length > file_.size() - at_)
                return false;
            at_ += length;
            continue;
        }
        event = MidiEvent{tick_, status, {0, 0}, {}};
        if (status == SysEx) {
            quint32 length = 0;
            if (!number(length) || length > file_.size() - at_)
                return false;
            QByteArrayView data = file_.sliced(at_, length);
            at_ += length;
            if (data.endsWith(char(SysExEscape)))
                data.chop(1);
            event.systemExclusive = data;
            return true;
        }
        const int count = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        if (status < 0x80 || file_.size() - at_ < count)
            return false;
        for (int i = 0; i < count; ++i)
            event.data[i] = bytes[at_++];
        return true;
    }
    return false;
}

qint64 MidiSequence::scaledMicroseconds(qint64 tick) const
{
    tick = std::clamp<qint64>(tick, 0, MidiTickLimit);
    if (tempos_.empty())
        return tick * DefaultTempo;
    const auto after = std::upper_bound(tempos_.begin(), tempos_.end(), tick,
                                        [](qint64 t, const MidiTempo& tempo) { return t < tempo.tick; });
    const std::size_t i = std::size_t(after - tempos_.begin()) - 1;
    return scaledMicroseconds_[i] + (tick - tempos_[i].tick) * tempos_[i].microsecondsPerQuarter;
}

qint64 MidiSequence::milliseconds(qint64 tick) const
{
    return scaledMicroseconds(tick) / (qint64(division_) * 1000);
}

double MidiSequence::seconds(qint64 tick) const
{
    return double(scaledMicroseconds(tick)) / (double(division_) * 1e6);
}

qint64 MidiSequence::tick(qint64 milliseconds) const
{
    if (milliseconds <= 0)
        return 0;
    if (milliseconds >= durationMilliseconds())
        return lastTick_;
    const qint64 scaled = milliseconds * 1000 * division_;
    if (tempos_.empty())
        return std::min(lastTick_, scaled / DefaultTempo);
    const std::size_t i = std::size_t(std::upper_bound(scaledMicroseconds_.begin(), scaledMicroseconds_.end(), scaled)
                                      - scaledMicroseconds_.begin()) - 1;
    return std::min(lastTick_, tempos_[i].tick + (scaled - scaledMicroseconds_[i]) / tempos_[i].microsecondsPerQuarter);
}

} // namespace platform

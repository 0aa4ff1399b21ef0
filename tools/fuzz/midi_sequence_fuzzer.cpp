// Feeds arbitrary bytes to the MIDI file reader. The first byte chooses how the rest is seen: as
// it is (odd), or (even) as the tracks of a header put in front: one track chunk around the rest,
// or the chunks of a header that claims 65535 tracks (bit 1), with SMPTE timing (bit 2), inside a
// RIFF "RMID" file (bit 3), so that mutations reach the events and not only the headers.
// Whatever is read must be a clean file that reads again to itself, no more than about twice the
// input, with a time and a tick that agree at its end.
#include "platform/MidiSequence.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray Chunk(const char* kind, const QByteArray& body, bool littleEndian = false)
{
    QByteArray chunk(kind, 4);
    chunk.resize(8);
    if (littleEndian)
        qToLittleEndian<quint32>(quint32(body.size()), chunk.data() + 4);
    else
        qToBigEndian<quint32>(quint32(body.size()), chunk.data() + 4);
    return chunk + body;
}

QByteArray WithHeader(std::uint8_t mode, const QByteArray& rest)
{
    QByteArray header(6, '\0');
    qToBigEndian<quint16>(1, header.data());
    qToBigEndian<quint16>(mode & 2 ? 65535 : 1, header.data() + 2);
    qToBigEndian<quint16>(mode & 4 ? 0xE728 : 480, header.data() + 4);
    QByteArray midi = Chunk("MThd", header) + (mode & 2 ? rest : Chunk("MTrk", rest));
    if (mode & 8)
        midi = Chunk("RIFF", "RMID" + Chunk("data", midi, true), true);
    return midi;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray bytes = data[0] & 1 ? rest : WithHeader(data[0], rest);
    const platform::MidiReading reading = platform::ReadMidiSequence(bytes);
    Check(reading.sequence.has_value() == reading.error.isEmpty());
    if (!reading.sequence)
        return 0;
    const platform::MidiSequence& sequence = *reading.sequence;
    Check(sequence.file().size() <= 2 * bytes.size() + 64);
    Check(sequence.lastTick() >= 0 && sequence.lastTick() <= platform::MidiTickLimit);
    Check(!sequence.tempos().empty() && sequence.tempos().front().tick == 0);
    // The end's time leads to the end's tick, but for a sequence shorter than a millisecond, whose
    // time 0 is its start.
    Check(sequence.tick(sequence.durationMilliseconds()) == (sequence.durationMilliseconds() > 0 ? sequence.lastTick() : 0));
    Check(sequence.milliseconds(sequence.tick(sequence.durationMilliseconds() / 2)) <= sequence.durationMilliseconds() / 2);

    const platform::MidiReading again = platform::ReadMidiSequence(sequence.file());
    Check(again.sequence && again.sequence->file() == sequence.file() && again.sequence->lastTick() == sequence.lastTick()
          && again.sequence->trackCount() == 1);
    return 0;
}

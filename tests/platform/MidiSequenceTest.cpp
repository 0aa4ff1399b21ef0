// Our reader of MIDI files: every track read as far as it is well formed, merged into one clean
// format-0 file that a MIDI player is handed.
#include "DamagedMidiFiles.h"
#include "platform/MidiSequence.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <random>

using fixtures::MidiChunk;
using fixtures::MidiHeader;
using fixtures::RmidFile;
using platform::MidiReading;
using platform::MidiSequence;
using platform::MidiTempo;
using platform::ReadMidiSequence;

namespace {

// Bytes written as hexadecimal pairs, spaces between them for reading.
QByteArray Hex(const char* pairs) { return QByteArray::fromHex(pairs); }

QByteArray Track(const QByteArray& events) { return MidiChunk("MTrk", quint32(events.size())) + events; }

// A format-1 file of those tracks, its header claiming `claimed` of them.
QByteArray Midi(const std::vector<QByteArray>& tracks, quint16 division = 96, int claimed = -1)
{
    // A negative `claimed`, the default, makes the header state the true number of tracks. The
    // format is 1 even for a single track.
    QByteArray file = MidiHeader(1, quint16(claimed < 0 ? tracks.size() : claimed), division);
    for (const QByteArray& events : tracks)
        file += Track(events);
    return file;
}

// The clean file the reader writes: format 0, one track of those events.
QByteArray Format0(quint16 division, const QByteArray& events) { return MidiHeader(0, 1, division) + Track(events); }

MidiSequence Read(const QByteArray& bytes)
{
    MidiReading reading = ReadMidiSequence(bytes);
    EXPECT_EQ(reading.error, "");
    // EXPECT_EQ lets the test go on after an error, so an empty sequence is returned rather than
    // reading an optional that holds nothing.
    return reading.sequence.value_or(MidiSequence());
}

// The file written is a standard MIDI file that reads again to itself.
void ExpectReadsAgainToItself(const MidiSequence& sequence)
{
    const MidiReading again = ReadMidiSequence(sequence.file());
    ASSERT_TRUE(again.sequence) << again.error.toStdString();
    EXPECT_EQ(again.sequence->file(), sequence.file());
    EXPECT_EQ(again.sequence->lastTick(), sequence.lastTick());
    EXPECT_EQ(again.sequence->division(), sequence.division());
    EXPECT_EQ(again.sequence->tempos(), sequence.tempos());
    // One, not sequence.trackCount(): that counts the tracks of the source, while the written file
    // has them merged.
    EXPECT_EQ(again.sequence->trackCount(), 1);
}

} // namespace

// Two rules run through the table. An event left out passes its delta time on to the next one
// written: with the metas dropped, 0x10 + 0x20 + 0x05 gives the program change a delta of 0x35,
// and the end 0x10 later makes 0x45. An event that cannot be read ends its track, and its delta is
// lost with it: the song select 0x10 ticks after the note leaves the end at tick 0.
TEST(MidiSequence, ReadsEveryTrackAsFarAsItIsWellFormed)
{
    struct Case {
        const char* what;
        std::vector<QByteArray> tracks;
        QByteArray events; // the clean track written
        qint64 lastTick;
    };
    // The least tempo is the division itself in microseconds a quarter, here 96 or 0x60, so both 0
    // and 0x32 become 0x60. A tempo event of two data bytes instead of three is dropped with the
    // other metas. The tick limit comes to 4 * 0x0FFFFFFF + 4 = 1073741824, or 2 to the power of
    // 30.
    const Case cases[] = {
        {"running status written out", {Hex("00 90 40 40 10 40 00 00 FF 2F 00")}, Hex("00 90 40 40 10 90 40 00 00 FF 2F 00"), 0x10},
        {"running status across a meta and a system-exclusive event",
         {Hex("00 90 40 40 03 FF 01 02 61 62 05 41 40 00 F0 02 7E F7 05 42 40 00 FF 2F 00")},
         Hex("00 90 40 40 08 90 41 40 00 F0 02 7E F7 05 90 42 40 00 FF 2F 00"), 0x0D},
        {"one-byte messages", {Hex("00 C0 05 00 06 10 D1 40 00 FF 2F 00")}, Hex("00 C0 05 00 C0 06 10 D1 40 00 FF 2F 00"), 0x10},
        {"a system-exclusive message kept, its length written minimally",
         {Hex("00 F0 80 05 7E 7F 09 01 F7 00 FF 2F 00")}, Hex("00 F0 05 7E 7F 09 01 F7 00 FF 2F 00"), 0},
        {"an escape dropped, its time kept", {Hex("00 F7 02 F3 01 07 90 40 40 00 FF 2F 00")}, Hex("07 90 40 40 00 FF 2F 00"), 7},
        {"metas dropped, their time kept",
         {Hex("10 FF 03 04 6E 61 6D 65 20 FF 58 04 04 02 18 08 05 C0 05 10 FF 51 02 07 A1 00 FF 2F 00")},
         Hex("35 C0 05 10 FF 2F 00"), 0x45},
        {"a tempo kept", {Hex("00 FF 51 03 07 A1 20 10 90 40 40 00 FF 2F 00")}, Hex("00 FF 51 03 07 A1 20 10 90 40 40 00 FF 2F 00"), 0x10},
        {"a tempo of 0 and one too fast raised to a tick a microsecond",
         {Hex("00 FF 51 03 00 00 00 10 FF 51 03 00 00 32 00 FF 2F 00")}, Hex("00 FF 51 03 00 00 60 10 FF 51 03 00 00 60 00 FF 2F 00"), 0x10},
        {"the end of the track at its tick; events after it dropped",
         {Hex("00 90 40 40 20 FF 2F 00 10 80 40 40")}, Hex("00 90 40 40 20 FF 2F 00"), 0x20},
        {"no end-of-track event: the track ends at its last event", {Hex("00 90 40 40 30 FF 01 00")}, Hex("00 90 40 40 30 FF 2F 00"), 0x30},
        {"a song select ends the track, the events before it kept",
         {Hex("00 90 40 40 10 F3 01 20 80 40 40 00 FF 2F 00")}, Hex("00 90 40 40 00 FF 2F 00"), 0},
        {"a clock byte ends the track", {Hex("00 90 40 40 10 F8 20 80 40 40")}, Hex("00 90 40 40 00 FF 2F 00"), 0},
        {"a data byte of 0x80 or more ends the track", {Hex("00 90 40 40 10 80 40 C0 00 FF 2F 00")}, Hex("00 90 40 40 00 FF 2F 00"), 0},
        {"data without a status before it", {Hex("00 40 40 10 90 40 40")}, Hex("00 FF 2F 00"), 0},
        {"a track cut inside an event", {Hex("00 90 40 40 10 80 40")}, Hex("00 90 40 40 00 FF 2F 00"), 0},
        {"a track cut inside a delta time", {Hex("00 90 40 40 81")}, Hex("00 90 40 40 00 FF 2F 00"), 0},
        {"a delta time of five bytes", {Hex("00 90 40 40 81 80 80 80 00 80 40 40")}, Hex("00 90 40 40 00 FF 2F 00"), 0},
        {"a meta longer than its track", {Hex("00 90 40 40 10 FF 01 10 61 62")}, Hex("00 90 40 40 00 FF 2F 00"), 0},
        {"a system-exclusive message claiming 0x0FFFFFFF bytes",
         {Hex("00 90 40 40 10 F0 FF FF FF 7F F7 00 FF 2F 00")}, Hex("00 90 40 40 00 FF 2F 00"), 0},
        {"an empty track", {QByteArray()}, Hex("00 FF 2F 00"), 0},
        // Four deltas of 0x0FFFFFFF and one of 4 reach the tick limit; one more tick is beyond it.
        {"events up to the tick limit and none beyond",
         {Hex("00 90 40 40 FF FF FF 7F 80 40 40 FF FF FF 7F 90 41 40 FF FF FF 7F 80 41 40 FF FF FF 7F 90 42 40"
              "04 80 42 40 01 90 43 40")},
         Hex("00 90 40 40 FF FF FF 7F 80 40 40 FF FF FF 7F 90 41 40 FF FF FF 7F 80 41 40 FF FF FF 7F 90 42 40"
             "04 80 42 40 00 FF 2F 00"),
         platform::MidiTickLimit},
        {"a gap longer than a delta time holds goes over an empty marker",
         {Hex("FF FF FF 7F FF 01 00 FF FF FF 7F 90 40 40 00 FF 2F 00")},
         Hex("FF FF FF 7F FF 06 00 FF FF FF 7F 90 40 40 00 FF 2F 00"), 0x1FFFFFFE},
        {"tracks merged by tick, then by track, then in their order",
         {Hex("00 90 3C 40 10 80 3C 40 00 B0 07 64 00 FF 2F 00"), Hex("00 91 40 40 08 81 40 40 08 91 41 40 00 B1 07 64 00 FF 2F 00")},
         Hex("00 90 3C 40 00 91 40 40 08 81 40 40 08 80 3C 40 00 B0 07 64 00 91 41 40 00 B1 07 64 00 FF 2F 00"), 0x10},
        {"the end at the latest end of any track",
         {Hex("00 90 3C 40 10 80 3C 40 40 FF 2F 00"), Hex("00 91 40 40 20 81 40 40"), Hex("00 C2 01")},
         Hex("00 90 3C 40 00 91 40 40 00 C2 01 10 80 3C 40 10 81 40 40 30 FF 2F 00"), 0x50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MidiSequence sequence = Read(Midi(c.tracks));
        EXPECT_EQ(sequence.file().toHex(' '), Format0(96, c.events).toHex(' '));
        EXPECT_EQ(sequence.lastTick(), c.lastTick);
        EXPECT_EQ(sequence.trackCount(), int(c.tracks.size()));
        ExpectReadsAgainToItself(sequence);
    }
}

TEST(MidiSequence, ReadsTheTracksThatAreThereWhateverTheHeaderClaims)
{
    const QByteArray first = Hex("00 90 3C 40 60 80 3C 40 00 FF 2F 00");
    const QByteArray second = Hex("30 91 40 40 60 81 40 40 00 FF 2F 00");
    const QByteArray other = MidiChunk("XFIH", 3) + "abc";
    // The chunk of another kind between the tracks has an odd length and no pad byte, so the
    // second track is found only if the reader steps over exactly 3 bytes of data.
    const QByteArray correct = MidiHeader(1, 2, 480) + Track(first) + other + Track(second);
    const MidiSequence expected = Read(correct);
    ASSERT_EQ(expected.trackCount(), 2);
    ASSERT_EQ(expected.lastTick(), 0x90);

    // The data chunk lies after "RIFF", its length, "RMID" and a chunk of 5 bytes and a pad.
    QByteArray rmidOfLongData = RmidFile(correct);
    ASSERT_EQ(rmidOfLongData.mid(26, 4), "data");
    // 12 bytes of RIFF header and a chunk of 8 + 5 + 1 bytes put the data chunk at 26, and its
    // length 4 bytes on at 30. That length is little-endian, as RIFF has it, unlike the big-endian
    // numbers of MIDI.
    qToLittleEndian<quint32>(100000, rmidOfLongData.data() + 30);
    struct Case {
        const char* what;
        QByteArray bytes;
        int tracks;
    };
    // The expected file is the same throughout; what varies is the number of tracks found. A track
    // chunk with a whole header counts even if no data follows, which makes 3 without adding an
    // event, while one cut inside its header does not count. A track that claims too much is read
    // to the end of the bytes. Of an RMID file only the data chunk is read, so a track after it is
    // left out although the header claims three.
    const Case cases[] = {
        {"three claimed", MidiHeader(1, 3, 480) + Track(first) + other + Track(second), 2},
        {"65535 claimed", MidiHeader(1, 65535, 480) + Track(first) + other + Track(second), 2},
        {"format 0 claiming two", MidiHeader(0, 2, 480) + Track(first) + other + Track(second), 2},
        {"a header of eight bytes", MidiChunk("MThd", 8) + correct.mid(8, 6) + "xy" + correct.mid(14), 2},
        {"a chunk cut short after the tracks", correct + MidiChunk("XFIH", 400) + "abc", 2},
        {"a third track chunk cut inside its header", MidiHeader(1, 3, 480) + Track(first) + other + Track(second) + "MTr", 2},
        {"a third track of 0xFFFFFFFF bytes, empty",
         MidiHeader(1, 3, 480) + Track(first) + other + Track(second) + MidiChunk("MTrk", 0xFFFFFFFFu), 3},
        {"the second track claiming more bytes than follow",
         MidiHeader(1, 2, 480) + Track(first) + other + MidiChunk("MTrk", 5000) + second, 2},
        {"inside an RMID file", RmidFile(correct), 2},
        {"three claimed inside an RMID file", RmidFile(MidiHeader(1, 3, 480) + Track(first) + other + Track(second)), 2},
        {"an RMID file's data chunk longer than the file", rmidOfLongData, 2},
        {"an RMID file with a track after its data chunk",
         RmidFile(MidiHeader(1, 3, 480) + Track(first) + other + Track(second)) + Track(Hex("00 C0 01")), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MidiSequence sequence = Read(c.bytes);
        EXPECT_EQ(sequence.file().toHex(' '), expected.file().toHex(' '));
        EXPECT_EQ(sequence.trackCount(), c.tracks);
    }
}

TEST(MidiSequence, RefusesAFileWithNothingToPlayInASentence)
{
    QByteArray tooLarge = Midi({Hex("00 90 40 40")});
    // The file starts with a readable track, so its size alone is the reason to refuse it.
    tooLarge.resize(platform::MidiFileLimitBytes + 1);
    const QByteArray track = Track(Hex("00 90 40 40 00 FF 2F 00"));
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* error;
    };
    // A claim of no tracks is believed even though a track follows, unlike the claims of too many
    // in the test above. Chunk kinds are compared with their case, so "Mtrk" is no track. A bad
    // division is told before trouble in the tracks, as the file with both shows.
    const Case cases[] = {
        {"no bytes", QByteArray(), "The MIDI file has no header."},
        {"three bytes of a header", "MTh", "The MIDI file has no header."},
        {"a header further in", "xx" + Midi({Hex("00 90 40 40")}), "The MIDI file has no header."},
        {"a WAV file", Hex("52494646 24000000 57415645 666D7420"), "The MIDI file has no header."},
        {"an RMID file without a data chunk", RmidFile(QByteArray()).left(26), "The MIDI file has no header."},
        {"an RMID file whose data chunk is no MIDI file", RmidFile("RIFF...."), "The MIDI file has no header."},
        {"only the header's kind", "MThd", "The MIDI file's header is damaged."},
        {"a header chunk of 4 bytes", MidiChunk("MThd", 4) + Hex("0000 0001") + track, "The MIDI file's header is damaged."},
        {"a header cut short", MidiHeader(0, 1, 96).left(13), "The MIDI file's header is damaged."},
        {"a header chunk longer than the file", MidiChunk("MThd", 0xFFFFFFFFu) + MidiHeader(0, 1, 96).mid(8) + track,
         "The MIDI file's header is damaged."},
        {"division 0", MidiHeader(0, 1, 0) + track, "The MIDI file's header gives a division of 0."},
        {"SMPTE timing of no ticks a frame", MidiHeader(0, 1, 0xE700) + track, "The MIDI file's header gives a division of 0."},
        {"a division of 0 in 65535 tracks, and a track past the end", fixtures::MidiOfBrokenStructure(),
         "The MIDI file's header gives a division of 0."},
        {"a header that counts no track", MidiHeader(0, 0, 96) + track, "The MIDI file holds no track."},
        {"a header alone", MidiHeader(1, 1, 96), "The MIDI file holds no track."},
        {"chunks of other kinds only", MidiHeader(1, 2, 96) + MidiChunk("XFIH", 2) + "ab" + MidiChunk("Mtrk", 0), "The MIDI file holds no track."},
        {"a track chunk cut in its header", MidiHeader(0, 1, 96) + "MTrk\0\0", "The MIDI file holds no track."},
        {"a file one byte larger than 8 MB", tooLarge, "The MIDI file is larger than 8 MB."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MidiReading reading = ReadMidiSequence(c.bytes);
        EXPECT_EQ(reading.error, QString::fromLatin1(c.error));
        EXPECT_FALSE(reading.sequence);
    }
    // The largest file read is read.
    QByteArray largest = Midi({Hex("00 90 40 40 00 FF 2F 00")});
    // Exactly at the limit. resize() leaves the added bytes unset, so only the presence of a
    // sequence is checked, which the track at the start already ensures.
    largest.resize(platform::MidiFileLimitBytes);
    EXPECT_TRUE(ReadMidiSequence(largest).sequence);
}

TEST(MidiSequence, SmpteTimingBecomesTicksAtOneQuarterASecond)
{
    // 25 frames a second, 40 ticks a frame: 1000 ticks a second. The file's tempo changes nothing.
    const MidiSequence sequence = Read(MidiHeader(0, 1, 0xE728) + Track(Hex("00 FF 51 03 07 A1 20 00 90 40 40 87 68 80 40 40 00 FF 2F 00")));
    // The high byte 0xE7 is -25 as a signed byte, and the low byte 0x28 is 40. A quarter is made
    // to last one second, so the division equals the ticks a second, 25 * 40 = 1000, and one tick
    // is one millisecond.
    EXPECT_EQ(sequence.division(), 1000);
    // The file's own tempo, 0x07A120, gives way to 0x0F4240, or 1,000,000 µs, at tick 0. The delta
    // 87 68 is 7 * 128 + 104 = 1000 ticks, hence the duration of 1000 ms.
    EXPECT_EQ(sequence.file().toHex(' '), Format0(1000, Hex("00 FF 51 03 0F 42 40 00 90 40 40 87 68 80 40 40 00 FF 2F 00")).toHex(' '));
    EXPECT_EQ(sequence.tempos(), (std::vector<MidiTempo>{{0, 1000000}}));
    EXPECT_EQ(sequence.durationMilliseconds(), 1000);
    EXPECT_EQ(sequence.tick(250), 250);
    ExpectReadsAgainToItself(sequence);

    struct Case {
        quint16 division;
        quint16 ticksPerQuarter;
    };
    // The high bytes are -24, -29, -30 and -128. A rate of 29 is used as it stands, not as 29.97,
    // and an unusual rate is taken too: 128 * 1 = 128.
    for (const Case& c : {Case{0xE850, 24 * 80}, Case{0xE302, 29 * 2}, Case{0xE2FF, 30 * 255}, Case{0x8001, 128}}) {
        SCOPED_TRACE(c.division);
        EXPECT_EQ(Read(MidiHeader(0, 1, c.division) + Track(Hex("00 FF 2F 00"))).division(), c.ticksPerQuarter);
    }
}

TEST(MidiSequence, TimeFollowsTheTempoChanges)
{
    // Division 96: 500,000 µs a quarter until tick 192 (1 s), 250,000 until 288 (1.25 s), then
    // 1,000,000 until the end at 384 (2.25 s). The second track's tempo at 288 comes after the
    // first's and holds.
    const MidiSequence sequence = Read(Midi({Hex("00 90 40 40 81 40 FF 51 03 03 D0 90 60 FF 51 03 01 00 00 60 80 40 40 00 FF 2F 00"),
                                             Hex("82 20 FF 51 03 0F 42 40")}));
    // The entry at tick 0 comes from no event: it is MIDI's default tempo. The two tempos at 288
    // leave a single entry, so the first track's 0x010000 is gone.
    EXPECT_EQ(sequence.tempos(), (std::vector<MidiTempo>{{0, 500000}, {192, 250000}, {288, 1000000}}));
    EXPECT_EQ(sequence.lastTick(), 384);
    struct Case {
        qint64 tick;
        qint64 milliseconds;
    };
    // These ticks fall on whole milliseconds, so the conversion holds both ways. Tick 240 is 48
    // ticks past 192, which at 250,000 / 96 µs each are 125 ms: 1000 + 125 = 1125.
    for (const Case& c : {Case{0, 0}, Case{96, 500}, Case{192, 1000}, Case{240, 1125}, Case{288, 1250}, Case{384, 2250}}) {
        SCOPED_TRACE(c.tick);
        EXPECT_EQ(sequence.milliseconds(c.tick), c.milliseconds);
        EXPECT_EQ(sequence.tick(c.milliseconds), c.tick);
    }
    EXPECT_EQ(sequence.durationMilliseconds(), 2250);
    // Between ticks, the tick reached; outside the sequence, its ends.
    EXPECT_EQ(sequence.milliseconds(289), 1260);
    // Both conversions round down, so they do not always undo each other: tick 289 is at about
    // 1260.4 ms, told as 1260, and 1260 ms lies just before that tick.
    EXPECT_EQ(sequence.tick(1260), 288);
    EXPECT_EQ(sequence.tick(1), 0);
    EXPECT_EQ(sequence.tick(1259), 288);
    EXPECT_EQ(sequence.tick(-5), 0);
    EXPECT_EQ(sequence.tick(std::numeric_limits<qint64>::max()), 384);
    EXPECT_EQ(sequence.milliseconds(-1), 0);
    ExpectReadsAgainToItself(sequence);

    // The slowest tempo at a division of 1 over the most ticks: no overflow.
    const MidiSequence slow = Read(MidiHeader(0, 1, 1)
                                   + Track(Hex("00 FF 51 03 FF FF FF FF FF FF 7F 90 40 40 FF FF FF 7F 80 40 40 FF FF FF 7F 90 40 40"
                                               "FF FF FF 7F 80 40 40 04 FF 2F 00")));
    ASSERT_EQ(slow.lastTick(), platform::MidiTickLimit);
    // 1073741824 ticks of 16,777,215 µs are 18014397435740160 µs, cut to whole milliseconds. That
    // product fits in a qint64, but multiplying it by another 1000 on the way would not.
    EXPECT_EQ(slow.durationMilliseconds(), qint64(18014397435740));
    EXPECT_EQ(slow.tick(slow.durationMilliseconds() - 1), platform::MidiTickLimit - 1);
    EXPECT_EQ(slow.milliseconds(std::numeric_limits<qint64>::max()), slow.durationMilliseconds());
}

// Each channel starts on the instrument its first sounding note plays, as the file's bank selects
// and program changes before that note set it, across tracks in time order; a channel of no note
// (or only notes of velocity 0) does not sound.
TEST(MidiSequence, EachChannelStartsOnTheInstrumentOfItsFirstNote)
{
    // Channels 4 and 5 both play their first note at tick 5. The second track changes channel 5 at
    // tick 3, in time, and channel 4 at 3 + 7 = 10, too late.
    const MidiSequence sequence = Read(Midi({Hex("00 C0 13 00 90 3C 40 00 C2 18 00 93 3C 00 05 94 3C 40 00 95 3C 40"
                                                 "0B B1 00 08 00 B1 20 02 00 C1 30 00 91 3C 40 00 C0 05 00 99 24 40 10 FF 2F 00"),
                                             Hex("03 C5 49 07 C4 28 00 FF 2F 00")}));
    using Start = platform::MidiChannelStart;
    // Channels 2 and 3 stay at the default: one is given program 24 but plays no note, the other
    // has only a note-on of velocity 0. A program set on a channel that does not sound is thus not
    // reported.
    std::array<Start, platform::MidiChannels> expected{};
    expected[0] = Start{true, 0, 0, 19}; // its later change comes after its first note
    // Controllers 0 and 32 (0x20) select bank 8/2, and program change 0x30 is 48. They share the
    // note's tick; standing before it in the track is enough.
    expected[1] = Start{true, 8, 2, 48};
    expected[4] = Start{true, 0, 0, 0};  // the other track's change comes after the note
    expected[5] = Start{true, 0, 0, 73}; // the other track's change comes before it
    expected[9] = Start{true, 0, 0, 0};
    for (int channel = 0; channel < platform::MidiChannels; ++channel) {
        const Start& got = sequence.channelStarts()[size_t(channel)];
        EXPECT_EQ(got, expected[size_t(channel)]) << "channel " << channel << ": sounds " << got.sounds << ", bank "
                                                  << int(got.bankMsb) << "/" << int(got.bankLsb) << ", program " << int(got.program);
    }
}

// The events a player is handed, read back in their order from the written file: channel
// messages, a system-exclusive message without its 0xF0 and 0xF7 (one left open keeps what it
// has), and no tempo or end; the first note that sounds is told (a note-on of velocity 0 is none).
TEST(MidiSequence, ItsEventsAreReadBackInTheirOrder)
{
    const MidiSequence sequence = Read(Midi({Hex("00 F0 05 7E 7F 09 01 F7 00 FF 51 03 07 A1 20 10 C0 13 05 90 3C 00 04 90 3E 40"
                                                 "10 80 3E 40 00 F0 02 41 10 00 FF 2F 00"),
                                             Hex("12 E1 00 40 00 FF 2F 00")}));
    // The note-on at 21 has velocity 0, so the first that sounds is at 16 + 5 + 4 = 25.
    EXPECT_EQ(sequence.firstNoteTick(), 25);
    struct Expected {
        qint64 tick;
        int status;
        int first;
        int second;
        QByteArray systemExclusive;
    };
    // The pitch bend at 18 comes from the second track and falls between the first track's events
    // at 16 and 21. A message of one data byte has 0 as its second, and a system-exclusive message
    // has 0 in both.
    const Expected expected[] = {{0, 0xF0, 0, 0, Hex("7E 7F 09 01")}, {16, 0xC0, 0x13, 0, {}},      {18, 0xE1, 0, 0x40, {}},
                                 {21, 0x90, 0x3C, 0, {}},              {25, 0x90, 0x3E, 0x40, {}}, {41, 0x80, 0x3E, 0x40, {}},
                                 {41, 0xF0, 0, 0, Hex("41 10")}};
    platform::MidiEventReader reader(sequence);
    // One event serves all the calls, so next() has to set every field: the last row expects data
    // bytes of 0 right after a note-off with 0x3E and 0x40, and the second row no system-exclusive
    // bytes right after a message that had some.
    platform::MidiEvent event;
    for (const Expected& each : expected) {
        ASSERT_TRUE(reader.next(event)) << "at tick " << each.tick;
        EXPECT_EQ(event.tick, each.tick);
        EXPECT_EQ(event.status, each.status) << "at tick " << each.tick;
        EXPECT_EQ(event.data[0], each.first) << "at tick " << each.tick;
        EXPECT_EQ(event.data[1], each.second) << "at tick " << each.tick;
        EXPECT_EQ(event.systemExclusive.toByteArray().toHex(' '), each.systemExclusive.toHex(' '));
    }
    EXPECT_FALSE(reader.next(event));
    // Without a note that sounds the answer is -1, since 0 is a tick a note can have.
    EXPECT_EQ(Read(Midi({Hex("00 90 3C 00 00 FF 2F 00")})).firstNoteTick(), -1);
}

TEST(MidiSequence, TellsAMidiFileByItsFirstBytes)
{
    EXPECT_TRUE(platform::IsMidiStart(MidiHeader(0, 1, 96).left(platform::MidiStartBytes)));
    EXPECT_TRUE(platform::IsMidiStart("MThd"));
    EXPECT_TRUE(platform::IsMidiStart(RmidFile(QByteArray()).left(platform::MidiStartBytes)));
    // An RMID file is told by the kind at bytes 8 to 11, so 12 bytes are needed, where "MThd" is
    // enough with 4.
    EXPECT_FALSE(platform::IsMidiStart(RmidFile(QByteArray()).left(11)));
    EXPECT_FALSE(platform::IsMidiStart(Hex("52494646 24000000 57415645")));
    EXPECT_FALSE(platform::IsMidiStart("MTh"));
    EXPECT_FALSE(platform::IsMidiStart(""));
}

TEST(MidiSequence, HostileFilesEndWithABoundedResult)
{
    // 65535 tracks of one note each, all at the same ticks: their note-ons in track order, then
    // their note-offs.
    {
        QByteArray bytes = MidiHeader(1, 65535, 96);
        QByteArray ons, offs;
        for (int track = 0; track < 65535; ++track) {
            const char channel = char(track % 16), key = char(track % 128);
            const char events[] = {0, char(0x90 | channel), key, 0x40, 1, char(0x80 | channel), key, 0x40, 0, char(0xFF), 0x2F, 0};
            bytes += Track(QByteArray(events, sizeof events));
            ons += QByteArray(1, '\0') + char(0x90 | channel) + key + '\x40';
            // Only the first note-off is a tick later than the event before it; the others share
            // its tick and have a delta of 0. The length is passed because a zero byte would
            // otherwise end the string and be lost.
            offs += QByteArray(track == 0 ? "\x01" : "\x00", 1) + char(0x80 | channel) + key + '\x40';
        }
        const MidiSequence sequence = Read(bytes);
        EXPECT_EQ(sequence.trackCount(), 65535);
        EXPECT_EQ(sequence.lastTick(), 1);
        EXPECT_EQ(sequence.file(), Format0(96, ons + offs + Hex("00 FF 2F 00")));
        ExpectReadsAgainToItself(sequence);
    }
    // The damaged files of the players' tests.
    {
        const QByteArray bytes = fixtures::MidiThatHoldsItsParser();
        const MidiSequence sequence = Read(bytes);
        EXPECT_EQ(sequence.trackCount(), 1);
        EXPECT_GT(sequence.lastTick(), 0);
        // Every note up to the song select (the two in running status written out), then the end.
        EXPECT_EQ(sequence.file().size(), bytes.size() + 4);
        EXPECT_TRUE(sequence.file().endsWith(Hex("00 80 40 40 00 80 40 40 00 FF 2F 00")));
        ExpectReadsAgainToItself(sequence);
    }
    // Noise after a sound header, a track of noise, and many track chunks of noise of any length:
    // whatever is read, a clean file no larger than twice the input reads again to itself.
    std::mt19937 noise(2024);
    // The generator starts from a constant, so a round that fails can be run again with the same
    // bytes. It is captured by reference so that each call goes on in the series instead of
    // repeating it.
    auto randomBytes = [&noise](qsizetype size) {
        QByteArray bytes(size, '\0');
        for (char& byte : bytes)
            byte = char(noise());
        return bytes;
    };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes;
        // Noise straight after the header seldom holds "MTrk", so these rounds mostly end in the
        // refusal below.
        if (round % 3 == 0) {
            bytes = MidiHeader(1, 65535, 96) + randomBytes(1 + noise() % 20000);
        } else if (round % 3 == 1) {
            bytes = Midi({randomBytes(1 + noise() % 20000)}, quint16(1 + round));
        } else {
            bytes = MidiHeader(1, 65535, quint16(round % 2 ? 0xE728 : 480));
            // About one chunk in 50 claims an arbitrary 32-bit length. The others claim up to 199
            // bytes, while a separate draw decides how many follow, so claims fall both short of
            // and beyond the bytes that are there.
            for (int track = 0; track < 300; ++track)
                bytes += MidiChunk("MTrk", noise() % 50 ? noise() % 200 : noise()) + randomBytes(noise() % 200);
        }
        const MidiReading reading = ReadMidiSequence(bytes);
        // The headers built above are whole and their divisions are never 0 (1 + round sees to
        // that in the second kind), so the lack of a track is the one refusal allowed.
        if (!reading.sequence) {
            EXPECT_EQ(reading.error, "The MIDI file holds no track.");
            continue;
        }
        // Writing out running status makes a file grow: a delta and one data byte become three
        // bytes, as 00 06 becomes 00 C0 06. The 64 bytes leave room for what is added whatever the
        // input's size, such as the end event and the tempo of SMPTE timing.
        EXPECT_LE(reading.sequence->file().size(), 2 * bytes.size() + 64);
        ExpectReadsAgainToItself(*reading.sequence);
    }
    // A system-exclusive message claiming 0x0FFFFFFF bytes at the start: nothing of it is read.
    {
        // The claimed length reaches past the track, so the track ends there, and the note that
        // follows in the bytes is lost with the message.
        const MidiSequence sequence = Read(Midi({Hex("00 F0 FF FF FF 7F F7 00 90 40 40")}));
        EXPECT_EQ(sequence.file(), Format0(96, Hex("00 FF 2F 00")));
    }
}

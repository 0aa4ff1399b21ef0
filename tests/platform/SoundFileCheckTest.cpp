// The structure check that every player and the resource window's preview run on a sound file
// before a media pipeline takes it.
#include "DamagedMidiFiles.h"
#include "platform/SoundFileCheck.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using fixtures::MidiChunk;
using fixtures::MidiHeader;

namespace {

// A track of one note and its end.
QByteArray Track()
{
    const QByteArray events("\x00\x90\x40\x40\x60\x80\x40\x40\x00\xFF\x2F\x00", 12);
    return MidiChunk("MTrk", quint32(events.size())) + events;
}

// A RIFF "RMID" file around a MIDI file, with a chunk of its own before the data chunk.
QByteArray Rmid(const QByteArray& midi)
{
    QByteArray info = QByteArray("INFO", 4);
    QByteArray list("LIST", 4);
    list.resize(8);
    qToLittleEndian<quint32>(quint32(info.size()), list.data() + 4);
    QByteArray data("data", 4);
    data.resize(8);
    qToLittleEndian<quint32>(quint32(midi.size()), data.data() + 4);
    const QByteArray body = QByteArray("RMID") + list + info + data + midi;
    QByteArray riff("RIFF", 4);
    riff.resize(8);
    qToLittleEndian<quint32>(quint32(body.size()), riff.data() + 4);
    return riff + body;
}

QString DamageOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return platform::SoundFileDamage(buffer);
}

} // namespace

TEST(SoundFileCheck, AMidiFileOfBrokenStructureIsDamagedAndASoundOneIsNot)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* damage; // empty: nothing against it
    };
    const QByteArray oneTrack = MidiHeader(0, 1, 96) + Track();
    // Tracks far beyond the first blocks read, behind 10,000 chunks of another kind whose headers
    // fall across the blocks' edges.
    QByteArray manyChunks;
    for (int i = 0; i < 10000; ++i)
        manyChunks += MidiChunk("XFIH", 3) + "abc";
    const QByteArray longTrack = MidiChunk("MTrk", 70000) + QByteArray(70000, '\0');
    const Case cases[] = {
        {"one track", oneTrack, ""},
        {"two tracks, a chunk of another kind between them", MidiHeader(1, 2, 480) + Track() + MidiChunk("XFIH", 2) + "ab" + Track(), ""},
        {"two tracks far into the file", MidiHeader(1, 2, 96) + longTrack + manyChunks + Track(), ""},
        {"three tracks claimed, two far into the file", MidiHeader(1, 3, 96) + longTrack + manyChunks + Track(),
         "The MIDI file's header claims 3 tracks, but the file holds 2."},
        {"noise after the last track", oneTrack + QByteArray("\xFF\xFF\xFF\xFF junk", 9), ""},
        {"a header chunk longer than six bytes", MidiChunk("MThd", 8) + MidiHeader(0, 1, 96).mid(8) + "xx" + Track(), ""},
        {"a track whose events no parser gets through", fixtures::MidiThatHoldsItsParser(), ""},
        {"a header of 65535 tracks of division 0 and a track past the end", fixtures::MidiOfBrokenStructure(),
         "The MIDI file's header gives a division of 0."},
        {"division 0", MidiHeader(0, 1, 0) + Track(), "The MIDI file's header gives a division of 0."},
        {"a track longer than the file", MidiHeader(0, 1, 96) + MidiChunk("MTrk", 100) + "short",
         "A chunk of the MIDI file runs past the end of the file."},
        {"a track of 0xFFFFFFFF bytes", MidiHeader(0, 1, 96) + MidiChunk("MTrk", 0xFFFFFFFFu) + QByteArray(300, 'x'),
         "A chunk of the MIDI file runs past the end of the file."},
        {"fewer tracks than the header claims", MidiHeader(1, 3, 96) + Track() + Track(),
         "The MIDI file's header claims 3 tracks, but the file holds 2."},
        {"a track cut inside its chunk header", MidiHeader(1, 2, 96) + Track() + "MTr",
         "The MIDI file's header claims 2 tracks, but the file holds 1."},
        {"a header chunk of 4 bytes", MidiChunk("MThd", 4) + "\x00\x00\x00\x01" + Track(), "The MIDI file's header is damaged."},
        {"a header cut short", MidiHeader(0, 1, 96).left(11), "The MIDI file's header is damaged."},
        {"a sound RMID file", Rmid(oneTrack), ""},
        {"an RMID file of division 0", Rmid(MidiHeader(0, 1, 0) + Track()), "The MIDI file's header gives a division of 0."},
        {"an RMID file whose MIDI file claims more tracks than its data chunk holds",
         Rmid(MidiHeader(1, 2, 96) + Track()) + Track(), "The MIDI file's header claims 2 tracks, but the file holds 1."},
        {"an RMID file without its data chunk", Rmid(QByteArray()).left(24), "The MIDI file has no header."},
        {"a WAV file", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16), ""},
        {"no MIDI file at all", QByteArray("MTh", 3), ""},
        {"an empty file", QByteArray(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DamageOf(c.bytes), QString::fromLatin1(c.damage));
    }
}

TEST(SoundFileCheck, AFileByItsPathAndOneThatCannotBeOpened)
{
    QTemporaryDir folder;
    const QString damaged = folder.filePath("noise.mid");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixtures::MidiOfBrokenStructure());
    file.close();
    EXPECT_EQ(platform::SoundFileDamage(damaged), "The MIDI file's header gives a division of 0.");
    // A file that is not there, or a folder under the name, is for the player to report.
    EXPECT_EQ(platform::SoundFileDamage(folder.filePath("gone.mid")), "");
    EXPECT_EQ(platform::SoundFileDamage(folder.path()), "");
}

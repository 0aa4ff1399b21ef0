// The check that every player and the resource window's preview run on a sound file before a
// media pipeline takes it: a MIDI file is refused only where nothing of it can be played.
#include "DamagedMidiFiles.h"
#include "platform/MidiSequence.h"
#include "platform/SoundFileCheck.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixtures::MidiChunk;
using fixtures::MidiHeader;
using fixtures::RmidFile;

namespace {

// A track of one note and its end.
QByteArray Track()
{
    const QByteArray events("\x00\x90\x40\x40\x60\x80\x40\x40\x00\xFF\x2F\x00", 12);
    return MidiChunk("MTrk", quint32(events.size())) + events;
}

QString DamageOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A caller may have read the start already: the check reads from the device's start.
    buffer.read(5);
    return platform::SoundFileDamage(buffer);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(SoundFileCheck, AMidiFileIsRefusedOnlyWhereNothingOfItPlays)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* damage; // empty: nothing against it
    };
    const QByteArray oneTrack = MidiHeader(0, 1, 96) + Track();
    // Tracks far into the file, behind 10,000 chunks of another kind.
    QByteArray manyChunks;
    for (int i = 0; i < 10000; ++i)
        manyChunks += MidiChunk("XFIH", 3) + "abc";
    const QByteArray longTrack = MidiChunk("MTrk", 70000) + QByteArray(70000, '\0');
    QByteArray tooLarge = oneTrack;
    tooLarge.resize(platform::MidiFileLimitBytes + 1);
    QByteArray largest = oneTrack;
    largest.resize(platform::MidiFileLimitBytes);
    const Case cases[] = {
        {"one track", oneTrack, ""},
        {"two tracks, a chunk of another kind between them", MidiHeader(1, 2, 480) + Track() + MidiChunk("XFIH", 2) + "ab" + Track(), ""},
        {"two tracks far into the file", MidiHeader(1, 2, 96) + longTrack + manyChunks + Track(), ""},
        {"three tracks claimed, two far into the file", MidiHeader(1, 3, 96) + longTrack + manyChunks + Track(), ""},
        {"65535 tracks claimed, two there", MidiHeader(1, 65535, 96) + Track() + Track(), ""},
        {"noise after the last track", oneTrack + QByteArray("\xFF\xFF\xFF\xFF junk", 9), ""},
        {"a header chunk longer than six bytes", MidiChunk("MThd", 8) + MidiHeader(0, 1, 96).mid(8) + "xx" + Track(), ""},
        {"a track whose last event no parser gets through", fixtures::MidiThatHoldsItsParser(), ""},
        {"a track longer than the file", MidiHeader(0, 1, 96) + MidiChunk("MTrk", 100) + Track().mid(8, 6), ""},
        {"a track of 0xFFFFFFFF bytes", MidiHeader(0, 1, 96) + MidiChunk("MTrk", 0xFFFFFFFFu) + QByteArray(300, 'x'), ""},
        {"a track cut inside its chunk header", MidiHeader(1, 2, 96) + Track() + "MTr", ""},
        {"a file of the largest size read", largest, ""},
        {"a header of 65535 tracks of division 0 and a track past the end", fixtures::MidiOfBrokenStructure(),
         "The MIDI file's header gives a division of 0."},
        {"division 0", MidiHeader(0, 1, 0) + Track(), "The MIDI file's header gives a division of 0."},
        {"a header that counts no track", MidiHeader(0, 0, 96) + Track(), "The MIDI file holds no track."},
        {"a header and no track chunk", MidiHeader(1, 2, 96) + MidiChunk("XFIH", 2) + "ab", "The MIDI file holds no track."},
        {"a header chunk of 4 bytes", MidiChunk("MThd", 4) + "\x00\x00\x00\x01" + Track(), "The MIDI file's header is damaged."},
        {"a header cut short", MidiHeader(0, 1, 96).left(11), "The MIDI file's header is damaged."},
        {"a file larger than 8 MB", tooLarge, "The MIDI file is larger than 8 MB."},
        {"a sound RMID file", RmidFile(oneTrack), ""},
        {"an RMID file of division 0", RmidFile(MidiHeader(0, 1, 0) + Track()), "The MIDI file's header gives a division of 0."},
        {"an RMID file whose MIDI file claims more tracks than its data chunk holds", RmidFile(MidiHeader(1, 2, 96) + Track()) + Track(), ""},
        {"an RMID file without its data chunk", RmidFile(QByteArray()).left(26), "The MIDI file has no header."},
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
    WriteFile(damaged, fixtures::MidiOfBrokenStructure());
    EXPECT_EQ(platform::SoundFileDamage(damaged), "The MIDI file's header gives a division of 0.");
    // A file that is not there, or a folder under the name, is for the player to report.
    EXPECT_EQ(platform::SoundFileDamage(folder.filePath("gone.mid")), "");
    EXPECT_EQ(platform::SoundFileDamage(folder.path()), "");
}

TEST(SoundFileCheck, AMidiFileIsToldByItsFirstBytes)
{
    QTemporaryDir folder;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool midi;
    };
    const Case cases[] = {
        {"song.mid", MidiHeader(0, 1, 96) + Track(), true},
        // Told by its start alone, damaged or not.
        {"broken.mid", fixtures::MidiOfBrokenStructure(), true},
        {"header.mid", QByteArray("MThd", 4), true},
        {"song.rmi", RmidFile(MidiHeader(0, 1, 96) + Track()), true},
        {"sound.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16), false},
        {"short.rmi", QByteArray("RIFF\x24\0\0\0RMI", 11), false},
        {"empty.mid", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(folder.filePath(c.name), c.bytes);
        EXPECT_EQ(platform::IsMidiFile(folder.filePath(c.name)), c.midi);
    }
    EXPECT_FALSE(platform::IsMidiFile(folder.filePath("gone.mid")));
    EXPECT_FALSE(platform::IsMidiFile(folder.path()));
}

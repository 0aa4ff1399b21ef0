// The check that every player and the resource window's preview run on a sound file before a
// media pipeline takes it: a MIDI file is refused only where nothing of it can be played.
#include "DamagedMidiFiles.h"
#include "platform/MidiSequence.h"
#include "platform/SoundFileCheck.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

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

// An Ogg page of one stream (flags 2: the stream's first page) holding data, its segment table
// written as `lengths` (by default the data's own, in segments of up to 255 bytes). The checksum
// is left 0: nothing here reads it.
QByteArray OggPage(char flags, quint32 serial, const QByteArray& data, QByteArray lengths = {})
{
    if (lengths.isEmpty()) {
        qsizetype left = data.size();
        do {
            const qsizetype segment = std::min<qsizetype>(left, 255);
            lengths += char(segment);
            left -= segment;
        } while (left > 0 && lengths.size() < 255);
    }
    QByteArray page("OggS\0", 5);
    page += flags;
    page += QByteArray(8, '\0');
    for (int shift = 0; shift < 32; shift += 8)
        page += char(serial >> shift);
    page += QByteArray(8, '\0'); // the page's number and its checksum
    page += char(lengths.size());
    return page + lengths + data;
}

// The first packet of a stream of each codec (its start names the codec; the rest is filler).
QByteArray FirstPacket(const QByteArray& mark, int length)
{
    return mark + QByteArray(length - mark.size(), '\x11');
}

// A QBuffer that counts the bytes read from it.
class CountingBuffer : public QBuffer {
public:
    qint64 bytesRead = 0;

protected:
    qint64 readData(char* data, qint64 most) override
    {
        const qint64 read = QBuffer::readData(data, most);
        bytesRead += std::max<qint64>(read, 0);
        return read;
    }
};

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

// A file of sound only plays as a sound when given to a video player; an Ogg file is one when every
// stream it starts is of sound, and a head that is cut, garbled or of too many streams is given to
// the video player (which plays sound too), read without going far into the file.
TEST(SoundFileCheck, AnOggFileIsOfSoundOnlyWhenEveryStreamItStartsIsOfSound)
{
    const QByteArray vorbis = OggPage(2, 1, FirstPacket(QByteArray("\x01vorbis"), 30));
    const QByteArray opus = OggPage(2, 2, FirstPacket("OpusHead", 19));
    const QByteArray flac = OggPage(2, 3, FirstPacket("\x7f" "FLAC", 51));
    const QByteArray theora = OggPage(2, 4, FirstPacket("\x80theora", 42));
    const QByteArray skeleton = OggPage(2, 5, FirstPacket(QByteArray("fishead\0", 8), 64));
    const QByteArray data = OggPage(0, 1, QByteArray(4000, '\x22'));
    // Far more streams than the reader takes, each claiming all the data a page can hold.
    QByteArray manyStreams;
    for (quint32 serial = 1; serial <= 2000; ++serial)
        manyStreams += OggPage(2, serial, FirstPacket(QByteArray("\x01vorbis"), 30), QByteArray(255, '\xFF'));
    QByteArray sixteenStreams;
    QByteArray seventeenStreams;
    for (quint32 serial = 1; serial <= 17; ++serial) {
        const QByteArray page = OggPage(2, serial, FirstPacket("OpusHead", 19));
        if (serial <= 16)
            sixteenStreams += page;
        seventeenStreams += page;
    }
    QByteArray versionOne = vorbis;
    versionOne[4] = 1;
    struct Case {
        const char* what;
        QByteArray bytes;
        bool soundOnly;
    };
    const Case cases[] = {
        {"Vorbis", vorbis + data, true},
        {"Opus", opus + data, true},
        {"FLAC", flac + data, true},
        {"Vorbis and Opus", vorbis + opus + data + data, true},
        {"Vorbis, its first page alone", vorbis, true},
        {"Vorbis, then a page of data cut in its header", vorbis + data.left(6), true},
        {"sixteen streams of Opus", sixteenStreams + data, true},
        {"Vorbis then Theora", vorbis + theora + data, false},
        {"Opus then Theora", opus + theora + data, false},
        {"FLAC then Theora", flac + theora + data, false},
        {"Theora then Vorbis", theora + vorbis + data, false},
        {"Vorbis then a stream of another kind", vorbis + skeleton + data, false},
        {"seventeen streams of Opus", seventeenStreams + data, false},
        {"2000 streams of Vorbis, each page claiming 65 kB", manyStreams, false},
        {"the mark alone", QByteArray("OggS"), false},
        {"a first page cut in its header", vorbis.left(20), false},
        {"a first page cut in its segment table", OggPage(2, 1, QByteArray(600, '\x01')).left(28), false},
        {"a first page cut in its packet", vorbis.left(vorbis.size() - 10), false},
        {"a first page claiming more than the file holds", OggPage(2, 1, FirstPacket(QByteArray("\x01vorbis"), 30), QByteArray(200, '\xFF')), false},
        {"a first page claiming less than it holds", OggPage(2, 1, FirstPacket(QByteArray("\x01vorbis"), 30), QByteArray(1, 8)) + data, false},
        {"a first page of no segment", OggPage(2, 1, QByteArray(), QByteArray()).left(26) + '\0' + data, false},
        {"a second page cut before its flags", vorbis + QByteArray("OggS"), false},
        {"noise where the second page starts", vorbis + QByteArray(300, '\x5A'), false},
        {"no first page of a stream", data + vorbis, false},
        {"an unknown version", versionOne + data, false},
        {"a WAV file", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16), true},
        {"an AVI file", QByteArray("RIFF\x24\0\0\0AVI LIST", 16), false},
        {"an empty file", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        CountingBuffer buffer;
        buffer.setBuffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(platform::IsSoundOnlyFile(buffer), c.soundOnly);
        EXPECT_LE(buffer.bytesRead, 8192);
    }

    // The same by the file's path.
    QTemporaryDir folder;
    WriteFile(folder.filePath("film.ogv"), vorbis + theora + data);
    WriteFile(folder.filePath("song.ogg"), vorbis + opus + data);
    EXPECT_FALSE(platform::IsSoundOnlyFile(folder.filePath("film.ogv")));
    EXPECT_TRUE(platform::IsSoundOnlyFile(folder.filePath("song.ogg")));
    EXPECT_FALSE(platform::IsSoundOnlyFile(folder.filePath("gone.ogg")));
}

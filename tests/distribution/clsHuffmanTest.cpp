/*
 * Checks a Huffman coder that rewrites a byte buffer in place, both against fixed bytes and by
 * round trips. Small helpers take the buffer by value, run one coder call and return the result,
 * so each test keeps its own input for comparison. Damaged containers must raise a
 * DistributionError of the expected kind. Progress, abort and file tests use one coder across
 * several calls, because its listener and its abort state outlive a call. The random data comes
 * from fixed seeds, so a failure can be repeated.
 */
#include "distribution/HuffmanCode.h"
#include "distribution/clsHuffman.h"

#include <QFile>
#include <QtEndian>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>

using distribution::clsHuffman;
using distribution::DistributionError;
using distribution::ErrorKind;

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

QByteArray Encode(QByteArray data)
{
    clsHuffman coder;
    EXPECT_TRUE(coder.EncodeByte(data, static_cast<qint32>(data.size())));
    return data;
}

QByteArray Decode(QByteArray container)
{
    clsHuffman coder;
    EXPECT_TRUE(coder.DecodeByte(container, static_cast<qint32>(container.size())));
    return container;
}

// Runs a decode that must throw and returns the kind of the error, so that callers can tell a
// wrong identification from a corrupt table or a check byte that differs.
ErrorKind DecodeErrorKind(QByteArray container)
{
    clsHuffman coder;
    try {
        coder.DecodeByte(container, static_cast<qint32>(container.size()));
    } catch (const DistributionError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "decoding succeeded: " << container.toHex().constData();
    // Reached only when nothing was thrown. The failure is already recorded, and no caller expects
    // this kind, so the caller's comparison fails too.
    return ErrorKind::File;
}

QByteArray AllByteValues()
{
    QByteArray all;
    for (int value = 0; value < 256; ++value)
        all.append(static_cast<char>(value));
    return all;
}

QByteArray SkewedData(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        // Geometric-like spread: low values common, high values rare, as in text and pictures.
        const quint32 r = random.generate();
        // The OR caps the count of trailing zero bits at 31 when r is 0. Example: r ending in
        // binary 100 with 5 in its top three bits gives 2 * 7 + 5 = 19. The largest possible value
        // is 31 * 7 + 4 = 221, which fits a byte.
        data[i] = static_cast<char>(std::countr_zero(r | 0x80000000u) * 7 + (r >> 29));
    }
    return data;
}

} // namespace

TEST(clsHuffman, WritesTheWorkedExamplesByteForByte)
{
    struct Case {
        QByteArray input;
        QByteArray container;
    };
    // Layout, read from "abc": "HE3\r", the XOR of the input bytes (61 ^ 62 ^ 63 = 60), the length
    // in four bytes and the entry count in two, low byte first, then pairs of value and code
    // length, the code bits, and the data bits. Bits fill a byte from the lowest: 0d reads
    // 1,0,1,1,0, so a = 10, b = 11, c = 0. Input with fewer than two different values is stored
    // unchanged behind "HE0\r".
    const Case cases[] = {
        {"abc", Hex("4845330d60030000000300610262026301" "0d" "0d")},
        {"aaaa", Hex("4845300d61616161")},
        {QByteArray(), Hex("4845300d")},
        {Hex("0102"), Hex("4845330d0302000000020001010201" "02" "02")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toHex().constData());
        EXPECT_EQ(Encode(c.input).toHex(), c.container.toHex());
        EXPECT_EQ(Decode(c.container), c.input);
    }
}

TEST(clsHuffman, AllByteValuesOnceGiveEightBitCodesIn1035Bytes)
{
    // 256 equal weights make a balanced tree, so each code has 8 bits: 11 header bytes + 512 for
    // the pairs + 256 of code bits + 256 of data = 1035.
    const QByteArray container = Encode(AllByteValues());
    ASSERT_EQ(container.size(), 1035);
    EXPECT_EQ(container.left(11).toHex(), QByteArray("4845330d00000100000001"));
    for (int value = 0; value < 256; ++value) {
        EXPECT_EQ(static_cast<uchar>(container[11 + 2 * value]), value);
        EXPECT_EQ(static_cast<uchar>(container[12 + 2 * value]), 8);
    }
    EXPECT_EQ(Decode(container), AllByteValues());
}

TEST(clsHuffman, EncodesAsHE3EvenWhenTheContainerIsLonger)
{
    const QByteArray container = Encode("ab");
    EXPECT_TRUE(container.startsWith("HE3\r"));
    // Two input bytes become 11 + 4 + 1 + 1 = 17; the coder does not fall back to the stored form
    // to save space.
    EXPECT_GT(container.size(), 2);
    EXPECT_EQ(Decode(container), QByteArray("ab"));
}

TEST(clsHuffman, TiesReplaceCandidateAOnlyForALighterNode)
{
    // a and b weigh 2, c weighs 1: c is lighter than both and wA = wB, so c replaces A; the first
    // merge joins c (Child0) and b (Child1).
    std::array<qint64, 256> counts{};
    counts['a'] = 2;
    counts['b'] = 2;
    counts['c'] = 1;
    // The merged node of c and b weighs 3, so the lighter a becomes Child0 of the root with code
    // 0, and the codes of c and b both start with 1. The choice among ties is part of the format's
    // output: another choice would still decode but change the bytes.
    const distribution::HuffmanCode code = distribution::BuildHuffmanCode(counts);
    EXPECT_EQ(code.bits['a'], (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(code.bits['c'], (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(code.bits['b'], (std::vector<std::uint8_t>{1, 1}));

    // Three equal weights: the third is not taken (the "abc" example).
    std::array<qint64, 256> equal{};
    equal['a'] = equal['b'] = equal['c'] = 1;
    const distribution::HuffmanCode equalCode = distribution::BuildHuffmanCode(equal);
    EXPECT_EQ(equalCode.bits['c'], (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(equalCode.bits['a'], (std::vector<std::uint8_t>{1, 0}));
}

TEST(clsHuffman, RoundTripsDataOfManyShapes)
{
    QByteArray deep; // Fibonacci-like counts give long codes
    qint64 a = 1, b = 1;
    // Counts 1, 1, 2, 3, 5 and so on make each merge take the previous merged node and one new
    // value, so the tree is a chain and the rarest values get codes of 25 bits, longer than two
    // bytes.
    for (int value = 0; value < 26; ++value) {
        deep.append(QByteArray(static_cast<qsizetype>(a), static_cast<char>(value)));
        const qint64 next = a + b;
        a = b;
        b = next;
    }
    const QByteArray inputs[] = {
        "ab", "Hello, world!\r\n", SkewedData(1, 1) + "x", SkewedData(9999, 2), SkewedData(300001, 3),
        QByteArray(70000, 'z') + "q", AllByteValues().repeated(300), deep,
    };
    for (const QByteArray& input : inputs) {
        SCOPED_TRACE(input.size());
        const QByteArray container = Encode(input);
        EXPECT_EQ(Decode(container), input);
        // The same input always gives the same container, and bytes behind it are ignored.
        EXPECT_EQ(Encode(input), container);
        // The length in the header ends the decoding before the extra bytes. The stored form has
        // no length field, so this holds for HE3 containers only.
        EXPECT_EQ(Decode(container + "trailing000000001^"), input);
    }
}

TEST(clsHuffman, RefusesWrongIdentificationAndChecksum)
{
    EXPECT_EQ(DecodeErrorKind(Hex("4845370d00")), ErrorKind::Identification);
    EXPECT_EQ(DecodeErrorKind("PK\x03\x04 not ours"), ErrorKind::Identification);
    EXPECT_EQ(DecodeErrorKind("HE"), ErrorKind::Identification);
    // 01 02 with its data byte changed to 00 decodes as 01 01, whose check byte differs.
    EXPECT_EQ(DecodeErrorKind(Hex("4845330d03020000000200010102010200")), ErrorKind::Checksum);

    clsHuffman coder;
    // A named buffer rather than the helper, because its content is compared after the throw.
    QByteArray bad = Hex("4845370d00");
    try {
        coder.DecodeByte(bad, static_cast<qint32>(bad.size()));
        FAIL();
    } catch (const DistributionError& error) {
        EXPECT_EQ(error.source(), "HuffmanDecode()");
        EXPECT_EQ(error.description(), "The data either was not compressed with HE3 or is corrupt (identification string not found)");
    }
    EXPECT_EQ(bad, Hex("4845370d00")) << "a failed decode leaves the buffer as it was";
}

TEST(clsHuffman, RefusesHostileHeadersAndTablesBeforeAllocating)
{
    // Each case starts with a valid "HE3\r", so the refusal must come from the header, table or
    // data, and as Corrupt rather than Checksum. In the last two, the data byte 0d decodes to a, b
    // and four times c: six values, short of the 8 announced, while 9 values could not fit 8 bits
    // at even one bit each.
    const QByteArray cases[] = {
        Hex("4845330d00"),                                   // header cut short
        Hex("4845330d00030000000000"),                       // no entries
        Hex("4845330d00030000000100610100"),                 // one entry
        Hex("4845330d00030000000101"),                       // 257 entries
        Hex("4845330d00ffffffff0200610162010201"),           // negative length
        Hex("4845330d00ffffff7f020061016201020102"),         // 2 GB announced, 1 byte of data
        Hex("4845330d0003000000020061006201020100"),         // a code of no bits
        Hex("4845330d0003000000020062016101020100"),         // descending values
        Hex("4845330d0003000000020061016101020100"),         // a value twice
        Hex("4845330d0003000000020061016201000000"),         // both codes "0"
        Hex("4845330d0003000000020061016202000000"),         // "0" is a prefix of "00"
        Hex("4845330d0003000000020061026202000000"),         // "00" and "01" leave "1" unused
        Hex("4845330d00030000000300610262026301"),           // code bits missing
        Hex("4845330d60080000000300610262026301" "0d" "0d"), // data runs out before the length
        Hex("4845330d60090000000300610262026301" "0d" "0d"), // more values than bits
    };
    for (const QByteArray& container : cases) {
        SCOPED_TRACE(container.toHex().constData());
        EXPECT_EQ(DecodeErrorKind(container), ErrorKind::Corrupt);
    }
}

TEST(clsHuffman, TruncationAtAnyOffsetIsAnError)
{
    const QByteArray input = SkewedData(3000, 7);
    const QByteArray container = Encode(input);
    // Runs from an empty buffer to one byte short of the whole. The kind differs with the cut, for
    // example Identification below four bytes, so only the exception type is checked.
    for (qsizetype size = 0; size < container.size(); ++size) {
        clsHuffman coder;
        QByteArray cut = container.left(size);
        EXPECT_THROW(coder.DecodeByte(cut, static_cast<qint32>(cut.size())), DistributionError) << size;
    }
}

TEST(clsHuffman, FlippedBitsGiveAnErrorOrDataOfTheAnnouncedLength)
{
    const QByteArray input = SkewedData(2000, 11);
    const QByteArray container = Encode(input);
    QRandomGenerator random(5);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = container;
        const int flips = 1 + static_cast<int>(random.bounded(3));
        for (int f = 0; f < flips; ++f) {
            // Picks one bit of the whole container: bit 19 is bit 3 of byte 2. The same bit may be
            // drawn twice, which undoes the flip.
            const qsizetype bit = random.bounded(static_cast<qint64>(damaged.size()) * 8);
            damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
        }
        // Read before the decode, which replaces the buffer. Flipping the two lowest bits of '3'
        // (33) gives '0' (30), and the container then counts as stored, where bytes 5 to 8 are
        // data and no length.
        const bool stored = damaged[2] == '0';
        const qint32 announced = qFromLittleEndian<qint32>(damaged.constData() + 5);
        clsHuffman coder;
        try {
            ASSERT_TRUE(coder.DecodeByte(damaged, static_cast<qint32>(damaged.size())));
            if (!stored) {
                EXPECT_EQ(damaged.size(), announced) << "a decode that succeeds delivers exactly the announced length";
            }
        } catch (const DistributionError&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 2000);
}

TEST(clsHuffman, ReportsProgressOnTheSchedule)
{
    const qint32 size = 100000;
    const QByteArray input = SkewedData(size, 13);
    std::vector<int> expected;
    int last = 0;
    // Mirrors the coder's rule: round to a whole percent and report only a change. Halves round to
    // the even number, so 7.5 gives 8 and 8.5 gives 8 again, which adds no second report.
    auto add = [&](double exact) {
        const int percent = static_cast<int>(std::nearbyint(exact));
        if (percent != last)
            expected.push_back(last = percent);
    };
    // Three stages share the scale: 0 to 7 in steps of 1,000 bytes, 7 to 12 and 12 to 100 in steps
    // of 10,000. The last step gives 0.9 * 88 + 12 = 91.2, so the closing 100 is a report of its
    // own.
    for (qint64 i = 0; i < size; i += 1000)
        add(double(i) / size * 7);
    for (qint64 i = 0; i < size; i += 10000)
        add(double(i) / size * 5 + 7);
    for (qint64 i = 0; i < size; i += 10000)
        add(double(i) / size * 88 + 12);
    add(100);

    clsHuffman coder;
    std::vector<int> reported;
    // The listener stays set for the decode and the stored encode below, so reported is cleared
    // between the calls.
    coder.setProgressListener([&](int percent) { reported.push_back(percent); });
    QByteArray buffer = input;
    ASSERT_TRUE(coder.EncodeByte(buffer, size));
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(expected.front(), 1); // i = 8,000 gives 0.56

    // Decoding: one report for every 10,000th container byte the decoder reaches, then the
    // check-byte stage from 89, then 100.
    std::vector<int> expectedDecode;
    last = 0;
    // Taken now, because the decode replaces the container in buffer with the data.
    const qint64 containerSize = buffer.size();
    for (qint64 position = 10000; position <= containerSize; position += 10000) {
        const int percent = static_cast<int>(std::nearbyint(double(position) / containerSize * 89));
        if (percent != last)
            expectedDecode.push_back(last = percent);
    }
    // These steps run over the decoded bytes, not the container: i = 90,000 gives 0.9 * 11 + 89 =
    // 98.9, reported as 99.
    for (qint64 i = 0; i < size; i += 10000) {
        const int percent = static_cast<int>(std::nearbyint(double(i) / size * 11 + 89));
        if (percent != last)
            expectedDecode.push_back(last = percent);
    }
    if (last != 100)
        expectedDecode.push_back(100);
    reported.clear();
    ASSERT_TRUE(coder.DecodeByte(buffer, static_cast<qint32>(containerSize)));
    EXPECT_EQ(reported, expectedDecode);
    EXPECT_EQ(buffer, input);

    // The stored form raises no closing 100.
    reported.clear();
    QByteArray single(500, 'x');
    ASSERT_TRUE(coder.EncodeByte(single, 500));
    EXPECT_TRUE(reported.empty());
}

TEST(clsHuffman, AbortLeavesTheBufferAndStaysUntilReset)
{
    const QByteArray input = SkewedData(50000, 17);
    clsHuffman coder;
    int reports = 0;
    // Aborts from inside the first report; the call then returns false instead of throwing.
    coder.setProgressListener([&](int) {
        ++reports;
        coder.AbortNow();
    });
    QByteArray buffer = input;
    EXPECT_FALSE(coder.EncodeByte(buffer, static_cast<qint32>(buffer.size())));
    EXPECT_EQ(buffer, input);
    EXPECT_EQ(reports, 1);

    // This listener no longer aborts, so the second refusal comes from the state left by the first
    // AbortNow(). Without ResetAbort() the coder would stay unusable.
    coder.setProgressListener([&](int) { ++reports; });
    EXPECT_FALSE(coder.EncodeByte(buffer, static_cast<qint32>(buffer.size())));
    EXPECT_EQ(reports, 2) << "a second call stops at its first report";
    EXPECT_EQ(buffer, input);

    coder.ResetAbort();
    EXPECT_TRUE(coder.EncodeByte(buffer, static_cast<qint32>(buffer.size())));
    QByteArray container = buffer;
    // Aborts late in the decode, when output has already been produced, to show that the buffer is
    // replaced only on success.
    coder.setProgressListener([&](int percent) {
        if (percent >= 89)
            coder.AbortNow();
    });
    EXPECT_FALSE(coder.DecodeByte(buffer, static_cast<qint32>(buffer.size())));
    EXPECT_EQ(buffer, container);
}

TEST(clsHuffman, FileOperationsCodeWholeFiles)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("archive.bin");
    const QString packed = dir.filePath("archive.he3");
    const QString restored = dir.filePath("restored.bin");
    const QByteArray input = SkewedData(40000, 19);
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(input);
    // Closing writes out the buffered data, so that EncodeFile() finds the complete file.
    file.close();

    clsHuffman coder;
    ASSERT_TRUE(coder.EncodeFile(source, packed));
    ASSERT_TRUE(coder.DecodeFile(packed, restored));
    QFile result(restored);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), input);

    try {
        coder.EncodeFile(dir.filePath("missing.bin"), packed);
        FAIL();
    } catch (const DistributionError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::SourceMissing);
        EXPECT_EQ(error.source(), "clsHuffman.EncodeFile()");
        EXPECT_EQ(error.description(), "Source file does not exist");
    }
    // A damaged source leaves the destination untouched.
    EXPECT_THROW(coder.DecodeFile(source, restored), DistributionError);
    // The file is still open and stands at its end after the first readAll(), so it must go back
    // to the start to be read again.
    result.seek(0);
    EXPECT_EQ(result.readAll(), input);
}

#include "distribution/clsHuffman.h"

#include "distribution/HuffmanCode.h"
#include "distribution/HuffmanStreams.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"

#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace distribution {

// Raises Progress when a newly computed percentage differs from the last one reported, and
// tells the caller whether the abort flag was found set right after the report.
class ProgressReporter {
public:
    explicit ProgressReporter(clsHuffman& coder) : coder_(coder) {}

    // Percentage = position / total x scale + offset, rounded half to even. True when aborted.
    bool report(qint64 position, qint64 total, double scale, double offset)
    {
        const double exact = static_cast<double>(position) / static_cast<double>(total) * scale + offset;
        const int percent = static_cast<int>(std::nearbyint(exact));
        if (percent == last_)
            return false;
        last_ = percent;
        if (coder_.progress_)
            coder_.progress_(percent);
        return coder_.abort_;
    }

    // The closing 100 of an "HE3" operation; the abort flag is not looked at.
    void finish()
    {
        if (last_ == 100)
            return;
        last_ = 100;
        if (coder_.progress_)
            coder_.progress_(100);
    }

private:
    clsHuffman& coder_;
    int last_ = 0;
};

namespace {

using namespace huffman;

constexpr qint64 CountingStep = 1000;
constexpr qint64 CodingStep = 10000;
constexpr int HeaderSize = 11;

} // namespace

bool clsHuffman::EncodeByte(QByteArray& ByteArray, qint32 ByteLen)
{
    if (ByteLen < 0 || ByteLen > ByteArray.size())
        throw DistributionError(ErrorKind::Corrupt, QStringLiteral("clsHuffman.Encode()"),
                                QStringLiteral("The length to encode lies outside the data"));
    ProgressReporter progress(*this);
    if (ByteLen == 0) {
        ByteArray = QByteArray(StoredIdentification, 4);
        return true;
    }
    const uchar* data = reinterpret_cast<const uchar*>(ByteArray.constData());

    std::array<qint64, 256> counts{};
    for (qint64 start = 0; start < ByteLen; start += CountingStep) {
        if (progress.report(start, ByteLen, 7, 0))
            return false;
        const qint64 end = std::min<qint64>(start + CountingStep, ByteLen);
        for (qint64 i = start; i < end; ++i)
            ++counts[data[i]];
    }

    const HuffmanCode code = BuildHuffmanCode(counts);
    qint64 dataBits = 0;
    qint64 codeBits = 0;
    int entries = 0;
    for (int value = 0; value < 256; ++value) {
        dataBits += counts[value] * code.length[value];
        codeBits += code.length[value];
        entries += code.length[value] != 0 ? 1 : 0;
    }
    if (dataBits > std::numeric_limits<qint32>::max())
        throw DistributionError(ErrorKind::Overflow, QStringLiteral("clsHuffman.Encode()"),
                                QStringLiteral("Overflow: the coded data would exceed 2,147,483,647 bits"));
    const qint64 dataBytes = (dataBits + 7) / 8;
    if (dataBytes == 0) {
        QByteArray stored;
        stored.reserve(ByteLen + 4);
        stored.append(StoredIdentification, 4);
        stored.append(ByteArray.constData(), ByteLen);
        ByteArray = std::move(stored);
        return true;
    }

    uchar check = 0;
    for (qint64 start = 0; start < ByteLen; start += CodingStep) {
        if (progress.report(start, ByteLen, 5, 7))
            return false;
        const qint64 end = std::min<qint64>(start + CodingStep, ByteLen);
        check ^= XorBytes(data + start, end - start);
    }

    const qint64 tableBytes = (codeBits + 7) / 8;
    const qint64 size = HeaderSize + 2 * entries + tableBytes + dataBytes;
    QByteArray container(size + 8, '\0');
    uchar* out = reinterpret_cast<uchar*>(container.data());
    std::memcpy(out, HuffmanIdentification, 4);
    out[4] = check;
    qToLittleEndian<qint32>(ByteLen, out + 5);
    qToLittleEndian<qint16>(static_cast<qint16>(entries), out + 9);
    uchar* table = out + HeaderSize;
    for (int value = 0; value < 256; ++value) {
        if (code.length[value] == 0)
            continue;
        *table++ = static_cast<uchar>(value);
        *table++ = static_cast<uchar>(code.length[value]);
    }

    std::array<quint64, 256> packed{};
    for (int value = 0; value < 256; ++value) {
        for (int j = 0; j < code.length[value] && j < 64; ++j)
            packed[value] |= quint64(code.bits[value][j]) << j;
    }
    BitWriter codeWriter(table);
    for (int value = 0; value < 256; ++value) {
        if (code.length[value] <= 56)
            codeWriter.put(packed[value], code.length[value]);
        else
            codeWriter.putLong(code.bits[value]);
    }
    codeWriter.alignToByte();

    BitWriter dataWriter(table + codeWriter.position());
    for (qint64 start = 0; start < ByteLen; start += CodingStep) {
        if (progress.report(start, ByteLen, 88, 12))
            return false;
        const qint64 end = std::min<qint64>(start + CodingStep, ByteLen);
        for (qint64 i = start; i < end; ++i) {
            const uchar value = data[i];
            if (code.length[value] <= 56)
                dataWriter.put(packed[value], code.length[value]);
            else
                dataWriter.putLong(code.bits[value]);
        }
    }
    dataWriter.alignToByte();
    container.truncate(size);
    progress.finish();
    ByteArray = std::move(container);
    return true;
}

bool clsHuffman::DecodeByte(QByteArray& ByteArray, qint32 ByteLen)
{
    if (ByteLen < 0 || ByteLen > ByteArray.size())
        ThrowCorrupt(QStringLiteral("the container length lies outside the data"));
    const uchar* data = reinterpret_cast<const uchar*>(ByteArray.constData());
    if (ByteLen < 4 || data[0] != 'H' || data[1] != 'E' || data[3] != '\r' || (data[2] != '0' && data[2] != '3'))
        throw DistributionError(ErrorKind::Identification, QStringLiteral("HuffmanDecode()"),
                                QStringLiteral("The data either was not compressed with HE3 or is corrupt (identification string not found)"));
    if (data[2] == '0') {
        ByteArray = ByteArray.mid(4, ByteLen - 4);
        return true;
    }

    if (ByteLen < HeaderSize)
        ThrowCorrupt(QStringLiteral("the header is incomplete"));
    const uchar check = data[4];
    const qint32 length = qFromLittleEndian<qint32>(data + 5);
    const qint16 entries = qFromLittleEndian<qint16>(data + 9);
    if (entries < 2 || entries > 256)
        ThrowCorrupt(QStringLiteral("the code table must have 2 to 256 entries, not %1").arg(entries));
    if (length < entries)
        ThrowCorrupt(QStringLiteral("the data length %1 is too small for its code table").arg(length));
    const qint64 tableEnd = HeaderSize + 2 * qint64(entries);
    if (ByteLen < tableEnd)
        ThrowCorrupt(QStringLiteral("the code table is incomplete"));

    int values[256];
    int lengths[256];
    qint64 codeBits = 0;
    for (int e = 0; e < entries; ++e) {
        values[e] = data[HeaderSize + 2 * e];
        lengths[e] = data[HeaderSize + 2 * e + 1];
        if (lengths[e] == 0)
            ThrowCorrupt(QStringLiteral("a code of the code table has no bits"));
        if (e > 0 && values[e] <= values[e - 1])
            ThrowCorrupt(QStringLiteral("the code table is not in ascending order"));
        codeBits += lengths[e];
    }
    const qint64 dataStart = tableEnd + (codeBits + 7) / 8;
    if (ByteLen < dataStart)
        ThrowCorrupt(QStringLiteral("the code bits are incomplete"));

    DecodeTree tree;
    {
        std::uint8_t bits[256];
        qint64 bit = tableEnd * 8;
        for (int e = 0; e < entries; ++e) {
            for (int j = 0; j < lengths[e]; ++j, ++bit)
                bits[j] = (data[bit >> 3] >> (bit & 7)) & 1;
            tree.addCode(values[e], bits, lengths[e]);
        }
    }
    tree.checkComplete();
    tree.buildLookup();

    const qint64 availableBits = (ByteLen - dataStart) * 8;
    if (qint64(length) * tree.shortestCode > availableBits)
        ThrowCorrupt(QStringLiteral("the coded data is shorter than its announced length"));

    ProgressReporter progress(*this);
    QByteArray result(length, Qt::Uninitialized);
    uchar* out = reinterpret_cast<uchar*>(result.data());
    BitReader reader(data + dataStart, data + ByteLen);
    qint64 produced = 0;
    // Progress falls due when the decoder starts on a container byte whose one-based position
    // is a multiple of 10,000.
    qint64 eventByte = ((dataStart + 1 + CodingStep - 1) / CodingStep) * CodingStep - 1; // zero-based
    qint64 eventBit = (eventByte - dataStart) * 8;
    while (produced < length) {
        while (produced < length && reader.consumedBits() < eventBit) {
            if (length - produced >= 4) {
                const int decoded = DecodeShortRun(tree, reader, out + produced);
                produced += decoded;
                if (decoded == 4)
                    continue;
            }
            if (produced < length)
                out[produced++] = static_cast<uchar>(DecodeSymbol(tree, reader));
        }
        if (reader.consumedBits() > eventBit || (produced < length && reader.consumedBits() == eventBit)) {
            if (progress.report(eventByte + 1, ByteLen, 89, 0))
                return false;
            eventByte += CodingStep;
            eventBit += CodingStep * 8;
        }
    }

    uchar sum = 0;
    for (qint64 start = 0; start < produced; start += CodingStep) {
        if (progress.report(start, produced, 11, 89))
            return false;
        const qint64 end = std::min(start + CodingStep, produced);
        sum ^= XorBytes(out + start, end - start);
    }
    if (sum != check)
        throw DistributionError(ErrorKind::Checksum, DecodeSource,
                                QStringLiteral("The data might be corrupted (checksum did not match expected value)"));
    progress.finish();
    ByteArray = std::move(result);
    return true;
}

namespace {

QByteArray ReadSource(const QString& sourceFile, const QString& source)
{
    if (!QFileInfo(sourceFile).isFile())
        throw DistributionError(ErrorKind::SourceMissing, source, QStringLiteral("Source file does not exist"), sourceFile);
    try {
        QByteArray bytes = platform::ReadWholeFileBytes(sourceFile);
        if (bytes.size() > std::numeric_limits<qint32>::max())
            throw DistributionError(ErrorKind::Overflow, source, QStringLiteral("Overflow: the file is larger than 2 GB"), sourceFile);
        return bytes;
    } catch (const platform::FileError& error) {
        throw DistributionError(ErrorKind::File, source, error.message(), sourceFile);
    }
}

void WriteDestination(const QString& destFile, const QByteArray& bytes, const QString& source)
{
    try {
        platform::WriteFileAtomically(destFile, bytes);
    } catch (const platform::FileError& error) {
        throw DistributionError(ErrorKind::File, source, error.message(), destFile);
    }
}

} // namespace

bool clsHuffman::EncodeFile(const QString& SourceFile, const QString& DestFile)
{
    const QString source = QStringLiteral("clsHuffman.EncodeFile()");
    QByteArray bytes = ReadSource(SourceFile, source);
    bool completed = false;
    try {
        completed = EncodeByte(bytes, static_cast<qint32>(bytes.size()));
    } catch (const DistributionError& error) {
        throw error.withFile(SourceFile);
    }
    WriteDestination(DestFile, bytes, source);
    return completed;
}

bool clsHuffman::DecodeFile(const QString& SourceFile, const QString& DestFile)
{
    const QString source = QStringLiteral("clsHuffman.DecodeFile()");
    QByteArray bytes = ReadSource(SourceFile, source);
    bool completed = false;
    try {
        completed = DecodeByte(bytes, static_cast<qint32>(bytes.size()));
    } catch (const DistributionError& error) {
        throw error.withFile(SourceFile);
    }
    WriteDestination(DestFile, bytes, source);
    return completed;
}

} // namespace distribution

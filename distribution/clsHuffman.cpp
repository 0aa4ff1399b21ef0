#include "distribution/clsHuffman.h"

#include "distribution/HuffmanCode.h"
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

constexpr qint64 CountingStep = 1000;
constexpr qint64 CodingStep = 10000;
constexpr int HeaderSize = 11;
constexpr int LookupBits = 11;

const QString DecodeSource = QStringLiteral("clsHuffman.Decode()");

[[noreturn]] void ThrowCorrupt(const QString& what)
{
    throw DistributionError(ErrorKind::Corrupt, DecodeSource,
                            QStringLiteral("The data is corrupt or truncated (%1)").arg(what));
}

// Packs bit strings from bit 0 of each byte upwards. The output needs 8 bytes of slack behind
// the last byte written, because whole 64-bit words are stored.
class BitWriter {
public:
    explicit BitWriter(uchar* out) : out_(out) {}

    // Up to 56 bits, the first bit in bit 0 of the value.
    void put(quint64 bits, int length)
    {
        accumulator_ |= bits << filled_;
        filled_ += length;
        const int whole = filled_ >> 3;
        qToLittleEndian(accumulator_, out_ + position_);
        position_ += whole;
        accumulator_ = whole == 8 ? 0 : accumulator_ >> (whole * 8);
        filled_ -= whole * 8;
    }

    void putLong(const std::vector<std::uint8_t>& bits)
    {
        for (std::size_t start = 0; start < bits.size(); start += 56) {
            const std::size_t count = std::min<std::size_t>(56, bits.size() - start);
            quint64 chunk = 0;
            for (std::size_t j = 0; j < count; ++j)
                chunk |= quint64(bits[start + j]) << j;
            put(chunk, static_cast<int>(count));
        }
    }

    // Writes the last partial byte (its unused high bits are 0) and starts on a fresh byte.
    void alignToByte()
    {
        if (filled_ > 0) {
            out_[position_++] = static_cast<uchar>(accumulator_ & 0xFF);
            accumulator_ = 0;
            filled_ = 0;
        }
    }

    qint64 position() const { return position_; }

private:
    uchar* out_;
    qint64 position_ = 0;
    quint64 accumulator_ = 0;
    int filled_ = 0;
};

// The decoding tree rebuilt from a container's code table, with a lookup table for the first
// LookupBits bits of each code.
struct DecodeTree {
    struct Node {
        int child[2] = {-1, -1};
        int symbol = -1;
    };
    struct Entry {
        qint32 target = 0;   // the symbol of a leaf, else the node reached
        qint16 length = 0;   // bits consumed
        bool leaf = false;
    };

    std::vector<Node> nodes{Node()};
    std::vector<Entry> lookup;
    int lookupBits = 0;
    int shortestCode = 256;
    int longestCode = 0;

    void addCode(int symbol, const std::uint8_t* bits, int length)
    {
        int node = 0;
        for (int j = 0; j < length; ++j) {
            if (nodes[node].symbol != -1)
                ThrowCorrupt(QStringLiteral("a code continues past another value's code"));
            int next = nodes[node].child[bits[j]];
            if (next == -1) {
                next = static_cast<int>(nodes.size());
                nodes[node].child[bits[j]] = next; // before emplace_back, which may move the nodes
                nodes.emplace_back();
            }
            node = next;
        }
        if (nodes[node].symbol != -1 || nodes[node].child[0] != -1 || nodes[node].child[1] != -1)
            ThrowCorrupt(QStringLiteral("two codes of the code table overlap"));
        nodes[node].symbol = symbol;
        shortestCode = std::min(shortestCode, length);
        longestCode = std::max(longestCode, length);
    }

    // Every inner node needs both children, so that every bit string leads to a value.
    void checkComplete() const
    {
        for (const Node& node : nodes) {
            if (node.symbol == -1 && (node.child[0] == -1 || node.child[1] == -1))
                ThrowCorrupt(QStringLiteral("the code table is incomplete"));
        }
    }

    void buildLookup()
    {
        lookupBits = std::min(longestCode, LookupBits);
        lookup.resize(std::size_t(1) << lookupBits);
        for (std::size_t index = 0; index < lookup.size(); ++index) {
            int node = 0;
            int steps = 0;
            while (steps < lookupBits && nodes[node].symbol == -1) {
                node = nodes[node].child[(index >> steps) & 1];
                ++steps;
            }
            Entry& entry = lookup[index];
            entry.leaf = nodes[node].symbol != -1;
            entry.target = entry.leaf ? nodes[node].symbol : node;
            entry.length = static_cast<qint16>(steps);
        }
    }
};

// Reads a bit stream from bit 0 of each byte upwards.
class BitReader {
public:
    BitReader(const uchar* begin, const uchar* end) : begin_(begin), next_(begin), end_(end) {}

    void refill()
    {
        if (end_ - next_ >= 8) {
            const quint64 word = qFromLittleEndian<quint64>(next_);
            accumulator_ |= word << available_;
            const int whole = (63 - available_) >> 3;
            next_ += whole;
            available_ += whole * 8;
            return;
        }
        while (available_ <= 56 && next_ < end_) {
            accumulator_ |= quint64(*next_++) << available_;
            available_ += 8;
        }
    }

    quint64 peek() const { return accumulator_; }
    int available() const { return available_; }
    void consume(int bits)
    {
        accumulator_ >>= bits;
        available_ -= bits;
    }
    qint64 consumedBits() const { return (next_ - begin_) * 8 - available_; }

private:
    const uchar* begin_;
    const uchar* next_;
    const uchar* end_;
    quint64 accumulator_ = 0;
    int available_ = 0;
};

inline int DecodeSymbol(const DecodeTree& tree, BitReader& reader)
{
    if (reader.available() < 32)
        reader.refill();
    const quint64 mask = (quint64(1) << tree.lookupBits) - 1;
    const DecodeTree::Entry& entry = tree.lookup[reader.peek() & mask];
    if (entry.length > reader.available())
        ThrowCorrupt(QStringLiteral("the coded data ends early"));
    reader.consume(entry.length);
    if (entry.leaf)
        return entry.target;
    int node = entry.target;
    while (tree.nodes[node].symbol == -1) {
        if (reader.available() == 0) {
            reader.refill();
            if (reader.available() == 0)
                ThrowCorrupt(QStringLiteral("the coded data ends early"));
        }
        node = tree.nodes[node].child[reader.peek() & 1];
        reader.consume(1);
    }
    return tree.nodes[node].symbol;
}

// The exclusive-or of a run of bytes, eight at a time.
uchar XorBytes(const uchar* data, qint64 count)
{
    quint64 wide = 0;
    qint64 i = 0;
    for (; i + 8 <= count; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        wide ^= word;
    }
    uchar result = 0;
    for (int shift = 0; shift < 64; shift += 8)
        result ^= static_cast<uchar>(wide >> shift);
    for (; i < count; ++i)
        result ^= data[i];
    return result;
}

// Decodes up to four symbols from one refill while their codes are short enough for the lookup
// table alone; answers how many it wrote.
inline int DecodeShortRun(const DecodeTree& tree, BitReader& reader, uchar* out)
{
    reader.refill();
    if (reader.available() < 4 * LookupBits)
        return 0;
    const quint64 mask = (quint64(1) << tree.lookupBits) - 1;
    for (int n = 0; n < 4; ++n) {
        const DecodeTree::Entry& entry = tree.lookup[reader.peek() & mask];
        if (!entry.leaf)
            return n;
        out[n] = static_cast<uchar>(entry.target);
        reader.consume(entry.length);
    }
    return 4;
}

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

#pragma once
// The bit streams of the container and the decoding tree rebuilt from its code table: the
// pieces of clsHuffman that pack and unpack bits. Bits fill each byte from bit 0 upwards.
#include "distribution/DistributionError.h"

#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace distribution::huffman {

// Codes of up to this many bits are decoded by one table look-up.
constexpr int LookupBits = 11;

inline const QString DecodeSource = QStringLiteral("clsHuffman.Decode()");

[[noreturn]] inline void ThrowCorrupt(const QString& what)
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
inline uchar XorBytes(const uchar* data, qint64 count)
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

} // namespace distribution::huffman

// cJpeg: the Huffman tables fitted to the picture, the entropy coding and the file itself.
#include "imaging/cJpeg.h"

#include "imaging/StatusDisplay.h"
#include "imaging/FileReplacement.h"
#include "imaging/ImagingError.h"
#include "platform/TextCodec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <functional>
#include <limits>

namespace imaging {
namespace {

// Number of magnitude bits of a value: 0 for 0.
inline int Category(int value)
{
    // The count-leading-zeros builtin is undefined for 0, hence the separate case. Both 5 and -5
    // have magnitude 101 in binary and give 3.
    unsigned magnitude = unsigned(value < 0 ? -value : value);
    return magnitude == 0 ? 0 : 32 - __builtin_clz(magnitude);
}

// Bit k set for every non-zero coefficient k of 1..63 of a block.
inline std::uint64_t NonZeroAc(const std::int16_t* block)
{
#if !defined(__SSE2__)
    std::uint64_t mask = 0;
    for (int k = 1; k < 64; ++k)
        mask |= std::uint64_t(block[k] != 0) << k;
    return mask;
#else
    // Sixteen coefficients at a time: compare with zero, pack to bytes, take the sign bits.
    const __m128i zero = _mm_setzero_si128();
    std::uint64_t zeros = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i + 8));
        // Equal lanes are all ones, that is -1, and saturated packing keeps them -1 as bytes. The
        // low eight lanes go to the low bytes, so bit order matches coefficient order.
        __m128i packed = _mm_packs_epi16(_mm_cmpeq_epi16(low, zero), _mm_cmpeq_epi16(high, zero));
        zeros |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(packed))) << (16 * i);
    }
    // Inverting turns the zero bits into non-zero bits. Bit 0 is cleared because the first
    // coefficient is coded separately, as a difference.
    return ~zeros & ~std::uint64_t(1);
#endif
}

// The fixed comment that every file carries: 18 spaces, CR LF, 42 spaces, CR LF, 57 spaces.
QByteArray FixedComment()
{
    return QByteArray(18, ' ') + "\r\n" + QByteArray(42, ' ') + "\r\n" + QByteArray(57, ' ');
}

// Walks the blocks of an interleaved scan in MCU order; a null block is a dummy block.
template <typename Visit>
void ForEachMcuBlock(const std::vector<cJpeg::JpegComponent>& components, const std::vector<int>& group,
                     int sampledWidth, int sampledHeight, int hMax, int vMax, Visit visit, std::function<void(int, int)> rowDone = {})
{
    // One MCU covers 8 x hMax by 8 x vMax pixels, and partial ones at the edges count as whole.
    const int mcusPerRow = (sampledWidth + 8 * hMax - 1) / (8 * hMax);
    const int mcuRows = (sampledHeight + 8 * vMax - 1) / (8 * vMax);
    for (int my = 0; my < mcuRows; ++my) {
        for (int mx = 0; mx < mcusPerRow; ++mx) {
            for (int index : group) {
                const cJpeg::JpegComponent& component = components[std::size_t(index)];
                const int blocksPerRow = component.paddedWidth / 8;
                const int storedRows = component.paddedHeight / 8;
                for (int k = 0; k < component.V; ++k) {
                    for (int l = 0; l < component.H; ++l) {
                        int blockRow = my * component.V + k;
                        int blockColumn = mx * component.H + l;
                        const std::int16_t* block = nullptr;
                        // The MCU grid can reach past the stored blocks. At width 100 with H and
                        // hMax 2 there are 7 MCUs, or 14 block columns, but only 104 / 8 = 13 are
                        // stored, so column 13 is visited as null.
                        if (blockRow < storedRows && blockColumn < blocksPerRow)
                            block = component.coefficients.data() + 64 * (std::size_t(blockRow) * std::size_t(blocksPerRow) + std::size_t(blockColumn));
                        visit(index, block);
                    }
                }
            }
        }
        if (rowDone)
            rowDone(my + 1, mcuRows);
    }
}

} // namespace

// Assembles the file in a buffer that grows as needed.
class cJpeg::Writer {
public:
    // The expected size only saves reallocations; a low estimate does no harm.
    explicit Writer(std::size_t expected) { bytes_.reserve(expected); }

    void Byte(int value) { bytes_.push_back(std::uint8_t(value)); }
    void Word(int value) { Byte(value >> 8); Byte(value & 0xFF); }
    void Marker(int code) { Byte(0xFF); Byte(code); }
    void Bytes(const QByteArray& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

    void ResetBitWriter() { accumulator_ = 0; pending_ = 0; }
    // Writes the low `length` bits of value, most significant first, stuffing a 0 after every 0xFF.
    void PutBits(unsigned value, int length)
    {
        if (length == 0)
            return;
        // The mask cuts a negative value, passed as unsigned, down to the bits wanted. Fewer than
        // 8 bits are pending between calls and callers pass at most 16, so the accumulator never
        // holds more than 23.
        accumulator_ = (accumulator_ << length) | (value & ((1u << length) - 1));
        pending_ += length;
        while (pending_ >= 8) {
            pending_ -= 8;
            std::uint8_t byte = std::uint8_t(accumulator_ >> pending_);
            bytes_.push_back(byte);
            // Within scan data a 0xFF would read as the start of a marker; the 0 after it tells a
            // decoder that it is data.
            if (byte == 0xFF)
                bytes_.push_back(0);
        }
        accumulator_ &= (std::uint64_t(1) << pending_) - 1;
    }
    // Completes the last byte with 1-bits.
    void FlushBits()
    {
        // Three pending bits 101 are followed by five 1-bits and give 0xBF. Going through PutBits
        // means that a final 0xFF is stuffed too.
        if (pending_ > 0)
            PutBits((1u << (8 - pending_)) - 1, 8 - pending_);
    }

    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(bytes_.data()), qsizetype(bytes_.size())); }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t accumulator_ = 0;
    int pending_ = 0;
};

// Splits the components, in order, into scans of at most three components and, when interleaved,
// at most 10 blocks per MCU, the limit of the JPEG standard. Factors 2x2, 1x1, 1x1 make 6 blocks
// and one scan; 4x4, 1x1, 1x1 put the first component in a scan of its own and the other two in a
// second.
std::vector<cJpeg::ScanGroup> cJpeg::GroupComponents() const
{
    std::vector<ScanGroup> groups;
    const int count = int(components_.size());
    int a = 0;
    while (a < count) {
        ScanGroup group;
        int blocks = 0;
        for (int i = a; i < count; ++i) {
            blocks += components_[std::size_t(i)].H * components_[std::size_t(i)].V;
            if (blocks > 10) {
                // A component with more than 10 blocks is still taken when it comes first. A scan
                // of one component is not interleaved, so the limit does not apply, and without
                // this the outer loop would never advance.
                if (group.components.empty())
                    group.components.push_back(i);
                break;
            }
            group.components.push_back(i);
            if (group.components.size() == 3)
                break;
        }
        a += int(group.components.size());
        groups.push_back(std::move(group));
    }
    return groups;
}

// Repeatedly merges the two rarest entries and lengthens the codes of the symbols beneath them,
// then limits the lengths to 16 and lists the symbols by length. With counts of 5 for symbol 0 and
// 2 for symbol 1, the reserved entry first merges with 1 and the result with 0, giving lengths 1
// for 0 and 2 for 1 and for the reserved entry. Dropping the latter leaves BITS 1, 1 and HUFFVAL
// 0, 1.
void cJpeg::BuildOptimalHuffmanTable(std::array<long, 257>& counts, HuffmanTable& table)
{
    std::array<int, 257> codeSize{};
    std::array<int, 257> others;
    others.fill(-1);
    counts[256] = 1;   // reserved, so that no real symbol gets the code of all 1-bits

    for (;;) {
        int c1 = -1, c2 = -1;
        long smallest = std::numeric_limits<long>::max();
        // Accepting equality lets the highest index win a tie, so the reserved symbol 256 is
        // picked before real symbols that also occur once, and it ends up with one of the longest
        // codes.
        for (int i = 0; i <= 256; ++i)
            if (counts[std::size_t(i)] && counts[std::size_t(i)] <= smallest) {
                smallest = counts[std::size_t(i)];
                c1 = i;
            }
        smallest = std::numeric_limits<long>::max();
        for (int i = 0; i <= 256; ++i)
            if (counts[std::size_t(i)] && counts[std::size_t(i)] <= smallest && i != c1) {
                smallest = counts[std::size_t(i)];
                c2 = i;
            }
        // A single remaining entry is the root of the finished tree. Clearing it leaves the array
        // all zero, which OptimizeHuffmanTables relies on when it reuses the array for the next
        // table.
        if (c2 < 0) {
            if (c1 >= 0)
                counts[std::size_t(c1)] = 0;
            break;
        }
        counts[std::size_t(c1)] += counts[std::size_t(c2)];
        counts[std::size_t(c2)] = 0;
        ++codeSize[std::size_t(c1)];
        // others links the symbols of one subtree into a chain. Each member gets one bit longer,
        // and c1 ends at the tail, where the second chain is attached.
        while (others[std::size_t(c1)] >= 0) {
            c1 = others[std::size_t(c1)];
            ++codeSize[std::size_t(c1)];
        }
        others[std::size_t(c1)] = c2;
        ++codeSize[std::size_t(c2)];
        while (others[std::size_t(c2)] >= 0) {
            c2 = others[std::size_t(c2)];
            ++codeSize[std::size_t(c2)];
        }
    }

    // 257 symbols give code sizes up to 256 at the very worst.
    std::array<int, 258> bits{};
    int largest = 0;
    for (int i = 0; i <= 256; ++i)
        if (codeSize[std::size_t(i)]) {
            ++bits[std::size_t(codeSize[std::size_t(i)])];
            largest = std::max(largest, codeSize[std::size_t(i)]);
        }
    for (int i = largest; i > 16; --i) {
        while (bits[std::size_t(i)] > 0) {
            // Codes longer than 16 bits are removed in pairs. The prefix shared by the pair serves
            // one symbol at length i - 1, and a shorter code of length j is split into two of
            // length j + 1 for the other symbol and its former owner. For i = 17 and j = 15, two
            // codes leave 17, three join 16 and one leaves 15, so the number of symbols and the
            // code space used stay the same.
            int j = i - 2;
            while (bits[std::size_t(j)] == 0)
                --j;
            bits[std::size_t(i)] -= 2;
            bits[std::size_t(i - 1)] += 1;
            bits[std::size_t(j + 1)] += 2;
            bits[std::size_t(j)] -= 1;
        }
    }
    int i = std::min(largest, 16);
    while (i > 0 && bits[std::size_t(i)] == 0)
        --i;
    // Takes the reserved symbol's place away from the longest length still in use, which leaves
    // the code of all 1-bits unassigned.
    if (i > 0)
        --bits[std::size_t(i)];

    table = HuffmanTable{};
    for (int size = 1; size <= 16; ++size)
        table.BITS[std::size_t(size - 1)] = std::uint8_t(bits[std::size_t(size)]);
    // Runs to the original largest size, beyond 16 if need be, so that no shortened symbol is
    // lost. The sizes now give only the order; the final lengths come from BITS. Stopping at
    // symbol 255 leaves the reserved entry out.
    for (int size = 1; size <= largest; ++size)
        for (int symbol = 0; symbol <= 255; ++symbol)
            if (codeSize[std::size_t(symbol)] == size)
                table.HUFFVAL.push_back(std::uint8_t(symbol));
}

// Assigns codes from BITS and HUFFVAL alone, as a decoder does: they count upwards within a length
// and gain a 0 bit when the length grows. BITS 1, 1 with HUFFVAL 0, 1 gives symbol 0 the code 0
// and symbol 1 the code 10.
void cJpeg::ExpandHuffmanTable(HuffmanTable& table)
{
    table.codeLength.fill(0);
    table.code.fill(0);
    unsigned code = 0;
    std::size_t k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int n = 0; n < table.BITS[std::size_t(length - 1)] && k < table.HUFFVAL.size(); ++n, ++k) {
            table.codeLength[table.HUFFVAL[k]] = std::uint8_t(length);
            table.code[table.HUFFVAL[k]] = std::uint16_t(code++);
        }
        code <<= 1;
    }
}

namespace {

// Must count exactly the symbols that EncodeBlock writes, as a symbol missed here would have no
// code there. The two loops have to change together.
void CountAcSymbols(const std::int16_t* block, std::array<long, 257>& counts)
{
    std::uint64_t mask = NonZeroAc(block);
    int previous = 0;   // the last coefficient coded
    while (mask) {
        int k = __builtin_ctzll(mask);
        // Clears the lowest set bit, so the loop jumps from one non-zero coefficient to the next.
        mask &= mask - 1;
        int run = k - previous - 1;
        // A symbol has four bits for the run, so 0xF0 stands for sixteen zeros. With a value of 5
        // at k = 20 and nothing before it, the run of 19 gives one 0xF0 and then 3 x 16 + 3 = 51.
        while (run > 15) {
            ++counts[0xF0];
            run -= 16;
        }
        ++counts[std::size_t(run * 16 + Category(block[k]))];
        previous = k;
    }
    // The end-of-block symbol stands for trailing zeros, so a block whose coefficient 63 is
    // non-zero has none.
    if (previous < 63)
        ++counts[0];
}

} // namespace

// Gathers the symbol statistics of the sampled picture, builds a DC and an AC table for each table
// number in use, and returns the bytes of entropy-coded data, rounded up and without stuffed
// bytes. The grouping must be the one used for writing, because DC differences depend on the order
// of the blocks.
long cJpeg::OptimizeHuffmanTables(const std::vector<ScanGroup>& groups)
{
    std::vector<bool> interleaved(components_.size(), false);
    for (const ScanGroup& group : groups)
        for (int index : group.components)
            interleaved[std::size_t(index)] = group.components.size() > 1;
    // The first component has tables of its own and the others share number 1, so the passes for 2
    // and 3 find no user and are skipped.
    auto tableOf = [](int index) { return index == 0 ? 0 : 1; };

    std::array<long, 257> counts{};
    double bitTotal = 0;
    for (int id = 0; id < 4; ++id) {
        bool used = false;
        for (std::size_t c = 0; c < components_.size(); ++c)
            used = used || tableOf(int(c)) == id;
        if (!used)
            continue;

        // DC: the differences in coded order; dummy blocks code a difference of 0.
        // AC: the stored blocks, plus the end-of-block of every dummy block of an interleaved scan.
        long dummyBlocks = 0;
        for (const ScanGroup& group : groups) {
            std::vector<int> members;
            for (int index : group.components)
                if (tableOf(index) == id)
                    members.push_back(index);
            if (members.empty())
                continue;
            if (group.components.size() == 1) {
                int predictor = 0;
                const JpegComponent& component = components_[std::size_t(members[0])];
                for (std::size_t b = 0; b < component.coefficients.size(); b += 64) {
                    ++counts[std::size_t(Category(component.coefficients[b] - predictor))];
                    predictor = component.coefficients[b];
                }
            } else {
                std::vector<int> predictors(components_.size(), 0);
                // Walks the whole group even though only one table is counted, since the MCU order
                // belongs to the scan. Each component keeps its own predictor, as it does when
                // written.
                ForEachMcuBlock(components_, group.components, sampledWidth_, sampledHeight_, hMax_, vMax_,
                                [&](int index, const std::int16_t* block) {
                                    if (tableOf(index) != id)
                                        return;
                                    if (!block) {
                                        ++counts[0];
                                        ++dummyBlocks;
                                        return;
                                    }
                                    ++counts[std::size_t(Category(block[0] - predictors[std::size_t(index)]))];
                                    predictors[std::size_t(index)] = block[0];
                                });
            }
        }
        // Building the table wipes the counts, so a copy is kept for the bit total.
        std::array<long, 257> dcCounts = counts;
        BuildOptimalHuffmanTable(counts, dcTables_[std::size_t(id)]);
        ExpandHuffmanTable(dcTables_[std::size_t(id)]);
        // A DC symbol s is followed by s magnitude bits, so each occurrence costs its code length
        // plus s.
        for (int s = 0; s < 256; ++s)
            bitTotal += double(dcCounts[std::size_t(s)]) * (dcTables_[std::size_t(id)].codeLength[std::size_t(s)] + s);

        // AC symbols do not depend on neighbouring blocks, so the stored blocks can be counted in
        // any order.
        for (std::size_t c = 0; c < components_.size(); ++c) {
            if (tableOf(int(c)) != id)
                continue;
            const JpegComponent& component = components_[c];
            for (std::size_t b = 0; b < component.coefficients.size(); b += 64)
                CountAcSymbols(component.coefficients.data() + b, counts);
        }
        counts[0] += dummyBlocks;
        std::array<long, 257> acCounts = counts;
        BuildOptimalHuffmanTable(counts, acTables_[std::size_t(id)]);
        ExpandHuffmanTable(acTables_[std::size_t(id)]);
        // The low four bits of an AC symbol are its number of magnitude bits; the high four are
        // the run and cost nothing extra.
        for (int s = 0; s < 256; ++s)
            bitTotal += double(acCounts[std::size_t(s)]) * (acTables_[std::size_t(id)].codeLength[std::size_t(s)] + (s & 15));
    }
    long bytes = long(bitTotal / 8);
    return bytes + ((long long)bitTotal % 8 ? 1 : 0);
}

namespace {

void EncodeBlock(cJpeg::Writer& out, const std::int16_t* block, int& predictor,
                 const cJpeg::HuffmanTable& dc, const cJpeg::HuffmanTable& ac);

} // namespace

// Checks that the picture can be written, fits the Huffman tables, then emits the segments in
// order: the tables have to precede the scans that use them. Both passes over the coefficients use
// the same groups.
QByteArray cJpeg::EncodeFile()
{
    // The frame header stores each dimension in 16 bits.
    if (sampledWidth_ > 65535 || sampledHeight_ > 65535)
        throw ImagingError(ErrorOverflow, QStringLiteral("Overflow: a picture of %1 x %2 pixels is larger than a JPEG file can hold")
                                               .arg(sampledWidth_).arg(sampledHeight_), QString(), QStringLiteral("Writing the frame header"));
    if (!platform::IsWindows1252(comment_))
        throw ImagingError(ErrorOverflow, QStringLiteral("Overflow: the comment holds a character that the file cannot store"),
                           QString(), QStringLiteral("Writing the comment"));
    // Components that were never sampled, or were replaced by SetSamplingFrequencies since, have
    // no coefficients and are refused here.
    for (const JpegComponent& component : components_) {
        std::size_t expected = std::size_t(component.paddedWidth) * std::size_t(component.paddedHeight);
        if (sampledWidth_ < 1 || sampledHeight_ < 1 || component.coefficients.empty() || component.coefficients.size() != expected)
            throw ImagingError(ErrorSubscriptOutOfRange, QStringLiteral("Subscript out of range: no picture has been sampled"),
                               QString(), QStringLiteral("Writing the scans"));
    }

    const std::vector<ScanGroup> groups = GroupComponents();
    long estimate = OptimizeHuffmanTables(groups);
    StatusWindow().UpdateWindow(80);

    Writer out(std::size_t(estimate) + std::size_t(estimate) / 3 + 1000 + std::size_t(comment_.size()));
    const bool colour = components_.size() > 1;
    out.Marker(0xD8);
    // APP0: JFIF 1.01, aspect ratio only, 1:1, no thumbnail.
    out.Marker(0xE0);
    // The length counts itself: 2 + 5 for the name + 2 for the version + 1 for the unit + 4 for
    // the ratio + 2 for the thumbnail size.
    out.Word(16);
    // The explicit length keeps the closing 0 byte, which the constructor would otherwise take as
    // the end of the string.
    out.Bytes(QByteArray("JFIF\0", 5));
    out.Byte(1); out.Byte(1); out.Byte(0);
    out.Word(1); out.Word(1);
    out.Byte(0); out.Byte(0);
    auto writeComment = [&](const QByteArray& text) {
        if (text.isEmpty())
            return;
        out.Marker(0xFE);
        out.Word(int(text.size()) + 2);
        out.Bytes(text);
    };
    writeComment(platform::EncodeWindows1252(comment_));
    writeComment(FixedComment());
    for (int id = 0; id < (colour ? 2 : 1); ++id) {
        out.Marker(0xDB);
        // Two length bytes, one for the table number and 64 entries. The entries are one byte
        // each, which the clamp to 255 in SetQuality allows.
        out.Word(67);
        out.Byte(id);
        for (std::uint16_t entry : quantTables_[std::size_t(id)].Qk)
            out.Byte(entry);
    }
    out.Marker(0xC0);
    out.Word(8 + 3 * int(components_.size()));
    out.Byte(samplePrecision_);
    out.Word(sampledHeight_);
    out.Word(sampledWidth_);
    out.Byte(int(components_.size()));
    for (const JpegComponent& component : components_) {
        out.Byte(component.Ci);
        // Horizontal factor in the high four bits, vertical in the low four: 2 x 2 is written as
        // 0x22.
        out.Byte(component.H * 16 + component.V);
        out.Byte(component.Tq);
    }
    auto writeHuffman = [&](int tableClass, int id, const HuffmanTable& table) {
        out.Marker(0xC4);
        // Two length bytes, one for class and number, and 16 counts make 19; the symbols follow.
        // Class 0 is DC and class 1 is AC.
        out.Word(19 + int(table.HUFFVAL.size()));
        out.Byte(tableClass * 16 + id);
        for (std::uint8_t count : table.BITS)
            out.Byte(count);
        for (std::uint8_t symbol : table.HUFFVAL)
            out.Byte(symbol);
    };
    for (int id = 0; id < (colour ? 2 : 1); ++id) {
        writeHuffman(0, id, dcTables_[std::size_t(id)]);
        writeHuffman(1, id, acTables_[std::size_t(id)]);
    }

    // Must choose as OptimizeHuffmanTables does, or blocks would be coded with tables fitted to
    // other components.
    auto tableOf = [](int index) { return index == 0 ? 0 : 1; };
    for (const ScanGroup& group : groups) {
        out.Marker(0xDA);
        out.Word(6 + 2 * int(group.components.size()));
        out.Byte(int(group.components.size()));
        for (int index : group.components) {
            out.Byte(components_[std::size_t(index)].Ci);
            out.Byte(tableOf(index) * 16 + tableOf(index));
        }
        // Coefficients 0 to 63 in one pass with no successive approximation, as a sequential scan
        // requires.
        out.Byte(0); out.Byte(63); out.Byte(0);
        out.ResetBitWriter();
        // Each scan starts its DC prediction from 0, as the counting pass assumed.
        std::vector<int> predictors(components_.size(), 0);
        // A scan of one component holds just its stored blocks, row by row, without MCU padding.
        if (group.components.size() == 1) {
            int index = group.components[0];
            const JpegComponent& component = components_[std::size_t(index)];
            for (std::size_t b = 0; b < component.coefficients.size(); b += 64)
                EncodeBlock(out, component.coefficients.data() + b, predictors[std::size_t(index)],
                            dcTables_[std::size_t(tableOf(index))], acTables_[std::size_t(tableOf(index))]);
        } else {
            std::array<std::int16_t, 64> dummy{};
            ForEachMcuBlock(components_, group.components, sampledWidth_, sampledHeight_, hMax_, vMax_,
                            [&](int index, const std::int16_t* block) {
                                int& predictor = predictors[std::size_t(index)];
                                if (!block) {
                                    // Repeating the last DC value makes the difference 0, and the
                                    // remaining zeros need only an end-of-block. These are the two
                                    // symbols counted for a dummy block, and the cheapest way to
                                    // fill the MCU.
                                    dummy[0] = std::int16_t(predictor);
                                    block = dummy.data();
                                }
                                EncodeBlock(out, block, predictor, dcTables_[std::size_t(tableOf(index))],
                                            acTables_[std::size_t(tableOf(index))]);
                            },
                            [](int rowsDone, int rows) {
                                // Stays below 98 percent; the last row is not reported, since 100
                                // follows once the end marker is written.
                                if (rowsDone < rows)
                                    StatusWindow().UpdateWindow(80 + 18.0 * rowsDone / rows);
                            });
        }
        // A marker has to start on a byte boundary, so the scan's last byte is completed first.
        out.FlushBits();
    }
    out.Marker(0xD9);
    StatusWindow().UpdateWindow(100);
    return out.bytes();
}

namespace {

// Writes one block and moves the predictor on to its DC value, so blocks must arrive in scan
// order. The tables need a code for each symbol that occurs, which the counting pass provides.
void EncodeBlock(cJpeg::Writer& out, const std::int16_t* block, int& predictor,
                 const cJpeg::HuffmanTable& dc, const cJpeg::HuffmanTable& ac)
{
    int diff = block[0] - predictor;
    predictor = block[0];
    int size = Category(diff);
    out.PutBits(dc.code[std::size_t(size)], dc.codeLength[std::size_t(size)]);
    // A negative value is sent as the low bits of value - 1, so its first bit is 0 where a
    // positive one has 1. For size 2, 3 is sent as 11 and -3 as 00.
    out.PutBits(unsigned(diff >= 0 ? diff : diff - 1), size);
    std::uint64_t mask = NonZeroAc(block);
    int previous = 0;   // the last coefficient coded
    while (mask) {
        int k = __builtin_ctzll(mask);
        mask &= mask - 1;
        int run = k - previous - 1;
        while (run > 15) {
            out.PutBits(ac.code[0xF0], ac.codeLength[0xF0]);
            run -= 16;
        }
        int value = block[k];
        int category = Category(value);
        int symbol = run * 16 + category;
        out.PutBits(ac.code[std::size_t(symbol)], ac.codeLength[std::size_t(symbol)]);
        out.PutBits(unsigned(value >= 0 ? value : value - 1), category);
        previous = k;
    }
    if (previous < 63)
        out.PutBits(ac.code[0], ac.codeLength[0]);
}

} // namespace

int cJpeg::SaveFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return 1;
    // Tested before encoding, so that a name already taken costs no work.
    if (FileExistsAnyAttributes(fileName))
        return 2;
    // The file is complete in memory before WriteNewFile is called, so an error thrown while
    // encoding comes before anything is written.
    QByteArray file = EncodeFile();
    return WriteNewFile(fileName, file) ? 0 : 2;
}

} // namespace imaging

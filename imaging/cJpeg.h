#pragma once
// The editor's own baseline JPEG encoder (sequential DCT, Huffman coding, 8-bit samples, JFIF).
// Set the quality and the sampling, sample a rectangle of a device context (which transforms and
// quantises it at once), then write the file; the Huffman tables are fitted to each picture.
#include "imaging/DeviceContext.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace imaging {

class cJpeg {
public:
    struct QuantTable {
        std::array<std::uint16_t, 64> Qk{};   // zigzag order, as written to the file
        std::array<float, 64> divisors{};     // zigzag order, what the quantiser multiplies by
    };
    struct HuffmanTable {
        std::array<std::uint8_t, 16> BITS{};
        std::vector<std::uint8_t> HUFFVAL;
        std::array<std::uint8_t, 256> codeLength{};   // 0: the symbol has no code
        std::array<std::uint16_t, 256> code{};
    };
    struct JpegComponent {
        int Ci = 0;
        int H = 1;
        int V = 1;
        int Tq = 0;
        int width = 0;        // cw: sampled size of the component
        int height = 0;       // ch
        int paddedWidth = 0;  // cw8
        int paddedHeight = 0; // ch8
        std::vector<std::int16_t> coefficients;   // 64 a block in zigzag order, blocks in stored order
    };

    class Writer;   // the byte and bit writer of the file

    cJpeg();

    int Quality() const { return quality_; }
    // 1..100 rebuilds quantisation tables 0 and 1; any other value is ignored.
    void SetQuality(int quality);

    // Throws ImagingError 1 "Invalid Sampling Value"; a failed call changes nothing.
    void SetSamplingFrequencies(int H1, int V1, int H2, int V2, int H3, int V3);

    // Samples the rectangle (left, top, width, height) of the context. 0 when done, 1 when the
    // working bitmap cannot be made (no context, a size below 1, or no memory).
    int SampleHDC(const DeviceContext* context, int width, int height, int left, int top);

    const QString& Comment() const { return comment_; }
    // Throws ImagingError 1 "Illegal Comment Length" for more than 65 533 characters.
    void SetComment(const QString& comment);

    // 0 written, 1 empty name, 2 a file of that name exists (it is never replaced).
    // Other failures throw ImagingError and leave no file behind.
    int SaveFile(const QString& fileName);

    // The whole file that SaveFile writes, built in memory.
    QByteArray EncodeFile();

    // For inspection.
    const QuantTable& QuantTables(int id) const { return quantTables_[std::size_t(id)]; }
    const std::vector<JpegComponent>& Components() const { return components_; }
    int HMax() const { return hMax_; }
    int VMax() const { return vMax_; }
    int SampledWidth() const { return sampledWidth_; }
    int SampledHeight() const { return sampledHeight_; }
    const HuffmanTable& DCTable(int id) const { return dcTables_[std::size_t(id)]; }
    const HuffmanTable& ACTable(int id) const { return acTables_[std::size_t(id)]; }

    // The table steps on their own, for the file writer and for tests.
    // counts: 257 entries (symbol 256 is reserved); left all zero afterwards.
    static void BuildOptimalHuffmanTable(std::array<long, 257>& counts, HuffmanTable& table);
    static void ExpandHuffmanTable(HuffmanTable& table);
    static void ForwardDCT(float* block);
    static const std::array<int, 64>& ZigZag();

private:
    struct ScanGroup {
        std::vector<int> components;
    };

    void PrepareQuantDivisors(int id);
    void QuantizeBlock(const float* block, const QuantTable& table, std::int16_t* out) const;
    std::vector<ScanGroup> GroupComponents() const;
    long OptimizeHuffmanTables(const std::vector<ScanGroup>& groups);

    std::array<QuantTable, 4> quantTables_{};
    std::array<HuffmanTable, 4> dcTables_{};
    std::array<HuffmanTable, 4> acTables_{};
    std::vector<JpegComponent> components_;
    int hMax_ = 1;
    int vMax_ = 1;
    int samplePrecision_ = 8;
    int sampledWidth_ = 0;
    int sampledHeight_ = 0;
    int quality_ = 0;
    QString comment_;
};

} // namespace imaging

#pragma once
// The static code of the container: the tree that the encoder builds from the byte counts, with
// its tie rules, and the code of each byte value read off that tree. Every build of the program
// must make the same tree from the same counts, so the merge order below is part of the format.
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <vector>

namespace distribution {

struct HuffmanCode {
    // Code length in bits of each byte value; 0 for a value that does not occur, and for the
    // single value of data made of one repeated byte.
    std::array<int, 256> length{};
    // The code bits of each byte value, first bit first, one element (0 or 1) per bit.
    std::array<std::vector<std::uint8_t>, 256> bits;
};

// Builds the code from the counts of the 256 byte values (counts of 0 mean "does not occur").
HuffmanCode BuildHuffmanCode(const std::array<qint64, 256>& counts);

} // namespace distribution

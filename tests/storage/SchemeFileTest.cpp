/*
 * Writes a scheme to a temporary folder, compares the exact bytes on disk and reads them back,
 * then feeds the reader files that are cut short, garbled or missing. Expected and input files are
 * built the same way, from a shared three-line head plus the lines of each case. The reader is
 * expected to return what it could read: a damaged flag marks some broken files, and optional
 * fields stay unset when their lines are absent.
 */
#include "platform/TextCodec.h"
#include "storage/SchemeFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace storage;

namespace {

// Every line gets its own CR LF, the last one too, so an empty list gives an empty file and not a
// blank line.
QByteArray Lines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += platform::EncodeWindows1252(line) + "\r\n";
    return bytes;
}

// These three lines must agree with the name and date that the first test passes to the writer,
// because that test compares whole files.
const QStringList Head = {"\"Night\"", "\"Version 4.7.1\"", "\"03/14/2026\""};

} // namespace

TEST(SchemeFile, WhatTheWriterWritesReadsBack)
{
    TempFolder folder;
    SchemeFile scheme;
    scheme.name = "Night";
    scheme.pictures = {"start.bmp", "[DEFAULT]", "[none]", "tile.jpg"};
    // The third colour has its high bit set, so as a signed 32-bit number it is written as
    // -2147483643. 0x00C0C0 is written as 49344.
    scheme.colours = {0x000000, 0xFFFFFF, qint32(0x80000005), 0x00C0C0};
    scheme.hideTitle = 1;
    scheme.logoBackColour = 1;
    scheme.logoFloat = true;
    // The date is passed in rather than taken from today, which keeps the expected bytes fixed: 14
    // March 2026 becomes "03/14/2026".
    WriteSchemeFile(folder.file("Scheme.txt"), scheme, QDate(2026, 3, 14));
    EXPECT_EQ(folder.read("Scheme.txt"),
              Lines(Head + QStringList{"4", "\"start.bmp\"", "\"[DEFAULT]\"", "\"[none]\"", "\"tile.jpg\"", "4", "0",
                                       "16777215", "-2147483643", "49344", "\"\"", "\"\"", "\"\"", "1", "\"\"", "1",
                                       "#TRUE#"}));
    const SchemeFile read = ReadSchemeFile(folder.file("Scheme.txt"));
    EXPECT_EQ(read.name, "Night");
    EXPECT_EQ(read.pictures, scheme.pictures);
    EXPECT_EQ(read.colours, scheme.colours);
    EXPECT_EQ(read.hideTitle, qint16(1));
    EXPECT_EQ(read.logoBackColour, qint16(1));
    EXPECT_EQ(read.logoFloat, true);
    EXPECT_FALSE(read.damaged);
}

TEST(SchemeFile, ShortDamagedAndMissingFilesKeepWhatCouldBeRead)
{
    const QStringList pictures = {"4", "\"a.bmp\"", "\"b.bmp\"", "\"c.bmp\"", "\"[none]\""};
    const QStringList colours = {"4", "1", "2", "3", "4"};
    // The two counts are expected list sizes. hideTitle and logo only say whether the optional
    // holds a value, not which one, so a stored 0 or #FALSE# still counts as true here.
    const struct {
        const char* name;
        QStringList lines;
        int pictures;
        int colours;
        bool hideTitle;
        bool logo;
        bool damaged;
    } cases[] = {
        {"empty file", {}, 0, 0, false, false, false},
        {"no picture count", Head, 0, 0, false, false, false},
        {"picture count 0", Head + QStringList{"0"}, 0, 0, false, false, false},
        {"picture count garbled", Head + QStringList{"four"}, 0, 0, false, false, false},
        {"cut in the pictures", Head + QStringList{"4", "\"a.bmp\""}, 4, 0, false, false, true},
        {"colour count 0", Head + pictures + QStringList{"0"}, 4, 0, false, false, true},
        {"cut in the colours", Head + pictures + QStringList{"4", "1", "2"}, 4, 0, false, false, true},
        {"no tail", Head + pictures + colours, 4, 4, false, false, false},
        {"tail without logo", Head + pictures + colours + QStringList{"\"\"", "\"\"", "\"\"", "0"}, 4, 4, true, false, false},
        {"garbled hide title", Head + pictures + colours + QStringList{"\"\"", "\"\"", "\"\"", "\"x\""}, 4, 4, false, false, true},
        {"whole", Head + pictures + colours + QStringList{"\"\"", "\"\"", "\"\"", "0", "\"\"", "0", "#FALSE#"}, 4, 4, true, true, false},
        {"more pictures and colours than four", Head + QStringList{"5", "\"a\"", "\"b\"", "\"c\"", "\"d\"", "\"e\"", "6", "1", "2", "3", "4", "5", "6"}, 5, 4, false, false, false},
    };
    // A count that is 0, garbled or absent before the pictures leaves both lists empty without the
    // damaged flag. Once pictures are announced, a cut is damage: count 4 with one item still
    // gives 4 pictures. Colours are all or nothing, so 2 of 4 gives none, and at most four are
    // kept, so 6 gives 4 while 5 pictures stay 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("Scheme.txt", Lines(c.lines));
        const SchemeFile scheme = ReadSchemeFile(folder.file("Scheme.txt"));
        EXPECT_EQ(scheme.pictures.size(), c.pictures);
        EXPECT_EQ(scheme.colours.size(), c.colours);
        EXPECT_EQ(scheme.hideTitle.has_value(), c.hideTitle);
        EXPECT_EQ(scheme.logoFloat.has_value(), c.logo);
        EXPECT_EQ(scheme.damaged, c.damaged);
    }
    // A missing picture item reads as "[DEFAULT]".
    TempFolder folder;
    folder.write("Scheme.txt", Lines(Head + QStringList{"2", "\"a.bmp\""}));
    EXPECT_EQ(ReadSchemeFile(folder.file("Scheme.txt")).pictures, (QStringList{"a.bmp", "[DEFAULT]"}));
    // A missing file gives an empty scheme and no exception.
    EXPECT_TRUE(ReadSchemeFile(folder.file("missing.txt")).pictures.isEmpty());
}

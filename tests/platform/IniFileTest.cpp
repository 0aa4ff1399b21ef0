/*
 * Checks reading and writing of INI files down to the byte: which line answers for a section and
 * key, and what a write leaves on disk. ReadINIValue and WriteINIValue take a path and return
 * without an exception even when the file is missing or the write fails, while IniFile's setValue
 * and save throw FileError. The tests work in a temporary folder, where two helpers put raw bytes
 * in and take them out, so line ends and encoding can be compared exactly.
 */
#include "platform/IniFile.h"

#include "platform/FileError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::IniFile;
using platform::ReadINIValue;
using platform::WriteINIValue;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("More")) const { return folder_.filePath(name); }

    void writeBytes(const QString& file, const QByteArray& bytes) const
    {
        // Opened without the Text flag, so line ends and other bytes land on disk as given; an
        // existing file is emptied first.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QByteArray readBytes(const QString& file) const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir folder_;
};

TEST_F(IniFileTest, ReadsWithTheProfileReadersRules)
{
    writeBytes(path(), "Stray=before any section\r\n"
                       "[General]\r\n"
                       "  Link =  12345  \r\n"
                       "ProcEncr=1\r\n"
                       "procencr=2\r\n"
                       "Empty=\r\n"
                       "NoEquals\r\n"
                       ";Comment=x\r\n"
                       "[ Other ]\n"
                       "Key=a=b\n"
                       "[general]\r\n"
                       "Second=not seen\r\n"
                       "[Tail\r\n"
                       "Last=\tvalue\t");
    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"General", "Link", "12345"},      // key and value trimmed
        {"GENERAL", "link", "12345"},      // section and key without regard to case
        {"General", "ProcEncr", "1"},      // the first of two keys of the same name
        {"General", "Empty", ""},
        {"General", "NoEquals", ""},       // a line without '=' is no key
        {"General", "Stray", ""},          // keys before the first section belong to none
        {"General", "Second", ""},         // only the first section of a name is read
        {"Other", "Key", "a=b"},           // LF-only lines; the value runs past a second '='
        {"Tail", "Last", "value"},         // unclosed header; last line without a line end
        {"Missing", "Link", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadINIValue(path(), c.section, c.key), QString::fromLatin1(c.expected))
            << c.section << "/" << c.key;
    EXPECT_EQ(ReadINIValue(path("Absent"), "General", "Link"), QString());
}

TEST_F(IniFileTest, ReadCutsLongValuesToTheProfileBuffer)
{
    QByteArray line = "Big=" + QByteArray(5000, 'x') + "\r\n";
    writeBytes(path(), "[General]\r\n" + line);
    // The cut belongs to ReadINIValue: the same file loaded as an IniFile still gives all 5000
    // characters.
    EXPECT_EQ(ReadINIValue(path(), "General", "Big").size(), IniFile::MaxProfileValueLength);
    EXPECT_EQ(IniFile::Load(path()).value("General", "Big")->size(), 5000);
}

TEST_F(IniFileTest, ReadFindsTheFileInAnyLetterCase)
{
    ASSERT_TRUE(QDir(folder_.path()).mkdir("Config"));
    writeBytes(path("Config/More"), "[General]\r\nLink=7\r\n");
    EXPECT_EQ(ReadINIValue(path("config/MORE"), "General", "Link"), "7");
}

TEST_F(IniFileTest, GarbledFilesReadWithoutHarm)
{
    QByteArray garbage;
    // 7919 is odd, so each run of 256 steps gives every byte value once; 4096 steps repeat that 16
    // times, with zeros, line ends and brackets included, and the bytes are the same each time the
    // test runs.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919) % 256);
    // The length of 20 keeps the bytes after the first zero, where a plain conversion would stop;
    // it counts 3 zeros, 9 for the header, 1 zero, 6 for the key line and the literal's closing
    // zero.
    const QByteArray inputs[] = {garbage, QByteArray("[General"), QByteArray("[General]\r\nLink"),
                                 QByteArray("\0\0\0[General]\0Link=1", 20), QByteArray("=\r\n[]\r\n=x\r\n")};
    for (const QByteArray& bytes : inputs) {
        writeBytes(path(), bytes);
        EXPECT_EQ(ReadINIValue(path(), "General", "Link"), QString());
        // A write must give a readable key even after an unclosed header or a Link without '='.
        WriteINIValue(path(), "General", "Link", "5");
        EXPECT_EQ(ReadINIValue(path(), "General", "Link"), "5");
    }
    ASSERT_TRUE(QDir(folder_.path()).mkdir("AFolder"));
    EXPECT_EQ(ReadINIValue(path("AFolder"), "General", "Link"), QString());
}

TEST_F(IniFileTest, WriteCreatesFileAndSectionInWindows1252WithCrLf)
{
    WriteINIValue(path(), "General", "Link", QString::fromUtf8("caf\u00e9 \u20ac"));
    // In Windows-1252 the accented e is the byte E9 and the euro sign the byte 80; in UTF-8 they
    // would take two and three bytes.
    EXPECT_EQ(readBytes(path()), QByteArray("[General]\r\nLink=caf\xe9 \x80\r\n"));
    EXPECT_EQ(ReadINIValue(path(), "general", "LINK"), QString::fromUtf8("caf\u00e9 \u20ac"));
}

TEST_F(IniFileTest, WriteChangesOnlyTheLineItConcerns)
{
    writeBytes(path(), "; options\r\n"
                       "[General]\r\n"
                       "link = 1\r\n"
                       "Other=keep me\r\n"
                       "\r\n"
                       "[Next]\r\n"
                       "A=b\r\n");
    WriteINIValue(path(), "GENERAL", "Link", "2");      // existing key: spelling kept
    WriteINIValue(path(), "general", "ProcEncr", "1");  // new key: end of its section
    WriteINIValue(path(), "New", "K", "v");             // new section: end of file
    // The rewritten line loses the spaces round its '=', and the new ProcEncr line goes in before
    // the blank line that ends the section, not after it.
    EXPECT_EQ(readBytes(path()), QByteArray("; options\r\n"
                                            "[General]\r\n"
                                            "link=2\r\n"
                                            "Other=keep me\r\n"
                                            "ProcEncr=1\r\n"
                                            "\r\n"
                                            "[Next]\r\n"
                                            "A=b\r\n"
                                            "[New]\r\n"
                                            "K=v\r\n"));
}

TEST_F(IniFileTest, WritesNothingThatWouldAddEntries)
{
    const QByteArray original = "[General]\r\nLink=1\r\n";
    writeBytes(path(), original);
    // Read back, A=B would become key A with the value B=1, [X] a header, and a ] or a line break
    // in the section name would end the header early, so each of these calls leaves the file as it
    // was.
    WriteINIValue(path(), "General", "A=B", "1");
    WriteINIValue(path(), "General", "", "1");
    WriteINIValue(path(), "General", "[X]", "1");
    WriteINIValue(path(), "Gen]eral", "Link", "1");
    WriteINIValue(path(), "General\n[X", "Link", "1");
    EXPECT_EQ(readBytes(path()), original);
    EXPECT_THROW(IniFile(path()).setValue("General", "Line\nBreak", "1"), platform::FileError);
    // A value keeps its first line only: the rest would have become keys of their own.
    WriteINIValue(path(), "General", "Comments", "first line\r\nEngineVersion=Version 9.9\nAllowCreateObject=1");
    EXPECT_EQ(readBytes(path()), original + "Comments=first line\r\n");
    EXPECT_EQ(ReadINIValue(path(), "General", "EngineVersion"), QString());
}

TEST_F(IniFileTest, ReadDropsOnePairOfMatchingQuotes)
{
    // Trimming comes before the quotes are dropped, which lets B match. E holds one mark, which
    // cannot be both ends of a pair, and F loses its outer pair only.
    writeBytes(path(), "[General]\r\nA=\"quoted\"\r\nB= 'single' \r\nC=\"open\r\nD=\"mixed'\r\nE=\"\r\n"
                       "F=\"\"twice\"\"\r\n");
    struct Case { const char* key; const char* expected; };
    for (const Case& c : {Case{"A", "quoted"}, Case{"B", "single"}, Case{"C", "\"open"}, Case{"D", "\"mixed'"},
                          Case{"E", "\""}, Case{"F", "\"twice\""}})
        EXPECT_EQ(ReadINIValue(path(), "General", c.key), QString::fromLatin1(c.expected)) << c.key;
}

TEST_F(IniFileTest, FailedWriteLeavesNoFileBehind)
{
    const QString missingFolder = path("NoSuchFolder/More");
    WriteINIValue(missingFolder, "General", "Link", "1");
    EXPECT_FALSE(QFile::exists(missingFolder));
    EXPECT_THROW(IniFile(missingFolder).save(), platform::FileError);
    // Hidden files are counted too, so a leftover temporary file under a dotted name would show.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

} // namespace

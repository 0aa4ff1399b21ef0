/*
 * Runs texts through the two cipher forms, 94 and 93, and back again, with the same offset on both
 * sides. A random value goes into each encryption, so equal input can give different output; tests
 * therefore repeat their calls and check properties such as length, place and kept characters
 * rather than fixed results. The 93 form is also checked for its quotes and trimmed ends, and the
 * 94 form is applied line by line to whole scripts.
 */
#include "storage/TextCipher.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace storage;

namespace {

// The 95 characters from space to tilde, which include the double quote.
QString AllPrintable()
{
    QString text;
    for (int c = 32; c <= 126; ++c)
        text += QChar(c);
    return text;
}

} // namespace

TEST(TextCipher, KeyIsTwentyOneLowerCaseLetters)
{
    // sizeof also counts the closing zero of the array, hence the minus one.
    ASSERT_EQ(int(sizeof(CipherKey)) - 1, CipherKeyLength);
    for (int i = 0; i < CipherKeyLength; ++i)
        EXPECT_TRUE(CipherKey[i] >= 'a' && CipherKey[i] <= 'z');
}

TEST(TextCipher, EveryPrintableTextRoundTripsAtBothOffsets)
{
    const QString texts[] = {AllPrintable(), "Sub Main()", " leading and trailing ", "\"quoted\"", "x", ""};
    for (qint32 offset : {0, 1000}) {
        for (const QString& text : texts) {
            // One pass would test a single random value, so each text is tried twenty times.
            for (int round = 0; round < 20; ++round) {
                const QString enciphered94 = EncryptText94(text, offset);
                // The 94 form is one character longer than its input, but an empty text stays
                // empty.
                EXPECT_EQ(enciphered94.size(), text.isEmpty() ? 0 : text.size() + 1);
                EXPECT_EQ(DecryptText94(enciphered94, offset), text);
                const QString enciphered93 = EncryptText93(text, offset);
                EXPECT_EQ(DecryptText93(enciphered93, offset), text);
                EXPECT_EQ(enciphered93.count('"'), text.count('"')); // only the input's own quotes
            }
        }
    }
}

TEST(TextCipher, RandomValueChangesTheResultAndAWrongOffsetGivesOtherText)
{
    QSet<QString> results;
    for (int i = 0; i < 20; ++i)
        results.insert(EncryptText94("The same text", 0));
    // Only asks for more than one distinct result, because two draws may well coincide.
    EXPECT_GT(results.size(), 1);
    const QString enciphered = EncryptText94("The same text", 5);
    EXPECT_NE(DecryptText94(enciphered, 6), "The same text");
    // A wrong offset is not reported. Decryption still drops one character, 14 to 13, and simply
    // returns other text.
    EXPECT_EQ(DecryptText94(enciphered, 6).size(), 13);
}

TEST(TextCipher, CharactersOutsideTheAlphabetStayAtTheirMirroredPlace)
{
    const QString text = QString("ab\tc") + QChar(0xE9);
    const QString enciphered = EncryptText94(text, 0);
    // The text is written backwards behind one extra character, so character i of n lands at n -
    // i. With n = 5, the last one (i = 4) is at 1 and the tab (i = 2) at 3.
    EXPECT_EQ(enciphered[1], QChar(0xE9)); // the last character comes first
    EXPECT_EQ(enciphered[3], QChar('\t'));
    EXPECT_EQ(DecryptText94(enciphered, 0), text);
    const QString enciphered93 = EncryptText93(text, 7);
    EXPECT_EQ(enciphered93[3], QChar('\t'));
    EXPECT_EQ(DecryptText93(enciphered93, 7), text);
}

TEST(TextCipher, TrimmedFormRetriesWithFreshRandomValues)
{
    // A fixed seed makes the fifty draws below the same on every run.
    SeedCipherRandom(11);
    // A blank text always enciphers with blanks in the 93 form unless the random value moves them.
    for (int i = 0; i < 50; ++i) {
        const QString enciphered = EncryptText93Trimmed("a b c d e", 3);
        EXPECT_EQ(DecryptText93(enciphered, 3), "a b c d e");
        // A blank at either end would be lost if the stored text were trimmed, and the text could
        // then no longer be deciphered.
        EXPECT_FALSE(enciphered.startsWith(' '));
        EXPECT_FALSE(enciphered.endsWith(' '));
    }
}

TEST(TextCipher, LinesAreEncipheredOneByOne)
{
    const QString script = "Sub A()\r\n  MsgBox \"x\"\r\n\r\nEnd Sub\r\n";
    const QString enciphered = EncryptLines(script, 42);
    const QStringList lines = enciphered.split("\r\n");
    // Four line ends split into five parts, the last one empty. Empty lines stay empty, so the
    // script's line structure survives.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[2], "");
    QStringList plain;
    for (const QString& line : lines)
        plain << DecryptText94(line, 42);
    EXPECT_EQ(plain.join("\r\n"), script);
    // A lone carriage return ends a line without swallowing the next character.
    const QStringList split = EncryptLines("ab\rcd", 0).split("\r\n");
    ASSERT_EQ(split.size(), 2);
    EXPECT_EQ(DecryptText94(split[1], 0), "cd");
}

TEST(TextCipher, TildeIsKeptAsItIsInTheRawLineForm)
{
    const QString enciphered = EncryptText94("a~b", 0);
    EXPECT_EQ(enciphered[2], QChar('~'));
    EXPECT_EQ(DecryptText94(enciphered, 0), "a~b");
    // A tilde in the output can come only from the input, so a text without one must never produce
    // one.
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(EncryptText94("no tilde here at all", 9).contains('~'));
}

TEST(TextCipher, SwapSpaceAndQuoteOnlySwapsThoseTwo)
{
    EXPECT_EQ(SwapSpaceAndQuote(32), 34);
    EXPECT_EQ(SwapSpaceAndQuote(34), 32);
    EXPECT_EQ(SwapSpaceAndQuote(65), 65);
}

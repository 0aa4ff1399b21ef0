#include "platform/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, EveryByteRoundTrips)
{
    QByteArray all(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = char(byte);
    QString text = platform::DecodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC)); // euro sign
    EXPECT_EQ(text[0xE9], QChar(0xE9));
    EXPECT_EQ(platform::EncodeWindows1252(text), all);
}

TEST(TextCodec, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(platform::EncodeWindows1252(QString::fromUtf8("a\u4e00b")), QByteArray("a?b"));
    EXPECT_FALSE(platform::IsWindows1252(QString::fromUtf8("\u4e00")));
    EXPECT_TRUE(platform::IsWindows1252(QString::fromUtf8("caf\u00e9 \u20ac")));
}

/*
 * Checks that a text put into a plain text box comes back unchanged if it was not edited, and with
 * CR LF line ends if it was. ShowStoredText fills the box and StoredText, given only that box, has
 * to tell the two cases apart.
 */
#include "kit/StoredTextBox.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    QString stored;
};

const Case Cases[] = {
    {"CR LF", "If Score = 5 Then\r\n  Action.GoToFrame |Start|, 0, 0\r\nEnd If"},
    {"line feeds only", "first\nsecond\n"},
    {"a lone CR and a trailing CR LF", "one\rtwo\r\n"},
    {"one line", "Action.Quit"},
    {"empty", ""},
};

} // namespace

TEST(StoredTextBox, AnUnchangedTextGoesBackByteForByte)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit box;
        kit::ShowStoredText(&box, c.stored);
        // The box's own text has lost the CRs, so the original line ends cannot be rebuilt from it
        // alone.
        EXPECT_FALSE(box.toPlainText().contains(u'\r'));
        EXPECT_EQ(kit::StoredText(&box), c.stored);
    }
}

TEST(StoredTextBox, AnEditedTextIsStoredWithCrLfEverywhere)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit box;
        kit::ShowStoredText(&box, c.stored);
        box.appendPlainText(QStringLiteral("added"));
        const QString stored = kit::StoredText(&box);
        EXPECT_TRUE(stored.endsWith(QStringLiteral("added")));
        // Equal counts of CR, LF and CR LF pairs together mean that no CR or LF stands alone.
        EXPECT_EQ(stored.count(u'\r'), stored.count(u'\n'));
        EXPECT_EQ(stored.count(QStringLiteral("\r\n")), stored.count(u'\n'));
        EXPECT_EQ(QString(stored).remove(u'\r').remove(u'\n'), QString(c.stored + "added").remove(u'\r').remove(u'\n'));
    }
    // A box filled without a stored text (a new hotspot) stores CR LF too.
    QPlainTextEdit fresh;
    fresh.setPlainText(QStringLiteral("a\nb"));
    EXPECT_EQ(kit::StoredText(&fresh), QStringLiteral("a\r\nb"));
}

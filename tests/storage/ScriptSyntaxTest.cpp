// The script syntax check: wrapping, the "Invalid Script" box and a control left reset.
#include "vbscript/Engine.h"
#include "vbscript/ScriptHost.h"

#include "platform/MessageBox.h"
#include "platform/ScriptControl.h"
#include "storage/ScriptSyntax.h"

#include <gtest/gtest.h>

using storage::TestScriptSyntax;

namespace {

platform::ScriptControl& Control()
{
    static platform::ScriptControl control;
    control.SetLanguage(QStringLiteral("VBScript"));
    return control;
}

} // namespace

TEST(TestScriptSyntax, AcceptedTextsShowNothing)
{
    platform::ScopedRecordingMessageBox boxes;
    struct Case {
        const char* text;
        bool wholeProcedures;
    };
    const Case cases[] = {
        {"", false},
        {"x = 1\r\nIf x Then MsgBox x", false},
        {"Sub A\r\nEnd Sub\r\nFunction B(n)\r\n B = n\r\nEnd Function", true},
        {"", true},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(TestScriptSyntax(QString::fromUtf8(c.text), Control(), c.wholeProcedures)) << c.text;
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(TestScriptSyntax, RejectedTextsShowTheEngineComplaintAndLeaveTheControlReset)
{
    platform::ScriptControl control;
    control.SetLanguage(QStringLiteral("VBScript"));
    control.AddCode(QStringLiteral("Sub Before\r\nEnd Sub"));
    platform::ScopedRecordingMessageBox boxes;
    // A procedure inside the wrapper is not allowed; as a procedure list it is fine.
    EXPECT_FALSE(TestScriptSyntax(QStringLiteral("Sub Inner\r\nEnd Sub"), control, false));
    EXPECT_TRUE(control.Procedures().isEmpty());
    EXPECT_TRUE(TestScriptSyntax(QStringLiteral("Sub Inner\r\nEnd Sub"), control, true));
    EXPECT_FALSE(TestScriptSyntax(QStringLiteral("If x Then"), control, false));
    ASSERT_EQ(boxes.shown().size(), 2);
    const platform::MessageRequest& box = boxes.shown().back();
    EXPECT_EQ(box.title, QStringLiteral("Invalid Script"));
    EXPECT_EQ(box.icon, platform::MessageIcon::Information);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The Scripting Engine returned the following error message:\n\n")));
    EXPECT_GT(box.text.size(), 62);
}

TEST(TestScriptSyntax, NothingOfTheTextRuns)
{
    struct Host : vb::ScriptHost {
        std::int32_t msgBox(const vb::MessageBoxCall&) override
        {
            ++shown;
            return 1;
        }
        int shown = 0;
    } host;
    platform::ScriptControl control;
    control.SetLanguage(QStringLiteral("VBScript"));
    control.SetHost(&host);
    platform::ScopedRecordingMessageBox boxes;
    EXPECT_TRUE(TestScriptSyntax(QStringLiteral("MsgBox 1\r\nSub A\r\nEnd Sub"), control, true));
    EXPECT_EQ(host.shown, 0);
    EXPECT_TRUE(control.Procedures().isEmpty());
}

TEST(TestScriptSyntax, HostileTextsGiveABoxNotACrash)
{
    platform::ScopedRecordingMessageBox boxes;
    const QString texts[] = {
        QString(20000, QLatin1Char('(')),
        QStringLiteral("\"unterminated"),
        QStringLiteral("x = ") + QChar(0) + QChar(0xFFFF) + QChar(0xD800),
        QStringLiteral("End Sub\r\nSub X("),
    };
    for (const QString& text : texts)
        EXPECT_FALSE(TestScriptSyntax(text, Control(), false));
    EXPECT_EQ(boxes.shown().size(), 4);
}

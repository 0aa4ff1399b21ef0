// The script syntax check: wrapping, the "Invalid Script" box and a control left reset.
#include "vbscript/Engine.h"
#include "vbscript/ScriptHost.h"

#include "platform/MessageBox.h"
#include "platform/ScriptControl.h"
#include "storage/ScriptSyntax.h"

#include <gtest/gtest.h>

using storage::TestScriptSyntax;

namespace {

// The static control is built once and shared by every caller, so anything a check left in it
// would carry over into the next one.
platform::ScriptControl& Control()
{
    static platform::ScriptControl control;
    control.SetLanguage(QStringLiteral("VBScript"));
    return control;
}

} // namespace

TEST(TestScriptSyntax, AcceptedTextsShowNothing)
{
    platform::MessageRequests problems;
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
        EXPECT_TRUE(TestScriptSyntax(QString::fromUtf8(c.text), Control(), c.wholeProcedures, problems)) << c.text;
    EXPECT_TRUE(problems.isEmpty());
}

TEST(TestScriptSyntax, RejectedTextsShowTheEngineComplaintAndLeaveTheControlReset)
{
    platform::ScriptControl control;
    control.SetLanguage(QStringLiteral("VBScript"));
    // The control is given a procedure first. Without it, the empty procedure list after the
    // rejected text would prove nothing about a reset.
    control.AddCode(QStringLiteral("Sub Before\r\nEnd Sub"));
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
    // A procedure inside the wrapper is not allowed; as a procedure list it is fine.
    EXPECT_FALSE(TestScriptSyntax(QStringLiteral("Sub Inner\r\nEnd Sub"), control, false, problems));
    EXPECT_TRUE(control.Procedures().isEmpty());
    // The same text that was just refused passes here, so the flag alone decides. It also shows
    // that the control still works after a rejection.
    EXPECT_TRUE(TestScriptSyntax(QStringLiteral("Sub Inner\r\nEnd Sub"), control, true, problems));
    EXPECT_FALSE(TestScriptSyntax(QStringLiteral("If x Then"), control, false, problems));
    // The check only adds its complaint to the caller's list. A box shown directly would have
    // landed in this recorder.
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Three calls, two of them rejected: the accepted one in between must add nothing.
    ASSERT_EQ(problems.size(), 2);
    const platform::MessageRequest& box = problems.back();
    EXPECT_EQ(box.title, QStringLiteral("Invalid Script"));
    EXPECT_EQ(box.icon, platform::MessageIcon::Information);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The Scripting Engine returned the following error message:\n\n")));
    // The fixed opening is 60 characters long, counting its two line feeds, so this asks for at
    // least three more characters from the engine itself.
    EXPECT_GT(box.text.size(), 62);
}

TEST(TestScriptSyntax, NothingOfTheTextRuns)
{
    // Counts message boxes instead of showing them, so a script statement that really ran would
    // leave a trace.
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
    platform::MessageRequests problems;
    // With the flag true the text is not wrapped in a procedure, so MsgBox 1 stands at the top
    // level, where running the code would call the host at once.
    EXPECT_TRUE(TestScriptSyntax(QStringLiteral("MsgBox 1\r\nSub A\r\nEnd Sub"), control, true, problems));
    EXPECT_EQ(host.shown, 0);
    EXPECT_TRUE(control.Procedures().isEmpty());
}

TEST(TestScriptSyntax, HostileTextsGiveAProblemNotACrash)
{
    platform::MessageRequests problems;
    // The texts cover very deep nesting, a string without an end, characters that are not valid
    // text (a zero, 0xFFFF and half a surrogate pair), and an End Sub that would close the wrapper
    // early. Each must give exactly one problem, hence the four below.
    const QString texts[] = {
        QString(20000, QLatin1Char('(')),
        QStringLiteral("\"unterminated"),
        QStringLiteral("x = ") + QChar(0) + QChar(0xFFFF) + QChar(0xD800),
        QStringLiteral("End Sub\r\nSub X("),
    };
    for (const QString& text : texts)
        EXPECT_FALSE(TestScriptSyntax(text, Control(), false, problems));
    EXPECT_EQ(problems.size(), 4);
}

// The project variables as scripts see them, and the component-event control's filling.
#include "ScriptHostTestSupport.h"

#include "scripting/host/VariableScriptObjects.h"
#include "storage/ProjectVariables.h"

using namespace hosttest;

// Adds project variables in both collections, integers and variants, to the host fixture. "Both"
// and "both" exist once in each, with different values, so a lookup shows which collection it
// used.
class ScriptHostVariablesTest : public ScriptHostTest {
protected:
    void SetUp() override
    {
        ScriptHostTest::SetUp();
        storage::ResetProjectVariables();
        storage::ProjectVariables().Variables.Add(QStringLiteral("Door"), 0, QStringLiteral("Door"));
        storage::ProjectVariables().Variables.Add(QStringLiteral("Both"), 7, QStringLiteral("Both"));
        storage::ProjectVariables().VariablesVariant.Add(QStringLiteral("Note"), QVariant(), QStringLiteral("Note"));
        storage::ProjectVariables().VariablesVariant.Add(QStringLiteral("both"), QStringLiteral("variant"), QStringLiteral("both"));
        // The script objects are made from the variables that exist at this moment, so this has to
        // come after the Add calls.
        game.variables = scripting::host::ProjectVariableObjects();
    }
    void TearDown() override
    {
        storage::ResetProjectVariables();
        ScriptHostTest::TearDown();
    }
    // Reads the stored value directly, past the script objects, to show that an assignment really
    // reached the project's variables.
    QVariant note() const { return storage::ProjectVariables().VariablesVariant.Item(QStringLiteral("Note")).Value(); }
};

TEST_F(ScriptHostVariablesTest, IntegerVariablesKeepSixteenBitsAndVariantsKeepAnyValue)
{
    struct Case {
        const char* assignment;
        const char* typeName;   // what TypeName(Note) says afterwards
    };
    // The cases run in this order on the same variable, so each one also replaces a value of
    // another type. 70000 is above 32767, the largest Integer, and therefore becomes a Long.
    const Case cases[] = {
        {"Note = 5", "Integer"},
        {"Note = 70000", "Long"},
        {"Note = 2.5", "Double"},
        {"Note = \"text\"", "String"},
        {"Note = True", "Boolean"},
        {"Note = #2024-02-29 13:45:10#", "Date"},
        {"Note = Null", "Null"},
        {"Note = Empty", "Empty"},
        {"Note = Array(1, \"two\")", "Variant()"},
        {"Set Note.Value = Action", "VBScriptActionModule"},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_FALSE(host.ExecuteVBScript(QString::fromUtf8(c.assignment) + QStringLiteral("\r\nSay TypeName(Note.Value)"), false))
            << c.assignment;
        EXPECT_EQ(log, QStringList{QStringLiteral("say ") + QString::fromUtf8(c.typeName)}) << c.assignment;
    }
    host.ExecuteVBScript(QStringLiteral("Note = #2024-02-29 13:45:10#"), false);
    EXPECT_EQ(note().toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    log.clear();
    // 2.5 is stored as 2, and 2 + 32765 gives 32767, the largest value that fits into 16 bits.
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("Door = 2.5\r\nSay Door & TypeName(Door.Value)\r\nDoor = Door.Value + 32765"), false));
    EXPECT_EQ(log, QStringList{"say 2Integer"});   // halves round to even
    EXPECT_EQ(storage::GetVariableValue(QStringLiteral("Door")), 32767);
    // 32768 no longer fits, so the statement fails and the variable keeps 32767 instead of
    // wrapping round to a negative number.
    EXPECT_TRUE(host.ExecuteVBScript(QStringLiteral("Door = Door + 1"), false));   // Overflow: the box
    EXPECT_EQ(storage::GetVariableValue(QStringLiteral("Door")), 32767);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("Overflow")));
}

TEST_F(ScriptHostVariablesTest, AVariableByNameLooksAtVariantVariablesFirst)
{
    std::vector<vb::Value> none;
    // Names are compared without regard to case, so "BOTH" matches the integer 7 as well as the
    // text; the text wins.
    EXPECT_EQ(Text(scripting::host::VariableObjectByName(QStringLiteral("BOTH")).asObject()->invoke(u"", vb::Invoke::Get, none)),
              QStringLiteral("variant"));
    EXPECT_TRUE(scripting::host::VariableObjectByName(QStringLiteral("door")).isObject());
    const vb::Value missing = scripting::host::VariableObjectByName(QStringLiteral("missing"));
    // An unknown name gives an object value that holds no object, so callers must check the
    // pointer and not only isObject().
    EXPECT_TRUE(missing.isObject() && !missing.asObject());
}

TEST_F(ScriptHostVariablesTest, ProceduresThatCallCreateObjectLeaveTheComponentControlEmpty)
{
    game.procedures = QStringLiteral("Sub Door_Click\r\nEnd Sub\r\n' Set o = CreateObject(\"x\")\r\nSub Other : End Sub");
    host.AddCodeToComponentScriptControl(QString());
    // The call stands in a comment and does not count. Door_Click, Other and the host's wrapper
    // make three.
    EXPECT_EQ(host.ScriptControl2().Procedures().size(), 3);
    game.procedures = QStringLiteral("Sub Door_Click\r\n  Set o = CreateObject(\"x\")\r\nEnd Sub");
    host.AddCodeToComponentScriptControl(QString());
    // Here the call is real code, so none of the procedures go in. Those of the previous filling
    // are gone too, and only the wrapper remains.
    ASSERT_EQ(host.ScriptControl2().Procedures().size(), 1);
    EXPECT_EQ(host.ScriptControl2().Procedures()[0].name, scripting::host::GameScriptHost::WrapperName);
    // A single box for two fillings: the first one, with the call commented out, showed none.
    EXPECT_EQ(boxTitles(), QStringList{"VBScript Execution Aborted"});
}

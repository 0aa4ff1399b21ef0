// The run-time components list without a window: adding, finding, removing, resetting, the probe,
// pause and resume, the events list, and the registration of component files.
#include "vbscript/Conversions.h"
#include "vbscript/Engine.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include "ComponentTestSupport.h"
#include "GameBoxesShown.h"
#include "TempFolder.h"

#include "platform/MessageBox.h"
#include "scripting/components/ComponentRegistration.h"
#include "scripting/components/HostComponents.h"
#include "scripting/components/RuntimeComponents.h"
#include "scripting/components/TestComponent.h"

#include <gtest/gtest.h>

namespace {

using scripting::ComponentRow;
using scripting::RuntimeComponents;

// ProgIDs are matched without regard to letter case: the probe test below also finds this one as
// "varnholt.testcomponent".
constexpr char TestProgId[] = "Varnholt.TestComponent";

// Members are built in the order they are declared, so registry and site exist before components
// is made from them, and components is destroyed before either. Keep that order when adding
// members. GoogleTest makes a new fixture for each test, so slot numbers start afresh every time.
class ComponentsTest : public ::testing::Test {
protected:
    // With the recorder installed, boxes are collected in messages, where a test can read their
    // text and icon.
    void SetUp() override { platform::SetMessageBoxService(&messages); }
    // The service pointer is program-wide and messages dies with the fixture, so the pointer has
    // to be cleared before that or it would dangle.
    void TearDown() override { platform::SetMessageBoxService(nullptr); }

    // An empty list gives a null string, because last() must not be called on one; a check with
    // endsWith then fails in the normal way.
    QString lastMessage() const { return messages.shown().isEmpty() ? QString() : messages.shown().last().text; }
    // Goes from the script's reference to the control around the component, then to the component
    // inside. Both casts are unchecked, so the name must belong to a row added with TestProgId;
    // another kind of component would be read as the wrong type.
    scripting::TestComponent* testComponent(const QString& name)
    {
        vb::Value ref = components.GetComponentRef(name);
        auto* control = static_cast<scripting::ComponentControl*>(ref.asObject());
        return control ? static_cast<scripting::TestComponent*>(control->inner()) : nullptr;
    }

    platform::RecordingMessageBox messages;
    // The game's error boxes handed over are shown as the game shows them.
    ScopedGameBoxesShown gameBoxes;
    scripting::ComponentRegistry registry = scripting::BuiltInComponentRegistry(
        [] { return std::make_unique<platform::RecordingMediaPlayer>(); });
    scripting::DetachedComponentSite site;
    RuntimeComponents components{registry, site};
};

TEST_F(ComponentsTest, AddingKeepsLowerCaseRowsAndRefusesTakenNamesAndSpaces)
{
    components.AddAdditionalComponent(TestProgId, "button1", true, false);
    components.AddAdditionalComponent(TestProgId, "Under_Score", false, true);
    ASSERT_EQ(components.ComponentsList().size(), 2);
    // This is a copy of the row, so it stays valid whatever later additions do to the list.
    const ComponentRow first = components.ComponentsList()[0];
    EXPECT_EQ(first.name, "button1");
    // Slot numbers handed to components begin at 1, not 0.
    EXPECT_EQ(first.holderIndex, 1);
    EXPECT_TRUE(first.bAppearDuringTransitions);
    EXPECT_FALSE(first.bDisappearBeforeAlphablending);
    EXPECT_EQ(components.ComponentsList()[1].name, "under_score");
    EXPECT_TRUE(site.HasControl("button1"));
    EXPECT_TRUE(messages.shown().isEmpty());

    // The name differs from the first row's only in case, which is enough to clash. The message
    // still quotes it as the caller typed it.
    components.AddAdditionalComponent(TestProgId, "Button1", false, false);
    EXPECT_TRUE(lastMessage().endsWith(" A component named \"Button1\" already exists. Please use a different name."));
    EXPECT_EQ(messages.shown().last().icon, platform::MessageIcon::Critical);
    components.AddAdditionalComponent(TestProgId, "two words", false, false);
    EXPECT_TRUE(lastMessage().endsWith(" The component name must not contain spaces or other special characters."));
    EXPECT_EQ(components.ComponentsList().size(), 2);
    // Two rows give three slots, since slot 0 is counted but belongs to no component. The two
    // refused names used up neither a row nor a slot.
    EXPECT_EQ(components.SlotCount(), 3);
    EXPECT_TRUE(components.DoesComponentExist("BUTTON1"));
    EXPECT_FALSE(components.DoesComponentExist("button2"));
}

TEST_F(ComponentsTest, AComponentThatIsNotInstalledLeavesItsRowWithoutAControl)
{
    components.AddAdditionalComponent("No.Such.Control", "Ghost", false, false);
    EXPECT_TRUE(lastMessage().endsWith(" Error in Game.AddAdditionalComponent. The component is probably not installed "
                                       "properly.  The component \"No.Such.Control\" is not installed."))
        << lastMessage().toStdString();
    // The row is kept although no control could be made for it, so its name stays taken, as the
    // last check of this test shows.
    ASSERT_EQ(components.ComponentsList().size(), 1);
    EXPECT_FALSE(site.HasControl("ghost"));

    messages.clear();
    // A name with a row but no control gives Nothing silently. A name with no row at all also
    // gives Nothing but is reported, as "Zed" is in the next test.
    EXPECT_TRUE(components.GetComponentRef("ghost").isNothing());
    EXPECT_TRUE(messages.shown().isEmpty());
    components.AddAdditionalComponent(TestProgId, "GHOST", false, false);
    EXPECT_TRUE(lastMessage().endsWith("A component named \"GHOST\" already exists. Please use a different name."));
}

TEST_F(ComponentsTest, RemovingEmptiesTheSlotAndNewComponentsTakeTheNextOne)
{
    components.AddAdditionalComponent(TestProgId, "a", false, false);
    components.AddAdditionalComponent(TestProgId, "b", false, false);
    // Taken before the removal, so that the test can later call through a reference that outlives
    // its control.
    vb::Value heldByScript = components.GetComponentRef("A");
    ASSERT_TRUE(heldByScript.isObject() && !heldByScript.isNothing());

    components.RemoveAdditionalComponent("A");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(site.HasControl("a"));
    // The slot itself remains and holds a null pointer; it is not closed up, so the other
    // components keep their numbers.
    EXPECT_EQ(components.ControlInSlot(1), nullptr);
    components.AddAdditionalComponent(TestProgId, "c", false, false);
    // "a" had slot 1 and "b" has slot 2, so "c" gets 3 even though slot 1 is empty.
    EXPECT_EQ(components.ComponentsList().last().holderIndex, 3);

    // A script still holding the removed control gets "Object required".
    std::vector<vb::Value> none;
    // The exception is caught by hand because its error number matters, not just its type. FAIL
    // marks the case where no exception comes and ends the test there.
    try {
        heldByScript.asObject()->invoke(u"Caption", vb::Invoke::Get, none);
        FAIL() << "a removed control answered";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), vb::ObjectRequired);
    }

    // The first removal dropped the row as well as the control, so the same name is now unknown
    // and the second removal is reported.
    components.RemoveAdditionalComponent("a");
    EXPECT_TRUE(lastMessage().endsWith(" The component named \"a\" could not be removed because it could not be found."));
    EXPECT_TRUE(components.GetComponentRef("Zed").isNothing());
    EXPECT_TRUE(lastMessage().endsWith(" The component named \"Zed\" could not be found."));
}

TEST_F(ComponentsTest, ResetRemovesEveryControlRowSlotAndLicence)
{
    components.AddLicense("MediaPlayer.MediaPlayer.1");
    components.AddAdditionalComponent(TestProgId, "a", false, false);
    // This leaves a row without a control and shows an error box, so the reset has to cope with
    // such a row, and the messages are cleared before it runs.
    components.AddAdditionalComponent("No.Such.Control", "broken", false, false);
    components.AddAdditionalComponent("MediaPlayer.MediaPlayer.1", "music", false, false);
    messages.clear();

    components.ResetComponents();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(components.ComponentsList().isEmpty());
    // One slot is left because slot 0 is counted even when there are no components.
    EXPECT_EQ(components.SlotCount(), 1);
    EXPECT_EQ(site.ControlCount(), 0);
    EXPECT_TRUE(components.Licenses().isEmpty());
    components.AddAdditionalComponent(TestProgId, "a", false, false);
    // After a reset the numbering starts at 1 again, whereas removing a single component does not
    // give its number back.
    EXPECT_EQ(components.ComponentsList().last().holderIndex, 1);
}

TEST_F(ComponentsTest, TheProbeAnswersWithoutMessagesAndLeavesNoControl)
{
    EXPECT_TRUE(components.DoesProgIDExist("varnholt.testcomponent"));
    EXPECT_TRUE(components.DoesProgIDExist("NSPlay.NSPlayCtl.1"));
    EXPECT_FALSE(components.DoesProgIDExist("Shell.Application"));
    // The probes that succeeded left no control behind on the site.
    EXPECT_EQ(site.ControlCount(), 0);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(components.DoesProgIDExist("Varnholt.TestComponent"));
    // Four probes have run by now, one of them failing and two naming the same ProgID in different
    // case, and the licence list holds three entries.
    EXPECT_EQ(components.Licenses().size(), 3);
}

TEST_F(ComponentsTest, PauseAndResumeReachComponentsThatHaveTheMethodsOnly)
{
    components.AddAdditionalComponent("MediaPlayer.MediaPlayer.1", "music", false, false);
    components.AddAdditionalComponent(TestProgId, "bell", false, false);
    components.PauseComponents();
    EXPECT_TRUE(testComponent("bell")->paused());
    components.ResumeComponents();
    EXPECT_FALSE(testComponent("bell")->paused());
    // "music" stands in the same list as "bell", so an empty message list shows that pausing and
    // resuming raised no error for it either.
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Four names go in and three rows come out: "Helper" has no underscore and is skipped. Both halves
// are put in lower case, and later underscores stay in the event, so "my_bell_Ring" becomes "my"
// and "bell_ring".
TEST_F(ComponentsTest, TheEventsListSplitsProcedureNamesAtTheFirstUnderscore)
{
    components.BuildAllEventsList(QStringList{"Procedure_that_is_going_to_be_executed", "Helper", "Bell_Ring",
                                              "my_bell_Ring"});
    const QList<scripting::ComponentEventRow>& rows = components.ComponentEventsList();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].component, "procedure");
    EXPECT_EQ(rows[0].event, "that_is_going_to_be_executed");
    EXPECT_EQ(rows[1].component, "bell");
    EXPECT_EQ(rows[1].event, "ring");
    EXPECT_EQ(rows[2].component, "my");
    EXPECT_EQ(rows[2].event, "bell_ring");
    // Each build replaces the list, so an empty set of procedures leaves no rows from the build
    // before.
    components.BuildAllEventsList(QStringList{});
    EXPECT_TRUE(components.ComponentEventsList().isEmpty());
}

TEST_F(ComponentsTest, CreateObjectGivesTheDictionaryOfTheProgramsRegistry)
{
    scripting::HostComponents host(registry, components);
    const vb::Value made = host.CreateObject(QStringLiteral("scripting.DICTIONARY"));
    ASSERT_TRUE(made.isObject() && made.asObject());
    vb::Engine engine;
    engine.addObject(u"d", made.asObject());
    // Fills the dictionary once through Add and once through its default property, then walks its
    // keys: "a" & 1 & "b" & 2 gives "a1b2". Keys()(1) is the second key, "b", as the array starts
    // at 0. Error handling is switched on only before the repeated Add, so that its error number
    // can be read instead of stopping the script.
    engine.addCode(u"d.Add \"a\", 1\nd(\"b\") = 2\nFor Each k In d\ns = s & k & d(k)\nNext\n"
                   u"n = d.Count & TypeName(d) & d.Keys()(1)\nOn Error Resume Next\nd.Add \"a\", 3\ne = Err.Number");
    EXPECT_EQ(vb::ToText(engine.global(u"s")), u"a1b2");
    EXPECT_EQ(vb::ToText(engine.global(u"n")), u"2Dictionaryb");
    // 457 is VBScript's error for a key that is already in the collection.
    EXPECT_EQ(vb::ToText(engine.global(u"e")), u"457");
    // Each call makes a dictionary of its own.
    const vb::Value other = host.CreateObject(QStringLiteral("Scripting.Dictionary"));
    std::vector<vb::Value> none;
    // The first dictionary holds two entries at this point, so a count of 0 shows that nothing is
    // shared.
    EXPECT_EQ(vb::ToText(other.asObject()->invoke(u"Count", vb::Invoke::Get, none)), u"0");
}

TEST(ComponentRegistration, AnswersForFilesThatTheProgramProvidesWithoutLoadingThem)
{
    TempFolder folder;
    const scripting::ComponentRegistry registry = scripting::BuiltInComponentRegistry(
        [] { return std::make_unique<platform::RecordingMediaPlayer>(); });
    // Not a library at all: registration must never try to load it.
    const QString known = folder.write("CPData/varnholttest.OCX", "MZ this is no library");
    // This file exists, but its name is not one that the registry provides, so being present is
    // not enough.
    const QString unknown = folder.write("CPData/Fancy.ocx", "MZ");
    const QString hidden = folder.write("CPData/.VarnholtTest.ocx", "MZ");
    struct Case { QString path; bool expected; };
    // The accepted file differs from "VarnholtTest.ocx" in letter case. The refused ones are an
    // unknown name, a name with a leading dot, a file that was never written, a folder and an
    // empty path.
    const Case cases[] = {
        {known, true},
        {unknown, false},
        {hidden, false},
        {folder.file("CPData/VarnholtTest.ocx.missing"), false},
        {folder.path() + "CPData", false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scripting::RegisterComponent(registry, c.path), c.expected) << c.path.toStdString();
        EXPECT_EQ(scripting::RegisterServer(registry, c.path, true), c.expected) << c.path.toStdString();
    }
    // Connects the storage module's registration hook to the built-in registry, so the same two
    // files must get the same answers through it.
    scripting::InstallBuiltInComponentRegistrar();
    EXPECT_TRUE(storage::ComponentRegistration().RegisterComponent(known));
    EXPECT_FALSE(storage::ComponentRegistration().RegisterComponent(unknown));
    // The registrar is program-wide and would otherwise stay installed for the tests that run
    // after this one.
    storage::SetComponentRegistrar(nullptr);
}

} // namespace

/*
 * Checks the small helpers around the dialogs: colour matching, list lookups, header style,
 * starting programs and opening folders, the progress window, fault reports and the Windows
 * version rules. Most cases are tables of input and expected result. Where a helper would reach
 * outside the program, the test first installs a replacement that records the call, and takes it
 * away again afterwards. The fault checks need more care, since a raised signal ends the process,
 * so that one runs in a child.
 */
#include "KitFixture.h"

#include "kit/DialogHelpers.h"
#include "kit/basException.h"
#include "kit/frmStatusDisplay.h"
#include "storage/ShellOpen.h"

#include <QComboBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QTreeWidget>
#include <csignal>

using namespace kit;
using kit_test::KitFixture;

namespace {
// TEST_F takes the suite's name from a class, so this gives the fixture's temporary settings, fake
// clock and recorded messages to a suite called Helpers.
class Helpers : public KitFixture {};
}

TEST(ContrastingColour, NearestBasicColour)
{
    struct Case { int r, g, b, index; };
    const Case cases[] = {{0, 0, 0, 0},       {255, 255, 255, 15}, {128, 128, 128, 7},
                          {210, 210, 210, 15}, {255, 0, 0, 12},     {128, 0, 0, 4}};
    // The colour is packed with red in the lowest byte, then green, then blue: grey 128 becomes
    // 128 + 32768 + 8388608 = 8421504. The result is the index of the nearest basic colour, so 210
    // grey falls to 15 and 128 grey to 7.
    for (const Case& c : cases)
        EXPECT_EQ(GetContrastingColor(c.r + 256 * c.g + 65536 * c.b), c.index) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(MaxOfThree(5, 5, 3), 5);
    EXPECT_EQ(MinOfThree(3, 1, 1), 1);
}

TEST(ListHelpers, FindIgnoringCaseAndPlaceholders)
{
    QComboBox box;
    EXPECT_EQ(FindComboBoxItem(&box, "x"), -1);
    box.addItems({"Alpha", "alpha"});
    // Both entries match without regard to case, and the first one wins.
    EXPECT_EQ(FindComboBoxItem(&box, "ALPHA"), 0);

    QTreeWidget view;
    auto* first = new QTreeWidgetItem(&view, QStringList{"Intro"});
    auto* second = new QTreeWidgetItem(&view, QStringList{"Cave"});
    // List view positions count from 1, so the first row gives 1, while a combo box counts from 0.
    // Not found is -1 in both.
    EXPECT_EQ(FindListViewItem(&view, "intro"), 1);
    EXPECT_EQ(FindListViewItem(&view, "none"), -1);
    second->setSelected(true);
    EXPECT_FALSE(ListViewHasMultipleSelection(&view));
    EXPECT_EQ(GetSelectedListItem(&view), second);
    // Selecting through the item adds to the selection, so two rows can be selected although the
    // widget's default mode lets the user pick just one.
    first->setSelected(true);
    EXPECT_TRUE(ListViewHasMultipleSelection(&view));
    DeselectAllListItems(&view);
    EXPECT_EQ(GetSelectedListItem(&view), nullptr);

    // The placeholder is recognised in any case but only as the whole text: without the three dots
    // it counts as the user's own text and is kept.
    EXPECT_EQ(StripPlaceholderText("CLICK TO CHOOSE A FRAME..."), "");
    EXPECT_EQ(StripPlaceholderText("Click to choose a frame"), "Click to choose a frame");
    // A single blank is not empty, so it stays. For empty text the flag picks the wording: true
    // for a frame, false for a file.
    EXPECT_EQ(PlaceholderIfEmpty(" ", true), " ");
    EXPECT_EQ(PlaceholderIfEmpty("", true), "Click to choose a frame...");
    EXPECT_EQ(PlaceholderIfEmpty("", false), "Click here to select a file...");
}

TEST(ListHelpers, KeysAreFoundIgnoringCase)
{
    QTreeWidget view;
    auto* item = new QTreeWidgetItem(&view, QStringList{"Intro"});
    item->setData(0, ListViewKeyRole, QStringLiteral("K12"));
    new QTreeWidgetItem(&view, QStringList{"Unkeyed"});
    struct Case { const QTreeWidget* view; const char* key; bool exists; };
    // A key must match in full, so K1 does not find K12, and a row's visible text is not a key.
    // The unkeyed row must not answer to an empty key, and a null view simply has no keys.
    const Case cases[] = {{&view, "K12", true}, {&view, "k12", true}, {&view, "K1", false},
                          {&view, "Intro", false}, {&view, "", false}, {nullptr, "K12", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ListViewKeyExists(c.view, c.key), c.exists) << c.key;
}

TEST(ListHelpers, HeaderPairInvertsAndTwoPairsRestore)
{
    for (bool clickable : {true, false}) {
        // The view lives inside the loop body, so it is destroyed before the last toggle after the
        // loop, which is how that call comes to have no header.
        QTreeWidget view;
        view.header()->setSectionsClickable(clickable);
        SaveListViewHeaderStyle(&view);
        ToggleListViewHeaderStyle(&view);
        EXPECT_EQ(view.header()->sectionsClickable(), !clickable);
        SaveListViewHeaderStyle(&view);
        ToggleListViewHeaderStyle(&view);
        EXPECT_EQ(view.header()->sectionsClickable(), clickable);
    }
    // The remembered header is gone: the toggle touches nothing.
    ToggleListViewHeaderStyle();
}

TEST_F(Helpers, ProgramsStartFromArgumentListsAndFoldersOpenThroughTheShell)
{
    QString started;
    // The replacement starter refuses and fills in the error, so that the failure message can be
    // checked without running anything.
    SetProgramStarter([&](const QString& program, const QStringList& arguments, QString* error) {
        started = program;
        EXPECT_TRUE(arguments.isEmpty());
        *error = "No such file";
        return false;
    });
    RunExternalProgram("/opt/vh/", "Tools/x; rm -rf ~");
    // The starter holds a reference to a local variable, so it must be removed before the test
    // returns. The same goes for the frame properties opener below.
    SetProgramStarter(nullptr);
    EXPECT_EQ(started, "/opt/vh/Tools/x; rm -rf ~"); // one program name, never a command line
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Unable to run '/opt/vh/Tools/x; rm -rf ~'\n\nNo such file");
    EXPECT_EQ(messages.shown()[0].title, "Error");

    storage::RecordingShellOpener shell;
    // The answer is queued beforehand because ExploreFolder asks its question and reads the reply
    // within the one call.
    messages.queueAnswer(platform::AnswerYes);
    ExploreFolder("Icons", "/p/Icons/", "*.ico;*.cur");
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile("/p/Icons/"));
    // Index 1, because the failed program start above already recorded message 0.
    EXPECT_EQ(messages.shown()[1].title, "Explore Folder");
    EXPECT_TRUE(messages.shown()[1].text.contains("have the following extensions: *.ico;*.cur\n\nThe path of the Icons folder is:\n/p/Icons/"));

    int opened = 0;
    SetFramePropertiesOpener([&] { ++opened; });
    ShowFrameProperties();
    SetFramePropertiesOpener(nullptr);
    EXPECT_EQ(opened, 1);
}

TEST(ProgressWindow, TakesTheLeadingNumberAndFillsTheBar)
{
    struct Case { QString text; int value; };
    // Leading blanks are skipped and reading stops at the first character that is not a digit;
    // text without a leading number gives 0.
    const Case cases[] = {{"7", 7}, {"7 apples", 7}, {"  12", 12}, {"apples", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text.toStdString();

    frmStatusDisplay window;
    // The first text is the message and the second the window title; the numbers set a bar from 0
    // to 12 that starts at 0, so the twelfth step fills it.
    window.ShowWindow("Copying sample projects and resources, please wait...", "Preparing for first use...", 0, 12, 0);
    EXPECT_EQ(window.windowTitle(), "Preparing for first use...");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (int step = 1; step <= 12; ++step)
        window.UpdateWindow(QString::number(step));
    EXPECT_EQ(window.ProgressBar->value(), window.ProgressBar->maximum());
    window.UpdateWindow("7 apples");
    EXPECT_EQ(window.ProgressBar->value(), 7);

    StatusDisplayWindow display;
    display.ShowWindow("Please wait while applying JPEG compression...", "Compressing the picture", 0, 100, 0);
    display.UpdateWindow(40);
    EXPECT_EQ(display.window()->ProgressBar->value(), 40);
    display.HideWindow();
    // Hiding also drops the window, so code holding a StatusDisplayWindow must expect window() to
    // be null after HideWindow.
    EXPECT_EQ(display.window(), nullptr);
}

TEST(NativeFaults, DescriptionsNameTheFault)
{
    struct Case { std::uint32_t code; std::uint32_t flags; std::int64_t address; const char* text; };
    // The flags choose the closing words: 0 is ok, 1 is not ok, 2 is probably safe. An address
    // that fits in 32 bits prints as a signed 32-bit number, so 0x80000000 gives -2147483648,
    // while a wider one prints in full.
    const Case cases[] = {
        {0xC0000005, 0, 4198400, "An unhandled error (EXCEPTION_ACCESS_VIOLATION) \r\noccurred at: 4198400. Ok to continue."},
        {0xC0000094, 1, 0x80000000LL, "An unhandled error (EXCEPTION_INT_DIVIDE_BY_ZERO) \r\noccurred at: -2147483648. NOT ok to continue."},
        {0xC0000093, 2, 16, "An unhandled error (Unknown exception type) \r\noccurred at: 16. Probably safe to continue, but better not."},
        {0xC0000092, 1, 0x7fff00001234LL, "An unhandled error (Unknown exception type) \r\noccurred at: 140733193392692. NOT ok to continue."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExceptionDescription(c.code, c.flags, c.address), QString::fromLatin1(c.text));
    EXPECT_EQ(ExceptionCodeOfSignal(SIGSEGV, 0), ExceptionAccessViolation);
    // SIGFPE covers several arithmetic faults, so the signal's detail code is needed to pick the
    // exception; SIGSEGV needs none.
    EXPECT_EQ(ExceptionCodeOfSignal(SIGFPE, FPE_INTDIV), ExceptionIntDivideByZero);
    EXPECT_EQ(ExceptionCodeOfSignal(SIGFPE, FPE_FLTUND), ExceptionFltUnderflow);
    EXPECT_EQ(NativeFaultErrorNumber, -2147220991);
}

TEST(NativeFaults, AFaultIsReportedAndEndsTheProgram)
{
    // The threadsafe style runs the test program afresh for the child, so neither the handler nor
    // the signal touches the process that runs the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must die of SIGSEGV itself, after the report is written to standard error. A
    // handler that returned would reach the exit with code 0 and fail the check. The pattern is a
    // regular expression, hence the escaped brackets.
    EXPECT_EXIT(
        {
            InstallExceptionHandler();
            EXPECT_TRUE(InstallExceptionHandler()); // a second install is ignored
            std::raise(SIGSEGV);
            std::_Exit(0); // never reached: the handler does not resume
        },
        testing::KilledBySignal(SIGSEGV),
        "Exception Handler: error -2147220991: An unhandled error \\(EXCEPTION_ACCESS_VIOLATION\\)");
}

TEST(NativeFaults, InstallsOnceAndRemoves)
{
    EXPECT_TRUE(InstallExceptionHandler());
    EXPECT_TRUE(InstallExceptionHandler());
    EXPECT_TRUE(IsExceptionHandlerInstalled());
    // One removal undoes both installs, as installs are not counted. It also leaves later tests
    // without the handler.
    RemoveExceptionHandler();
    EXPECT_FALSE(IsExceptionHandlerInstalled());
}

TEST(WindowsVersion, TheOldFamilyRules)
{
    // The fourth number separates the families: 1 for the line of 95, 98 and Me, 2 for NT. So 4.0
    // is Windows 95 with a 1 but not with a 2, and a minor version of 10 or more counts as 98.
    struct Case { std::optional<WindowsVersion> version; bool is98; bool is95; };
    const Case cases[] = {
        {WindowsVersion{4, 90, 0, 1}, true, false}, // Me
        {WindowsVersion{4, 10, 0, 1}, true, false}, // 98
        {WindowsVersion{4, 0, 0, 1}, false, true},  // 95
        {WindowsVersion{4, 0, 0, 2}, false, false}, // NT 4.0
        {WindowsVersion{5, 0, 0, 2}, false, false}, // 2000
        {std::nullopt, false, false},               // the query failed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWindows98(c.version), c.is98);
        EXPECT_EQ(IsWindows95(c.version), c.is95);
    }
    EXPECT_FALSE(IsWindows98());
    EXPECT_FALSE(IsWindows95());
}

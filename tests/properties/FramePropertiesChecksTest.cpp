/*
 * Checks which frame property values are refused, at which numbered step and on which dialog tab.
 * Helpers start from values that pass for a 640 x 480 screen and switch on one feature, so a case
 * can aim at one rule. CheckFrameValues reports the first step that fails, and it also rewrites
 * some fields of the values passed to it. The tests therefore build fresh values before each
 * check, and read them again afterwards where a silent correction matters.
 */
#include "properties/FramePropertiesChecks.h"
#include "properties/FramePropertiesFile.h"

#include "storage/FrameSettingsFile.h"

#include <functional>
#include <gtest/gtest.h>

using namespace properties;

namespace {

// The baseline for the cases. Its size must match the 640 and 480 passed to CheckFrameValues,
// because the limits for the video box are tested against that screen.
FramePropertiesValues Valid()
{
    return DefaultFrameValues(640, 480, QStringLiteral("0.8"), QStringLiteral("2"));
}

// Fills in a destination along with the interval, since a ticked timer without one stops at step 3
// and the interval check at step 4 would not be reached.
void Timer(FramePropertiesValues& v, const char* seconds)
{
    v.timer = true;
    v.destination = QStringLiteral("Garden");
    v.seconds = QString::fromLatin1(seconds);
}

// Names a file so that step 2 passes and the placement checks are reached. Only left (index 0) and
// width (index 2) are replaced; the other two entries keep their defaults.
void Video(FramePropertiesValues& v, VideoPlacement placement, const char* left, const char* width)
{
    v.video = true;
    v.videoFile = QStringLiteral("intro.avi");
    v.placement = placement;
    v.videoBox[0] = QString::fromLatin1(left);
    v.videoBox[2] = QString::fromLatin1(width);
}

// The tick and the text are set separately because some script rules apply to unticked text too: a
// bar is refused either way, while Action.Quit is refused only when ticked.
void Script(FramePropertiesValues& v, bool ticked, const char* text)
{
    v.runScript = ticked;
    v.script = QString::fromLatin1(text);
}

} // namespace

TEST(FrameChecks, EachStepRefusesOnItsTabOrLetsTheFramePass)
{
    using Change = std::function<void(FramePropertiesValues&)>;
    // The cases sit on both sides of each limit. For the timer, 0.001 and 65 pass while 0.0005 and
    // 65.001 fail. A stretched video accepts width 2049 and refuses 5 and 2050, but width 5 at
    // coordinates passes because it is corrected instead. A quote in the interval is refused even
    // with the timer off, although a bad number there is then ignored.
    const struct {
        const char* name;
        Change change;
        int step; // 0: valid
        // NoTab is expected for valid values, and also for steps 10 and 11, which fail without
        // pointing to a tab.
        int tab;
    } cases[] = {
        {"defaults", [](FramePropertiesValues&) {}, 0, NoTab},
        {"picture without file", [](FramePropertiesValues& v) { v.picture = true; }, 1, TabGeneral},
        {"video without file", [](FramePropertiesValues& v) { v.video = true; }, 2, TabAction},
        {"timer without destination", [](FramePropertiesValues& v) { Timer(v, "4"); v.destination.clear(); }, 3, TabGeneral},
        {"timer 65", [](FramePropertiesValues& v) { Timer(v, "65"); }, 0, NoTab},
        {"timer 0.001", [](FramePropertiesValues& v) { Timer(v, "0.001"); }, 0, NoTab},
        {"timer 65.001", [](FramePropertiesValues& v) { Timer(v, "65.001"); }, 4, TabGeneral},
        {"timer 0", [](FramePropertiesValues& v) { Timer(v, "0"); }, 4, TabGeneral},
        {"timer 0.0005", [](FramePropertiesValues& v) { Timer(v, "0.0005"); }, 4, TabGeneral},
        {"timer -1", [](FramePropertiesValues& v) { Timer(v, "-1"); }, 4, TabGeneral},
        {"timer 0,5", [](FramePropertiesValues& v) { Timer(v, "0,5"); }, 4, TabGeneral},
        {"quote in the interval", [](FramePropertiesValues& v) { v.seconds = QStringLiteral("4\""); }, 4, TabGeneral},
        {"quote in a sound file", [](FramePropertiesValues& v) { v.channels[2].play(QStringLiteral("a\".wav")); }, 4, TabAudio},
        {"timer off ignores its interval", [](FramePropertiesValues& v) { v.seconds = QStringLiteral("-1"); }, 0, NoTab},
        {"full screen skips the coordinates", [](FramePropertiesValues& v) { Video(v, VideoPlacement::FullScreen, "\"9999", "100"); }, 0, NoTab},
        {"quote in a video box", [](FramePropertiesValues& v) { Video(v, VideoPlacement::AtCoordinates, "1\"", "100"); }, 5, TabAction},
        {"left beyond the screen", [](FramePropertiesValues& v) { Video(v, VideoPlacement::AtCoordinates, "641", "100"); }, 6, TabAction},
        {"left before the screen", [](FramePropertiesValues& v) { Video(v, VideoPlacement::AtCoordinates, "-641", "100"); }, 7, TabAction},
        {"stretched width 5", [](FramePropertiesValues& v) { Video(v, VideoPlacement::Stretched, "0", "5"); }, 8, TabAction},
        {"stretched width 2049", [](FramePropertiesValues& v) { Video(v, VideoPlacement::Stretched, "0", "2049"); }, 0, NoTab},
        {"stretched width 2050", [](FramePropertiesValues& v) { Video(v, VideoPlacement::Stretched, "0", "2050"); }, 8, TabAction},
        {"at coordinates width 5", [](FramePropertiesValues& v) { Video(v, VideoPlacement::AtCoordinates, "0", "5"); }, 0, NoTab},
        {"fade 0", [](FramePropertiesValues& v) { v.fadeDuration = QStringLiteral("0"); }, 10, NoTab},
        {"MID and mid", [](FramePropertiesValues& v) { v.channels[1].play(QStringLiteral("A.MID")); v.channels[5].play(QStringLiteral("b.mid")); }, 11, NoTab},
        {"a file named only .mid", [](FramePropertiesValues& v) { v.channels[0].play(QStringLiteral(".mid")); v.channels[1].play(QStringLiteral("b.mid")); }, 0, NoTab},
        {"timer transition 0", [](FramePropertiesValues& v) { Timer(v, "4"); v.transition = true; v.transitionDuration = QStringLiteral("0"); }, 13, TabGeneral},
        {"timer transition unnamed", [](FramePropertiesValues& v) { Timer(v, "4"); v.transition = true; v.transitionName.clear(); }, 15, TabGeneral},
        {"bar in a ticked script", [](FramePropertiesValues& v) { Script(v, true, "MsgBox |x|"); }, 16, TabAdvanced},
        {"bar in an unticked script", [](FramePropertiesValues& v) { Script(v, false, "MsgBox |x|"); }, 16, TabAdvanced},
        {"GoToFrame", [](FramePropertiesValues& v) { Script(v, true, "action.gotoframe \"B\""); }, 18, TabAdvanced},
        {"GoToFrame in a timed event", [](FramePropertiesValues& v) { Script(v, true, "Action.CreateTimedEvent 2, \"Action.GoToFrame \"\"B\"\"\""); }, 0, NoTab},
        {"Quit", [](FramePropertiesValues& v) { Script(v, true, "Action.Quit"); }, 20, TabAdvanced},
        {"Quit unticked", [](FramePropertiesValues& v) { Script(v, false, "Action.Quit"); }, 0, NoTab},
    };
    for (const auto& c : cases) {
        // Fresh values for each case, because both the change and the check modify them.
        FramePropertiesValues v = Valid();
        c.change(v);
        const FrameCheckResult result = CheckFrameValues(v, 640, 480);
        // The message is printed on a mismatch, which shows which rule fired instead of the
        // expected one.
        EXPECT_EQ(result.step, c.step) << c.name << ": " << result.message.toStdString();
        EXPECT_EQ(result.valid, c.step == 0) << c.name;
        EXPECT_EQ(result.tab, c.tab) << c.name;
        EXPECT_EQ(result.message.isEmpty(), c.step == 0) << c.name;
    }
}

TEST(FrameChecks, TimerMessageAndScriptTitlesAreTheDialogsOwn)
{
    FramePropertiesValues v = Valid();
    // 70 is above the limit of 65, so step 4 refuses it. The whole text is compared, including its
    // line breaks.
    Timer(v, "70");
    EXPECT_EQ(CheckFrameValues(v, 640, 480).message,
              QStringLiteral("Please enter a valid timer duration (between 0.001 and 65 seconds).\n\nNote: For "
                             "floating-point values, use the dot \".\" instead of the comma \",\""));
    v = Valid();
    Script(v, true, "Action.GoToFrame \"B\"");
    const FrameCheckResult goTo = CheckFrameValues(v, 640, 480);
    EXPECT_EQ(goTo.title, QStringLiteral("Invalid VBScript Command"));
    // The suggested replacement command ends with a space after the last quote, and the comparison
    // includes it.
    EXPECT_TRUE(goTo.message.endsWith(QStringLiteral("Action.CreateTimedEvent DURATION, \"Action.GoToFrame \"\"FRAME_NAME\"\"\" ")));
}

TEST(FrameChecks, SilentCorrectionsAreStoredAndStayWhenALaterStepFails)
{
    FramePropertiesValues v = Valid();
    // A comma is accepted here and turned into a dot, so 0,8 becomes 0.8 and is stored as 800
    // milliseconds. The timer interval gets no such help: 0,5 is refused there.
    v.transitionDuration = QStringLiteral("0,8");
    ASSERT_TRUE(CheckFrameValues(v, 640, 480).valid);
    EXPECT_EQ(v.transitionDuration, QStringLiteral("0.8"));
    EXPECT_EQ(FrameSettingsFromValues(v).TransitionDuration, 800);

    v = Valid();
    // With the transition unticked, a zero duration is replaced by 1 second instead of being
    // refused. The same zero fails at step 13 when a timer transition is ticked.
    v.transitionDuration = QStringLiteral("0");
    ASSERT_TRUE(CheckFrameValues(v, 640, 480).valid);
    EXPECT_EQ(v.transitionDuration, QStringLiteral("1"));
    EXPECT_EQ(FrameSettingsFromValues(v).TransitionDuration, 1000);

    v = Valid();
    // Ticking the script without any text counts as no script, so the tick is removed and the
    // check passes.
    Script(v, true, "");
    ASSERT_TRUE(CheckFrameValues(v, 640, 480).valid);
    EXPECT_FALSE(v.runScript);

    v = Valid();
    // An unticked script may hold a command that would be refused when ticked, and its text must
    // survive unchanged.
    Script(v, false, "Action.GoToFrame \"B\"");
    ASSERT_TRUE(CheckFrameValues(v, 640, 480).valid);
    EXPECT_EQ(v.script, QStringLiteral("Action.GoToFrame \"B\""));

    v = Valid();
    // Width 5 and the comma are corrected before the bar in the script fails at step 16. The
    // refusal does not undo them: the box now has the screen's 640 x 480 and the duration reads
    // 0.5.
    Video(v, VideoPlacement::AtCoordinates, "0", "5");
    v.transitionDuration = QStringLiteral("0,5");
    Script(v, true, "x = |a|");
    const FrameCheckResult result = CheckFrameValues(v, 640, 480);
    EXPECT_EQ(result.step, 16);
    EXPECT_EQ(v.videoBox[2], QStringLiteral("640"));
    EXPECT_EQ(v.videoBox[3], QStringLiteral("480"));
    EXPECT_EQ(v.transitionDuration, QStringLiteral("0.5"));
}

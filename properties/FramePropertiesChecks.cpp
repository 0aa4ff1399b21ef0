/*
 * Judges a filled-in set of frame properties and answers with the first failure or with a valid
 * result. CheckFrameValues walks its numbered steps in a fixed order, while the small helpers
 * build the result, search the script and recognise MIDI files. Numbers are read from the typed
 * text through NumberValue, so text without a leading number counts as 0. Some steps rewrite the
 * values in place, so those corrections reach the file only if the same object is saved
 * afterwards.
 */
#include "properties/FramePropertiesChecks.h"

namespace properties {
namespace {

const QString Quote = QStringLiteral("\"");

// The initialiser follows the member order of FrameCheckResult, where title comes before message,
// the reverse of the parameters here. Both are strings, so a swap would compile unnoticed.
FrameCheckResult Fail(int step, int tab, const QString& message, const QString& title = QString())
{
    return FrameCheckResult{false, step, tab, title, message};
}

// Ignores case because VBScript does. It is a plain substring search, so a word inside a string or
// comment of the script matches too.
bool Contains(const QString& text, const char* word)
{
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}

// More than four characters means there is a name before the ending: "a.mid" counts, ".mid" does
// not.
bool IsMidiFile(const FrameChannel& channel)
{
    return channel.playsFile() && channel.file.size() > 4 && channel.file.toLower().endsWith(u"mid");
}

QString TimerDurationMessage()
{
    return QStringLiteral("Please enter a valid timer duration (between 0.001 and 65 seconds).\n\n"
                          "Note: For floating-point values, use the dot ") +
           Quote + QStringLiteral(".") + Quote + QStringLiteral(" instead of the comma ") + Quote + QStringLiteral(",") + Quote;
}

QString GoToFrameMessage()
{
    return QStringLiteral("You cannot use the \"Action.GoToFrame\" command in the Frame Properties.\n\n"
                          "To go to another frame after a time, you can either use the \"Enable Timer\" options that is "
                          "under the \"General\" tab, or you can use the CreateTimedEvent VBScript command. The syntax "
                          "is:\n\nAction.CreateTimedEvent DURATION, \"Action.GoToFrame \"\"FRAME_NAME\"\"\" ");
}

const QString InvalidCharacterMessage = QStringLiteral("VBScript code must not contain the following character: |");
const QString QuitMessage = QStringLiteral(
    "You cannot use the \"Action.Quit\" command in the Frame Properties. To quit after a few seconds, use the "
    "\"Enable Timer\" options that is under the \"General\" tab.");

} // namespace

FrameCheckResult CheckFrameValues(FramePropertiesValues& v, int projectWidth, int projectHeight)
{
    if (v.picture && v.pictureFile.isEmpty())
        return Fail(1, TabGeneral, QStringLiteral("Please select a valid picture."));
    if (v.video && v.videoFile.isEmpty())
        return Fail(2, TabAction, QStringLiteral("Please select a valid video file."));
    if (v.timer && v.destination.isEmpty())
        return Fail(3, TabGeneral, QStringLiteral("Please choose a timer destination frame from the drop-down list."));
    if (v.timer) {
        // Reading stops at a comma, so "0,5" becomes 0 and is refused, hence the hint about the
        // dot in the message.
        const double seconds = NumberValue(v.seconds);
        if (seconds < 0.001 || seconds > 65)
            return Fail(4, TabGeneral, TimerDurationMessage());
    }
    // The file stores these texts between double quotes, so a quote in one would make the rest
    // of the file unreadable: refused like the other texts the dialogs store.
    const QString noQuotes = QStringLiteral("You cannot use quotation marks: ") + Quote;
    // The seconds are tested even with the timer off because they are saved either way. The
    // picture name is saved only in picture mode, so an unused one may hold a quote.
    if (v.seconds.contains(Quote) || (v.picture && v.pictureFile.contains(Quote)))
        return Fail(4, TabGeneral, noQuotes);
    if (v.video && v.videoFile.contains(Quote))
        return Fail(4, TabAction, noQuotes);
    for (const FrameChannel& channel : v.channels) {
        if (channel.playsFile() && channel.file.contains(Quote))
            return Fail(4, TabAudio, noQuotes);
    }

    const double left = NumberValue(v.videoBox[0]);
    const double top = NumberValue(v.videoBox[1]);
    const double width = NumberValue(v.videoBox[2]);
    const double height = NumberValue(v.videoBox[3]);
    const auto badSize = [](double size) { return size < 10 || size > 2049; };
    if (v.video && v.placement != VideoPlacement::FullScreen) {
        for (const QString& box : v.videoBox) {
            if (box.contains(Quote))
                return Fail(5, TabAction, noQuotes);
        }
        // The limits themselves are allowed: in a project 640 wide, a left of 640 or -640 passes,
        // while 641 or -641 fails.
        if (left > projectWidth || top > projectHeight)
            return Fail(6, TabAction, QStringLiteral("Video coordinates are bigger than project resolution (screen size)."));
        if (left < -projectWidth || top < -projectHeight)
            return Fail(7, TabAction, QStringLiteral("Please enter valid video coordinates."));
        if (v.placement == VideoPlacement::Stretched && (badSize(width) || badSize(height)))
            return Fail(8, TabAction, QStringLiteral("Please enter valid video width and height."));
    }
    // A bad size gets this far only when it is not in use (no video, full screen or plain
    // coordinates), so it is replaced without a message. One bad side resets both: 5 x 300 in a
    // 640 x 480 project becomes 640 x 480.
    if (badSize(width) || badSize(height)) {
        v.videoBox[2] = QString::number(projectWidth);
        v.videoBox[3] = QString::number(projectHeight);
    }

    if (NumberValue(v.fadeDuration) <= 0)
        return Fail(10, NoTab, QStringLiteral("Invalid Fade Duration."));
    int midiFiles = 0;
    for (const FrameChannel& channel : v.channels) {
        if (IsMidiFile(channel) && ++midiFiles == 2)
            return Fail(11, NoTab, QStringLiteral("You cannot play two MIDI files at the same time."));
    }

    // Must come before the number is read: "0,8" would otherwise count as 0.
    v.transitionDuration.replace(QLatin1Char(','), QLatin1Char('.'));
    const bool timerTransition = v.timer && v.transition;
    // A bad duration is refused only when timer and transition are both on; otherwise "1" takes
    // its place, so a positive number is saved.
    if (NumberValue(v.transitionDuration) <= 0) {
        if (timerTransition)
            return Fail(13, TabGeneral, QStringLiteral("Invalid Transition Duration."));
        v.transitionDuration = QStringLiteral("1");
    }
    if (timerTransition && v.transitionName.isEmpty())
        return Fail(15, TabGeneral, QStringLiteral("Please select a transition from the drop-down list."),
                    QStringLiteral("No Transition Selected"));

    // A script stores its double quotes as bars, so a bar would come back as a quote: refused
    // whether the script runs or not. An unticked script does not run, so the frame commands it
    // holds are kept as typed rather than thrown away.
    if (v.script.contains(QLatin1Char('|')))
        return Fail(16, TabAdvanced, InvalidCharacterMessage, QStringLiteral("Invalid Character"));
    // A timed event carries the frame command as text inside its own argument, so finding
    // CreateTimedEvent anywhere in the script lifts both refusals below.
    const bool createsTimedEvent = Contains(v.script, "Action.CreateTimedEvent");
    if (v.runScript && Contains(v.script, "Action.GoToFrame") && !createsTimedEvent)
        return Fail(18, TabAdvanced, GoToFrameMessage(), QStringLiteral("Invalid VBScript Command"));
    if (v.runScript && Contains(v.script, "Action.Quit") && !createsTimedEvent)
        return Fail(20, TabAdvanced, QuitMessage, QStringLiteral("Invalid VBScript Command"));
    if (v.runScript && v.script.isEmpty())
        v.runScript = false;
    return {};
}

} // namespace properties

/*
 * Checks the hotspot dialog's values against the project's files and size, and returns the first
 * failure with its row number and page. CheckHotspotValues runs its steps in order; some correct a
 * value in place instead of failing, and those changes remain even if a later step refuses. The
 * environment supplies the folders, the project size and the question asked before a closing
 * hotspot is accepted. File searches join folder and name directly, so the folder paths need their
 * trailing separator.
 */
#include "properties/HotspotChecks.h"

#include "platform/FileLookup.h"
#include "storage/Validation.h"

#include <QDir>

namespace properties {
namespace {

HotspotCheckResult Fail(int row, int page, const QString& message, const QString& title = QString())
{
    HotspotCheckResult result;
    result.valid = false;
    result.row = row;
    result.page = page;
    result.message = message;
    result.title = title;
    return result;
}

// Leaves the message empty and raises a flag instead, so the caller has to look at noQuotes to
// tell this refusal from one without text.
HotspotCheckResult NoQuotes(int row, int page)
{
    HotspotCheckResult result = Fail(row, page, QString());
    result.noQuotes = true;
    return result;
}

// The search for the joined path: an empty name searches the folder itself, which finds its
// first file when it has one.
bool FileSearchFinds(const QString& folder, const QString& name)
{
    if (!name.isEmpty())
        return platform::FileExists(folder + name);
    // The empty folder is ruled out first because QDir treats an empty path as the current
    // directory, whose files would then count as a match.
    if (folder.isEmpty() || !platform::FolderExists(folder))
        return false;
    return !QDir(platform::ResolvePath(folder)).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
}

// The row must have its file entry selected, and the name must be longer than the bare ending:
// "a.mid" counts, ".mid" does not.
bool PlaysMidiFile(const HotspotSoundRow& row)
{
    return row.selected == HotspotSoundRow::FileEntry && row.file.size() > 4 && row.file.right(3).toLower() == QLatin1String("mid");
}

// Both limits are included, so 10 x 2049 is valid and 9 x 300 is not.
bool SizeIsValid(double width, double height)
{
    return width >= 10 && height >= 10 && width <= 2049 && height <= 2049;
}

} // namespace

HotspotCheckResult CheckHotspotValues(HotspotDialogValues& v, const HotspotCheckEnvironment& env)
{
    // Comes before every check, so the cursor is filled in even when the values are then refused.
    if (v.cursor.isEmpty())
        v.cursor = QStringLiteral("DEFAULT");
    const bool picture = v.look == HotspotLook::Picture;
    const bool loopingVideo = v.look == HotspotLook::LoopingVideo;

    if (picture && v.pictureFile.isEmpty())
        return Fail(1, PageGeneral, QStringLiteral("You have chosen to use a picture for the hotspot background but you have not selected any valid picture."));
    // Relies on the step before it: with an empty name this would test the folder path alone and
    // report the wrong problem.
    if (picture && !platform::FileExists(env.areasPath + v.pictureFile))
        return Fail(2, PageGeneral, QStringLiteral("You have chosen to use a picture for the hotspot background but the selected picture does not exist anylonger."));
    // An empty name passes here when the frames folder holds any file and is then caught by step
    // 9. With no file in the folder, the author gets this message instead.
    if (loopingVideo && !FileSearchFinds(env.framesPath, v.loopingVideoFile))
        return Fail(3, PageGeneral, QStringLiteral("You have chosen to play a video file but the selected file does not exist anylonger."));
    if (v.goToFrame && v.targetFrame.isEmpty())
        return Fail(4, PageGeneral, QStringLiteral("You have chosen to go to another frame but you have not selected any valid frame."));
    if (v.showMessage && v.message.isEmpty())
        return Fail(5, PageAction, QStringLiteral("You have chosen to display a text message but you have not entered any text."));
    if (v.playVideo && v.videoFile.isEmpty())
        return Fail(6, PageAction, QStringLiteral("You have chosen to play a video but you have not selected any valid video file."));
    if (v.addItem && v.item.isEmpty())
        return Fail(7, PageItem, QStringLiteral("You have chosen to pick up an item but you have not selected any valid item."));
    if (v.quit && v.goToFrame)
        return Fail(8, PageAction, QStringLiteral("You cannot close the program and go to another frame at the same time."));
    if (loopingVideo && v.loopingVideoFile.isEmpty())
        return Fail(9, PageGeneral, QStringLiteral("You have chosen to play a video file but you have not selected any valid file."));
    // Only 0 is refused, which includes text that does not start with a number; a negative speed
    // passes. For the play count below it is the other way round: 0 and empty text pass, negative
    // numbers do not.
    if (loopingVideo && NumberValue(v.loopingVideoSpeed) == 0)
        return Fail(10, PageGeneral, QStringLiteral("The value used for the looping video speed is invalid."));
    if (loopingVideo && NumberValue(v.loopingVideoPlayCount) < 0)
        return Fail(11, PageGeneral, QStringLiteral("The value used for the looping video number of loops is invalid."));
    // With the transition off, a bad duration is replaced rather than reported, so a hidden
    // mistake does not block the dialog.
    if (NumberValue(v.transitionDuration) <= 0) {
        if (v.transition)
            return Fail(12, PageGeneral, QStringLiteral("Invalid Transition Duration."));
        v.transitionDuration = QStringLiteral("1");
    }
    // Tested whether or not a sound uses a fade, and not corrected silently like the transition
    // duration.
    if (NumberValue(v.fadeDuration) <= 0)
        return Fail(13, PageAudio, QStringLiteral("Invalid Fade Duration."));
    int midiFiles = 0;
    for (const HotspotSoundRow& row : v.sounds) {
        // The counter rises only for MIDI rows, because && skips the increment for the others; the
        // second one ends the check.
        if (PlaysMidiFile(row) && ++midiFiles == 2)
            return Fail(14, PageAudio, QStringLiteral("You cannot play two MIDI files at the same time."));
    }
    if (v.transition && v.transitionName.isEmpty())
        return Fail(15, PageGeneral, QStringLiteral("Please select a transition style from the drop-down list."),
                    QStringLiteral("No Transition Selected"));
    if (v.script.contains(u'|')) {
        // An unticked script is refused as well: emptying it unasked would lose the author's code.
        return Fail(16, PageAdvanced, QStringLiteral("VBScript code must not contain the following character: |"),
                    QStringLiteral("Invalid Character"));
    }
    if (v.runScript && v.script.isEmpty())
        v.runScript = false;
    if (v.quit) {
        // Asked only once the steps above have passed, although a later step can still refuse
        // after a yes. Without a callback the answer counts as no, and the empty message leaves
        // nothing to show, since the author has just answered.
        const bool yes = env.confirmClose && env.confirmClose();
        if (!yes)
            return Fail(18, PageAction, QString());
    }
    if (storage::ContainsQuote(v.message))
        return NoQuotes(19, PageAction); // ticked or not: an unticked message is not emptied unasked
    if (v.playVideo && v.placement != VideoPlacement::FullScreen) {
        for (const QString& field : v.videoRectangle) {
            if (storage::ContainsQuote(field))
                return NoQuotes(20, PageAction);
        }
        const double left = NumberValue(v.videoRectangle[0]);
        const double top = NumberValue(v.videoRectangle[1]);
        // Coordinates may lie off screen by up to one project size: at 800 wide, -800 to 800
        // passes and 801 does not.
        if (left > env.projectWidth || top > env.projectHeight)
            return Fail(21, PageAction, QStringLiteral("Video coordinates are bigger than project resolution (screen size)."));
        if (left < -env.projectWidth || top < -env.projectHeight)
            return Fail(22, PageAction, QStringLiteral("Please enter valid video coordinates."));
        if (v.placement == VideoPlacement::Stretched
            && !SizeIsValid(NumberValue(v.videoRectangle[2]), NumberValue(v.videoRectangle[3])))
            return Fail(23, PageAction, QStringLiteral("Please enter valid video width and height."));
    }
    // A stretched video that is to be played has already been refused for a bad size, so this
    // affects only sizes not in use. Both sides are reset together: 0 x 200 in an 800 x 600
    // project becomes 800 x 600.
    if (!SizeIsValid(NumberValue(v.videoRectangle[2]), NumberValue(v.videoRectangle[3]))) {
        v.videoRectangle[2] = QString::number(env.projectWidth);
        v.videoRectangle[3] = QString::number(env.projectHeight);
    }
    return {};
}

} // namespace properties

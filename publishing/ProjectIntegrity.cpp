/*
 * Walks the frames and their hotspots, tests their links to frames, pictures, variables and
 * cursors against the collections, and gathers a line of text for each problem.
 * CheckProjectIntegrity looks at the initial frame and then calls checkFrame for each frame, which
 * passes the frame's hotspots to checkHotspot. IntegrityWalk carries what they share: the
 * collections, the options, the problem list and the mark that the cursor rule has been explained.
 * Repairs are written to the records at once, so later tests of the same record see the repaired
 * values. An exception ends the walk but keeps the problems found so far.
 */
#include "publishing/ProjectIntegrity.h"

#include "publishing/PublishingErrors.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

namespace publishing {

namespace {

const QString Quote = QStringLiteral("\"");

// State of one check. It refers to the caller's collections, so it must not outlive the call.
// CheckProjectIntegrity fills it by position, so the order of the first members matters.
struct IntegrityWalk {
    ProjectCollection& frames;
    const ProjectCollection& files;
    const ProjectCollection& variables;
    bool repair;
    bool skipCursorCheck;
    QStringList problems;
    bool cursorRuleShown = false;

    void report(const QString& text) { problems.append(text); }

    void checkFrame(ProjectRecord& frame);
    void checkHotspot(const QString& frameName, ProjectRecord& hotspot);
    // Does nothing unless repairing. Style 0 makes the picture tests in checkFrame pass over the
    // frame; "back" then reads as the text "0", so look at the style before using it as a file
    // name.
    void switchToBlackBackground(ProjectRecord& frame)
    {
        if (!repair)
            return;
        frame.replace(QStringLiteral("style"), 0);
        frame.replace(QStringLiteral("back"), 0);
    }
};

void IntegrityWalk::checkFrame(ProjectRecord& frame)
{
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    const qint32 target = storage::ProjectSettings().TargetPlatform;
    const QString name = frame.text(QStringLiteral("name"));
    const QString inFrame = QStringLiteral("\"") + name + Quote;

    if (frame.number(QStringLiteral("style")) == 1) {
        const QString back = frame.text(QStringLiteral("back"));
        // Only the collection is searched, not the disk. With files from
        // CreateCollectionWithFiles, a picture whose extension is not among the listed patterns
        // therefore counts as missing even if it exists.
        if (!CollectionKeyExists(files, paths.FramesPath + back)) {
            report(QStringLiteral("- The background picture of the frame ") + inFrame +
                   QStringLiteral(" was not found. The name of the missing file is: ") + back);
            switchToBlackBackground(frame);
        }
    }
    // The style is read again because the repair above may just have set it to 0. Without repair,
    // a missing .bmp on target 1 gives two lines, one for the absence and one for the type.
    if (frame.number(QStringLiteral("style")) == 1) {
        const QString back = frame.text(QStringLiteral("back"));
        const QString extension = storage::GetLowerCaseExtension(back);
        // A .bmp background is refused on target 1 only, whereas .emf and .wmf are refused on
        // every target.
        if (extension == u"bmp" && target == 1) {
            report(QStringLiteral("- The background picture of the frame ") + inFrame +
                   QStringLiteral(" is a .BMP picture (") + back +
                   QStringLiteral("). The target platform that you have chosen only supports .JPG (JPEG) and .GIF pictures."));
            switchToBlackBackground(frame);
        } else if (extension == u"emf" || extension == u"wmf") {
            report(QStringLiteral("- The background picture of the frame ") + inFrame +
                   QStringLiteral(" is either EMF or WMF (") + back +
                   QStringLiteral("). The target platform that you have chosen only supports .JPG (JPEG), .GIF, and, in "
                                  "some cases, .BMP pictures."));
            switchToBlackBackground(frame);
        }
    }

    if (frame.boolean(QStringLiteral("timerenabled"))) {
        const QString destination = frame.text(QStringLiteral("timerdestframe"));
        // An empty destination counts as missing, since CollectionKeyExists is false for an empty
        // key. An enabled timer must name a frame.
        if (!CollectionKeyExists(frames, destination)) {
            report(QStringLiteral("- The frame named ") + inFrame + QStringLiteral(" has a timer that is linked to the frame \"") +
                   destination + QStringLiteral("\", which does not exist."));
            if (repair)
                frame.replace(QStringLiteral("timerenabled"), false);
        }
    }

    // Throws if the frame record has no hotspot collection, which ends the whole walk; attach the
    // hotspots before checking.
    ProjectCollection& hotspots = frame.hotspots();
    // Positions start at 1. Repairs change values inside the records and remove no hotspot, so the
    // positions hold during the loop.
    for (int n = 1; n <= hotspots.Count(); ++n)
        checkHotspot(name, RecordAt(hotspots, n));
}

void IntegrityWalk::checkHotspot(const QString& frameName, ProjectRecord& hotspot)
{
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    const qint32 target = storage::ProjectSettings().TargetPlatform;
    const QString inFrame = QStringLiteral("\"") + frameName + Quote;

    const QString destination = hotspot.text(QStringLiteral("destframe"));
    // Unlike a frame's timer, a hotspot with an empty destination is passed over without a report.
    // The repair switches off the jump and leaves the name in "destframe".
    if (hotspot.number(QStringLiteral("gotoanotherframe")) != 0 && !destination.isEmpty() &&
        !CollectionKeyExists(frames, destination)) {
        report(QStringLiteral("- One of the hotspots in the frame ") + inFrame + QStringLiteral(" is linked to the frame \"") +
               destination + QStringLiteral("\", which does not exist."));
        if (repair)
            hotspot.replace(QStringLiteral("gotoanotherframe"), 0);
    }

    const QString picture = hotspot.text(QStringLiteral("picture"));
    // The picture matters only while its option is on; the repair turns the option off and keeps
    // the file name.
    if (hotspot.boolean(QStringLiteral("appearanceoption1")) && !CollectionKeyExists(files, paths.AreasPath + picture)) {
        report(QStringLiteral("- One of the pictures used in frame ") + inFrame +
               QStringLiteral(" was not found. The name of the missing file is: ") + picture);
        if (repair)
            hotspot.replace(QStringLiteral("appearanceoption1"), false);
    }
    // Asked again so that a picture just switched off is not also judged by its type.
    if (hotspot.boolean(QStringLiteral("appearanceoption1"))) {
        const QString extension = storage::GetLowerCaseExtension(picture);
        // The file list includes .ico and .cur from the Areas folder, so such pictures pass the
        // test for existence and are caught here by their extension.
        if (extension == u"bmp" && target == 1) {
            report(QStringLiteral("- One of the hotspots of the frame ") + inFrame +
                   QStringLiteral(" is associated with a .BMP picture (") + picture +
                   QStringLiteral("). The target platform that you have chosen only supports .JPG (JPEG) and .GIF pictures."));
            if (repair)
                hotspot.replace(QStringLiteral("appearanceoption1"), false);
        } else if (extension == u"ico" || extension == u"cur" || extension == u"emf" || extension == u"wmf") {
            report(QStringLiteral("- One of the hotspots of the frame ") + inFrame +
                   QStringLiteral(" is associated with a picture which type is not supported by the target platform (") +
                   picture +
                   QStringLiteral("). Only the following picture types are supported: .JPG (JPEG), .GIF and, in some "
                                  "cases, .BMP."));
            if (repair)
                hotspot.replace(QStringLiteral("appearanceoption1"), false);
        }
    }

    // These lists are checked whether or not the option that uses them is on, so an unknown name
    // in an inactive list is reported too.
    for (const char* key : {"variablestochangeto0", "variablestochangeto1", "variablestoinvert", "variablesmustbe0",
                            "variablesmustbe1"}) {
        const QString listKey = QString::fromLatin1(key);
        // This is a copy; removals reach the record only through the replace after the loop.
        QStringList names = hotspot.list(listKey);
        bool changed = false;
        // Runs from the end so that a removal does not shift names still to be checked: taking B
        // out of A, B, C moves only C, which is already done. Problems of one list are thus
        // reported last name first.
        for (qsizetype i = names.size() - 1; i >= 0; --i) {
            if (CollectionKeyExists(variables, names[i]))
                continue;
            report(QStringLiteral("- One of the hotspots in the frame ") + inFrame +
                   QStringLiteral(" uses the variable named \"") + names[i] + QStringLiteral("\", which does not exist."));
            if (repair) {
                names.removeAt(i);
                changed = true;
            }
        }
        if (changed)
            hotspot.replace(listKey, names);
    }

    if (!skipCursorCheck && storage::IsPortableTarget()) {
        const QString cursor = hotspot.text(QStringLiteral("mousepointer"));
        // An empty cursor and "default" need no file. For "hand.cur" the key ends in "hand.png",
        // because the test is for the PNG of the same name, not for the cursor file itself.
        if (!cursor.isEmpty() && cursor.compare(u"default", Qt::CaseInsensitive) != 0 &&
            !CollectionKeyExists(files, paths.IconsPath + storage::RemoveExtension(cursor) + QStringLiteral(".png"))) {
            // The rule is explained once per walk, before the first missing cursor; later ones add
            // only their own line.
            if (!cursorRuleShown) {
                // A handheld target always has its name.
                const QString platformName = storage::TargetPlatformName(storage::ProjectSettings().TargetPlatform);
                report(QStringLiteral("- When compiling for ") + platformName +
                       QStringLiteral(", for every cursor there must be two files with the same name: one with the .ICO or "
                                      ".CUR extension (used for previewing the project on Windows) and one with the PNG "
                                      "extension, used for the playing the project on ") +
                       platformName + u'.');
                cursorRuleShown = true;
            }
            report(QStringLiteral("- The cursor named \"") + storage::RemoveExtension(cursor) + QStringLiteral(".png") +
                   QStringLiteral("\" was not found. That cursor is used in frame ") + inFrame + u'.');
            // An empty name passes the test above, so a second check of the repaired record finds
            // nothing here.
            if (repair)
                hotspot.replace(QStringLiteral("mousepointer"), QString());
        }
    }

    const QString message = hotspot.text(QStringLiteral("textmessage"));
    // Only the pair CR LF counts as a line break, and a message that is not displayed is not
    // checked.
    if (hotspot.number(QStringLiteral("displaymessage")) != 0 && message.contains(QStringLiteral("\r\n"))) {
        report(QStringLiteral("- One of the hotspots in the frame ") + inFrame +
               QStringLiteral(" contains a multi-line text message (currently not supported on the selected target "
                              "platform)."));
        // QString::replace changes the string it is called on, so it works on a copy of the const
        // message. A message of two lines becomes one line with a space at the joint.
        if (repair)
            hotspot.replace(QStringLiteral("textmessage"), QString(message).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    }
}

} // namespace

QStringList CheckProjectIntegrity(ProjectCollection& frames, const ProjectCollection& files,
                                  const ProjectCollection& variables, bool repair, bool skipCursorCheck,
                                  std::optional<ExportFailure>& failure)
{
    // Clears a failure left by an earlier call, so an empty value on return means that the walk
    // reached its end.
    failure.reset();
    IntegrityWalk walk{frames, files, variables, repair, skipCursorCheck, {}};
    try {
        const QString initialFrame = storage::ProjectSettings().InitialFrame;
        // This problem is only reported: repair picks no other initial frame. An empty setting is
        // reported as well.
        if (!CollectionKeyExists(frames, initialFrame))
            walk.report(QStringLiteral("- The frame that you have chosen as the \"initial frame\" is missing. The frame "
                                       "was named \"") +
                        initialFrame + QStringLiteral("\"."));
        for (int i = 1; i <= frames.Count(); ++i)
            walk.checkFrame(RecordAt(frames, i));
    } catch (...) {
        failure = ExportFailure(ExportFailure::ConsistencyCheck, CurrentErrorDescription());
    }
    return walk.problems;
}

} // namespace publishing

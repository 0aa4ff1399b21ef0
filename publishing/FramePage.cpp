/*
 * Writes one frame of a project as an HTML page that relies on script in its parent window. Two
 * flags of the form shape it: one adds picture cursors and pointer handlers, the other counts
 * loaded images and shows the frame when the count runs out. A script part fills an array with the
 * hotspots, then the body lays out preloaded pictures, the background, the hotspot elements and
 * the hidden message parts. Script and body number the hotspots from 1 in the same order, and the
 * handlers pass that number to the parent, so the loops must stay in step.
 */
#include "publishing/FramePage.h"

#include "publishing/ExportCommon.h"
#include "publishing/PortableUtilities.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"

namespace publishing {

namespace {

// The pointer may be empty or spell the word in any case; such hotspots get no cursor picture.
bool IsDefaultPointer(const QString& pointer)
{
    return pointer.isEmpty() || pointer.compare(u"default", Qt::CaseInsensitive) == 0;
}

// The "id" of the pointer's PNG twin in the Icons folder; empty when it has none.
QString CursorPictureId(const QString& pointer, const ProjectCollection& files)
{
    if (IsDefaultPointer(pointer))
        return QString();
    // The key swaps the extension: a pointer "hand.cur" is looked up as "hand.png" under
    // IconsPath. The existence test comes first so that RecordOf is asked only for a key that is
    // there.
    const QString key = storage::ProjectPaths().IconsPath + storage::RemoveExtension(pointer) + QStringLiteral(".png");
    return CollectionKeyExists(files, key) ? RecordOf(files, key).text(QStringLiteral("id")) : QString();
}

// The page refers to a picture by its record, not by its project name: a record whose id is 12
// gives "12.a".
QString PictureFile(const ProjectCollection& files, const QString& folder, const QString& name)
{
    return RecordOf(files, folder + name).text(QStringLiteral("id")) + QStringLiteral(".a");
}

// The frame's timer as the page engine starts it: the destination page and the delay with the
// page's own start time added; empty when the frame has no timer.
QString FrameTimerCall(const FramePageForm& form, const ProjectRecord& frame, const ProjectCollection& frames)
{
    const double milliseconds = FrameTimerMilliseconds(frame);
    if (milliseconds <= 0)
        return QString();
    // The target page is named by the frame's id and the form's suffix. A frame delay of 2000 ms
    // is passed as 3500. The argument stands in double quotes because the call may be placed
    // inside an onload attribute held in single quotes.
    return QStringLiteral("parent.addFrameTimer(\"") +
           RecordOf(frames, frame.text(QStringLiteral("timerdestframe"))).text(QStringLiteral("id")) + form.pageSuffix +
           QStringLiteral("\", ") + GeneralNumber(milliseconds + 1500) + QStringLiteral(");");
}

} // namespace

void WriteFramePage(QIODevice& page, const FramePageForm& form, const ProjectRecord& frame,
                    const ProjectCollection& frames, const ProjectCollection& variables, const ProjectCollection& files)
{
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    const ProjectCollection& hotspots = frame.hotspots();
    const int count = hotspots.Count();
    // Style 1 makes "back" the name of a picture in FramesPath; with other styles the same field
    // is read as a colour number.
    const bool pictureBackground = frame.number(QStringLiteral("style")) == 1;
    const QString timer = FrameTimerCall(form, frame, frames);
    const QString sceneWidth = QString::number(form.sceneWidth);

    // writeHead has to leave a script element open, since the lines that follow are script and the
    // closing tag comes only after the hotspot loop.
    form.writeHead(page);
    if (form.countsLoadedElements) {
        // Must equal the number of images that call elementLoaded: three hotspots with a picture
        // background give 4. With one too many the counter would not reach 0, so showNextFrame
        // would not be called nor the timer started.
        PrintLineToFile(page, QStringLiteral("var remainingElementsToLoad = ") +
                                  QString::number(count + (pictureBackground ? 1 : 0)) + u';');
        PrintLineToFile(page, QStringLiteral("function elementLoaded(){"));
        PrintLineToFile(page, QStringLiteral("  remainingElementsToLoad--;"));
        PrintLineToFile(page, QStringLiteral("  if (remainingElementsToLoad == 0){"));
        PrintLineToFile(page, QStringLiteral("    parent.showNextFrame();"));
        if (!timer.isEmpty())
            PrintToFile(page, timer);
        PrintLineToFile(page, QStringLiteral("  }"));
        PrintLineToFile(page, QStringLiteral("}"));
    }
    PrintLineToFile(page, QStringLiteral("var hotspotsCount = ") + QString::number(count) + u';');
    PrintLineToFile(page, QStringLiteral("var hotspot;"));
    PrintLineToFile(page, QStringLiteral("hotspot = new Array;"));
    // Counts from 1, so this loop leaves entry 0 of the script array unset; 0 is the number the
    // background passes to its handler.
    for (int i = 1; i <= count; ++i) {
        const ProjectRecord& hotspot = RecordAt(hotspots, i);
        QString link;
        const QString destination = hotspot.text(QStringLiteral("destframe"));
        if (hotspot.number(QStringLiteral("gotoanotherframe")) != 0 && !destination.isEmpty())
            link = RecordOf(frames, destination).text(QStringLiteral("id")) + form.pageSuffix;
        // This value enters the script as an expression without added quotes, so the default
        // carries its own pair while a cursor becomes a reference such as parent.c12.src.
        QString pointer = QStringLiteral("''");
        QString restart;
        if (form.followsPointer) {
            const QString cursor = CursorPictureId(hotspot.text(QStringLiteral("mousepointer")), files);
            if (!cursor.isEmpty())
                pointer = QStringLiteral("parent.c") + cursor + QStringLiteral(".src");
            // The picture is named here under the same conditions in which the element below gets
            // an empty src. If the two differed, it would be named in both places or in neither.
            if (hotspot.boolean(QStringLiteral("restartanimation")) && hotspot.boolean(QStringLiteral("appearanceoption1")))
                restart = PictureFile(files, paths.AreasPath, hotspot.text(QStringLiteral("picture")));
        }
        PrintLineToFile(page, QStringLiteral("hotspot[") + QString::number(i) + QStringLiteral("] = new parent.hotspotClass('") +
                                  link + QStringLiteral("',") + pointer + QStringLiteral(",'") + restart + QStringLiteral("',") +
                                  HotspotListAndMessageArguments(hotspot, variables) + QStringLiteral(");"));
    }
    PrintLineToFile(page, QStringLiteral("</script>"));
    PrintLineToFile(page, QStringLiteral("</head>"));

    // The attribute quotes are split over the pieces: the one opened here is closed at the start
    // of the onload text, and the one onload opens is closed by the print below. That leaves room
    // for the timer call in between.
    QString body = QStringLiteral("<body bgcolor='");
    body += pictureBackground ? QStringLiteral("000000") : ConvertColor(3, {qint64(frame.number(QStringLiteral("back")))});
    if (form.countsLoadedElements) {
        body += QStringLiteral("' onLoad='parent.initializeFrame();");
    } else {
        body += QStringLiteral("' onload='parent.initializeFrame();");
        // The other kind of page starts its timer in elementLoaded instead, once its images are
        // in.
        if (!timer.isEmpty())
            body += u' ' + timer;
    }
    PrintLineToFile(page, body + QStringLiteral("'>"));
    PrintLineToFile(page, QStringLiteral("<div id='textBackgroundPreload' style='position:absolute; left:0px; top:0px;'><img "
                                         "width=1 height=1 src='") +
                              form.textBackgroundPicture + QStringLiteral("' /></div>"));
    PrintLineToFile(page, QStringLiteral("<div id='hourglassPreload' style='position:absolute; left:0px; top:0px;'><img width=1 "
                                         "height=1 src='") +
                              form.hourglassPicture + QStringLiteral("' /></div>"));

    if (form.followsPointer) {
        // The frame's distinct pointers in the order they first appear; one without its PNG twin
        // keeps its number but preloads nothing.
        QStringList pointers;
        for (int i = 1; i <= count; ++i) {
            const QString pointer = RecordAt(hotspots, i).text(QStringLiteral("mousepointer"));
            // The default test ignores case but the search for duplicates does not, so "Hand.cur"
            // and "hand.cur" get a number each.
            if (!IsDefaultPointer(pointer) && !pointers.contains(pointer, Qt::CaseSensitive))
                pointers.append(pointer);
        }
        for (int k = 1; k <= pointers.size(); ++k) {
            const QString id = CursorPictureId(pointers[k - 1], files);
            if (!id.isEmpty())
                PrintLineToFile(page, QStringLiteral("<div id='cursor") + QString::number(k) +
                                          QStringLiteral("' style='position:absolute; left:0px; top:0px;'><img width=1 "
                                                         "height=1 src='") +
                                          id + QStringLiteral(".a' /></div>"));
        }
    }

    if (pictureBackground) {
        // Comes before the hotspots, as positioned elements without a z-index are painted in
        // document order and it would otherwise cover them.
        QString background = QStringLiteral("<div id='background' style='position:absolute; left:0px; top:0px; width:") +
                             sceneWidth + QStringLiteral("px; height:") + QString::number(form.sceneHeight) +
                             QStringLiteral("px;'");
        if (form.followsPointer)
            background += QStringLiteral(" onmouseover='parent.backgroundInHandler(0,this)'");
        background += QStringLiteral("><img src='") + PictureFile(files, paths.FramesPath, frame.text(QStringLiteral("back"))) +
                      u'\'';
        if (form.countsLoadedElements)
            background += QStringLiteral(" onLoad='elementLoaded();'");
        PrintLineToFile(page, background + QStringLiteral(" /></div>"));
    }
    for (int i = 1; i <= count; ++i) {
        const ProjectRecord& hotspot = RecordAt(hotspots, i);
        const QString n = QString::number(i);
        const HotspotPixels rectangle = HotspotElementRectangle(hotspot);
        const QString width = QString::number(rectangle.width);
        const QString height = QString::number(rectangle.height);
        // The tag is left open here; each of the two branches adds its own attributes and the
        // closing bracket.
        QString element = QStringLiteral("<div id='hotspot") + n + QStringLiteral("' style='position:absolute; left:") +
                          GeneralNumber(rectangle.left) + QStringLiteral("px; top:") + GeneralNumber(rectangle.top) +
                          QStringLiteral("px; width:") + width + QStringLiteral("px; height:") + height + QStringLiteral("px;'");
        const bool picture = hotspot.boolean(QStringLiteral("appearanceoption1"));
        if (form.followsPointer) {
            // The element takes the clicks; a picture that restarts its animation is set by the engine.
            element += QStringLiteral(" onclick='parent.doHotspotClick(") + n +
                       QStringLiteral(")' onmouseover='parent.hotspotInHandler(") + n + QStringLiteral(",this)'>");
            if (picture) {
                element += QStringLiteral("<img id='hotspotImg") + n + QStringLiteral("' src='");
                if (!hotspot.boolean(QStringLiteral("restartanimation")))
                    element += PictureFile(files, paths.AreasPath, hotspot.text(QStringLiteral("picture")));
                element += QStringLiteral("' />");
            }
        } else {
            // The picture takes the clicks; a hotspot without one is a transparent picture of its size.
            const QString source = picture ? PictureFile(files, paths.AreasPath, hotspot.text(QStringLiteral("picture"))) + u'\''
                                           : QStringLiteral("transparent.gif' width=") + width + QStringLiteral(" height=") +
                                                 height;
            element += QStringLiteral("><img id='hotspotImg") + n + QStringLiteral("' src='") + source +
                       QStringLiteral(" onClick='parent.doHotspotClick(") + n + QStringLiteral(");'");
            if (form.countsLoadedElements)
                element += QStringLiteral(" onLoad='elementLoaded();'");
            element += QStringLiteral(" />");
        }
        PrintLineToFile(page, element + QStringLiteral("</div>"));
    }
    // This element can lie over a hotspot and catch its click, so it passes the click on with the
    // index the parent holds as current. Its image is written without a source.
    if (form.followsPointer)
        PrintLineToFile(page,
                        QStringLiteral("<div id='cursor' style='position:absolute; left:0px; top:0px; width:1px; height:1px; "
                                       "visibility:hidden' onclick='parent.doHotspotClick(parent.currentHotspotIndex)' "
                                       "onmousemove='if (window.event){parent.posX = event.clientX; parent.posY = "
                                       "event.clientY;};parent.cursorMoveHandler()'>  <img width=64 height=64 src='' "
                                       "id='cursorImage'/> </div>"));
    // This bar, the message and the hourglass start hidden and follow the hotspots in the page, so
    // they are painted above them once shown.
    PrintLineToFile(page, QStringLiteral("<div id='textBackground' style='position:absolute; left:0px; top:") +
                              QString::number(form.textBackgroundTop) + QStringLiteral("px; visibility:hidden;'><img width=") +
                              sceneWidth + QStringLiteral(" height=27 src='") + form.textBackgroundPicture +
                              QStringLiteral("' /></div>"));
    PrintLineToFile(page, QStringLiteral("<div id='message' style='position:absolute; color:#FFFFFF; text-align:center; left:0px; "
                                         "top:") +
                              QString::number(form.messageTop) + QStringLiteral("px; width:") + sceneWidth +
                              QStringLiteral("px; height:32px; visibility:hidden'>_</DIV>"));
    PrintLineToFile(page, QStringLiteral("<div id='hourglass' style='position:absolute; left:") +
                              QString::number(form.hourglassLeft) + QStringLiteral("px; top:") +
                              QString::number(form.hourglassTop) +
                              QStringLiteral("px; visibility:hidden;'><img width=32 height=64 src='") + form.hourglassPicture +
                              QStringLiteral("' /></div>"));
    // Written as they are while the body is still open, after the elements they may refer to.
    for (const QString& line : form.closingLines)
        PrintLineToFile(page, line);
    PrintLineToFile(page, QStringLiteral("</body>"));
    PrintLineToFile(page, QStringLiteral("</html>"));
}

} // namespace publishing

#pragma once
// The page of one frame, as both exports write it: the head, the frame's hotspots for the page
// engine, the body with the background, the hotspot elements and the message and hourglass
// layers. The web pages and the handheld package differ only in what their form holds.
#include "publishing/ProjectDataStructure.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

namespace publishing {

struct FramePageForm {
    // The ending of a frame page's name, as links and timers name it (".htm", ".a").
    QString pageSuffix;
    // Writes the page's head up to its opening script tag.
    std::function<void(QIODevice& page)> writeHead;
    // The web pages: the script counts the elements still loading (the background picture and
    // each hotspot picture) and starts the frame's timer when all are in. Otherwise the body's
    // onload starts the timer.
    bool countsLoadedElements = false;
    // The handheld pages: each hotspot names its pointer picture and the picture that restarts
    // its animation, the frame preloads its pointers and has a pointer layer, and the elements
    // answer the pointer moving over them.
    bool followsPointer = false;
    // The names of the text band's and the hourglass's pictures.
    QString textBackgroundPicture;
    QString hourglassPicture;
    // The scene's size in pixels, and where the text band, the message and the hourglass lie.
    qint32 sceneWidth = 0;
    qint32 sceneHeight = 0;
    qint32 textBackgroundTop = 0;
    qint32 messageTop = 0;
    qint32 hourglassLeft = 0;
    qint32 hourglassTop = 0;
    // Lines written last in the body.
    QStringList closingLines;
};

void WriteFramePage(QIODevice& page, const FramePageForm& form, const ProjectRecord& frame,
                    const ProjectCollection& frames, const ProjectCollection& variables, const ProjectCollection& files);

} // namespace publishing

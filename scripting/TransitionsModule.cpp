/*
 * Keeps the shared transition state and turns a kind and a progress into an alpha, a box position
 * or a whole picture. TransitionNameOf and TransitionNumberOf make the name list when its count is
 * 0; GetTransitionIndex and TransitionsComboEntries take the list as it stands. A slide moves a
 * double-sized box, so SlideMovingPicture and SlideBoxPosition must agree on which picture fills
 * its first half.
 */
#include "scripting/TransitionsModule.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace scripting {

TransitionsModuleState& TransitionsModule()
{
    static TransitionsModuleState state;
    return state;
}

void InitTransitionsList()
{
    TransitionsModuleState& state = TransitionsModule();
    state.TransitionNames = {QString(), QStringLiteral("Alphablending"), QStringLiteral("Slide Left"),
                             QStringLiteral("Slide Right"), QStringLiteral("Slide Up"), QStringLiteral("Slide Down")};
    state.TransitionsCount = 5;
}

QString TransitionNameOf(int number)
{
    if (TransitionsModule().TransitionsCount == 0)
        InitTransitionsList();
    const QStringList& names = TransitionsModule().TransitionNames;
    return number >= 0 && number < names.size() ? names[number] : QString();
}

qint16 TransitionNumberOf(const QString& name)
{
    if (TransitionsModule().TransitionsCount == 0)
        InitTransitionsList();
    return GetTransitionIndex(name);
}

QStringList TransitionsComboEntries()
{
    const TransitionsModuleState& state = TransitionsModule();
    // Starts at 1 to leave out the empty name of transition 0; a list not yet made gives no
    // entries.
    return state.TransitionNames.mid(1, state.TransitionsCount);
}

qint16 GetTransitionIndex(const QString& name)
{
    const TransitionsModuleState& state = TransitionsModule();
    // An unknown name therefore gives the same 0 as the empty name.
    qint16 found = 0;
    for (int i = 0; i <= state.TransitionsCount && i < state.TransitionNames.size(); ++i) {
        if (state.TransitionNames[i].compare(name, Qt::CaseInsensitive) == 0)
            found = qint16(i);
    }
    return found;
}

bool IsAlphablend(int kind)
{
    return kind == TransitionNone || kind == TransitionAlphablend;
}

bool IsSlide(int kind)
{
    return kind >= TransitionSlideLeft && kind <= TransitionSlideDown;
}

int TransitionAlpha(double progress)
{
    // Progress 0.5 gives 127.5, which rounds to the even 128; progress 1.2 gives 306 and is cut to
    // 255.
    return int(std::clamp(std::nearbyint(progress * 255.0), 0.0, 255.0));
}

QPoint SlideBoxPosition(int kind, QSize scene, double progress)
{
    const int w = scene.width();
    const int h = scene.height();
    // For a scene 800 wide at progress 0.25, Slide Left puts the box at -600, so the last 200
    // columns of the end picture show, then the start picture. Slide Right puts it at -200, so the
    // start picture has moved 200 columns out and the end picture follows. Up and Down do the same
    // with the height.
    switch (kind) {
    case TransitionSlideLeft: return {int(std::lround(-(1 - progress) * w)), 0};
    case TransitionSlideRight: return {int(std::lround(-progress * w)), 0};
    case TransitionSlideUp: return {0, int(std::lround(-(1 - progress) * h))};
    case TransitionSlideDown: return {0, int(std::lround(-progress * h))};
    default: return {0, 0};
    }
}

QImage SlideMovingPicture(int kind, const QImage& start, const QImage& end)
{
    const QSize scene = start.size();
    const bool wide = kind == TransitionSlideLeft || kind == TransitionSlideRight;
    // Left and Up move the box from minus one scene size to 0, so the end picture must be in the
    // first half. Right and Down move it from 0 to minus one scene size, so the start picture
    // comes first.
    const bool endMoves = kind == TransitionSlideLeft || kind == TransitionSlideUp;
    QImage box(wide ? QSize(2 * scene.width(), scene.height()) : QSize(scene.width(), 2 * scene.height()),
               QImage::Format_RGB32);
    // The grey stays visible where an end picture in the first half is smaller than the scene.
    box.fill(QColor(224, 224, 224));
    QPainter painter(&box);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), endMoves ? end : start);
    const QPoint secondHalf = wide ? QPoint(scene.width(), 0) : QPoint(0, scene.height());
    // Drawn second, so it covers whatever a larger first picture spilled into this half.
    painter.drawImage(QRect(secondHalf, scene), endMoves ? start : end, QRect(QPoint(0, 0), scene));
    return box;
}

QImage ComposeTransitionFrame(int kind, const QImage& start, const QImage& end, double progress)
{
    // Painting goes to a separate picture, so the caller's start picture is unchanged; a kind that
    // is neither blend nor slide returns it as it is, in RGB32.
    QImage scene = start.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&scene);
    if (IsAlphablend(kind)) {
        painter.setOpacity(TransitionAlpha(progress) / 255.0);
        painter.drawImage(QPoint(0, 0), end);
    } else if (IsSlide(kind)) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(SlideBoxPosition(kind, scene.size(), progress), SlideMovingPicture(kind, start, end));
    }
    return scene;
}

} // namespace scripting

#pragma once
// The frame transitions: their names by number (the numbers that hotspot, item-drop and frame
// files store), the flags of a running transition, and what the scene shows at a given progress.
//   0 ""              rendered as the alphablend
//   1 "Alphablending" the end picture fades in over the start picture
//   2 "Slide Left"    the end picture enters from the left, pushing the start picture right
//   3 "Slide Right"   the end picture enters from the right
//   4 "Slide Up"      the end picture enters from the top
//   5 "Slide Down"    the end picture enters from the bottom
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QStringList>

namespace scripting {

enum TransitionKind { TransitionNone = 0, TransitionAlphablend = 1, TransitionSlideLeft = 2,
                      TransitionSlideRight = 3, TransitionSlideUp = 4, TransitionSlideDown = 5 };

struct TransitionsModuleState {
    QStringList TransitionNames;  // 0 to TransitionsCount
    qint16 TransitionsCount = 0;
    bool SkipTransition = false;
    bool RenderingTransition = false;
    bool TransitionErrorShown = false;
};

TransitionsModuleState& TransitionsModule();

void InitTransitionsList();
// The entries the property dialogs' list shows: transitions 1 to TransitionsCount.
QStringList TransitionsComboEntries();
// The transition whose name equals name without regard to case (the last match); 0 when none.
qint16 GetTransitionIndex(const QString& name);
// The same two ways for the property dialogs, which may run before the list is made: the name of
// transition number (empty outside 0 to TransitionsCount), and the number of a name.
QString TransitionNameOf(int number);
qint16 TransitionNumberOf(const QString& name);

bool IsAlphablend(int kind);
bool IsSlide(int kind);
// The alpha of an alphablend step: progress x 255 rounded half to even, within 0 to 255.
int TransitionAlpha(double progress);
// Where the moving box of a slide stands at progress p (relative to the scene's top-left corner).
QPoint SlideBoxPosition(int kind, QSize scene, double progress);
// The moving box of a slide: twice the scene's width (slides 2, 3) or height (4, 5), holding the
// picture that starts out on the scene and, in its second half, the other one.
QImage SlideMovingPicture(int kind, const QImage& start, const QImage& end);
// What the scene shows at progress p (0 = the start picture, 1 = the end picture).
QImage ComposeTransitionFrame(int kind, const QImage& start, const QImage& end, double progress);

} // namespace scripting

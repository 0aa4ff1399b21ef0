#include "player/GameLayout.h"

namespace player {
namespace {

// Int(a / 2) of the language: rounds down, also below 0.
int HalfDown(int value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

} // namespace

QPoint CenteredSceneOrigin(const QSize& inner, const QSize& project)
{
    return QPoint(HalfDown(inner.width()) - HalfDown(project.width()),
                  HalfDown(inner.height()) - HalfDown(project.height()));
}

WindowedLayout ComputeWindowedLayout(const QSize& project, const QSize& screen, const QMargins& frame,
                                     int menuBarHeight)
{
    const QSize client(project.width(), project.height() + menuBarHeight);
    const QSize outer(client.width() + frame.left() + frame.right(), client.height() + frame.top() + frame.bottom());
    const QPoint outerOrigin(screen.width() / 2 - outer.width() / 2, screen.height() / 2 - outer.height() / 2);
    WindowedLayout layout;
    layout.client = QRect(outerOrigin + QPoint(frame.left(), frame.top()), client);
    layout.sceneOrigin = CenteredSceneOrigin(project, project);
    return layout;
}

QPoint FullScreenSceneOrigin(const QSize& screen, const QSize& project)
{
    return CenteredSceneOrigin(screen, project);
}

} // namespace player

/*
 * Measures screens in twips, centres and sizes windows and controls, and switches a window between
 * busy and idle. Sizes come from Qt in pixels and are converted to twips and back with the shared
 * screen units, which is also where rounding happens. The busy and idle functions are meant as a
 * pair, since they change both the window and the screen's pointer.
 */
#include "storage/windows/FormHelpers.h"

#include "storage/ScreenUnits.h"
#include "storage/windows/ScreenPointer.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTextEdit>
#include <cmath>

namespace storage {
namespace {

QSize ScreenSize(const QWidget* window)
{
    // A null window, or one without a screen, is measured against the primary screen.
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

} // namespace

qint32 GetScreenWidthTwips(const QWidget* window)
{
    return PixelsToTwips(ScreenSize(window).width());
}

qint32 GetScreenHeightTwips(const QWidget* window)
{
    return PixelsToTwips(ScreenSize(window).height());
}

void DisableFormBusy(QWidget* window)
{
    SetScreenMousePointer(ScreenPointer::Hourglass);
    window->setEnabled(false);
}

void EnableFormIdle(QWidget* window)
{
    window->setEnabled(true);
    SetScreenMousePointer(ScreenPointer::Default);
}

void CenterFormOnScreen(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    // The subtraction is done in twips and rounded once at the end. On a screen 1920 pixels wide,
    // a frame of 800 lands 960 - 400 = 560 pixels from the left edge.
    const double leftTwips = GetScreenWidthTwips(window) / 2.0 - frame.width() * TwipsPerPixel / 2.0;
    const double topTwips = GetScreenHeightTwips(window) / 2.0 - frame.height() * TwipsPerPixel / 2.0;
    const QScreen* screen = window->screen();
    // Screens share one coordinate space, so the screen's own corner is added: if it starts at x =
    // 1920, the frame above goes to 2480.
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    window->move(origin + QPoint(TwipsToPixels(leftTwips), TwipsToPixels(topTwips)));
}

bool IsFormLoaded(const QWidget* window)
{
    if (!window)
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Only addresses are compared and the pointer is never followed. Hidden windows count; a child
    // widget does not.
    return std::any_of(windows.begin(), windows.end(), [window](const QWidget* loaded) { return loaded == window; });
}

void CopyControlSize(const QWidget* source, QWidget* target)
{
    target->resize(target->width(), source->height());
    target->resize(source->width(), target->height());
}

void DisableRichTextWrap(QTextEdit* box)
{
    box->setLineWrapMode(QTextEdit::NoWrap);
}

void FitImageToPicture(QLabel* picture)
{
    picture->setScaledContents(true);
    // The pixmap's device pixel ratio is divided out: 200 pixels at ratio 2 count as 100.
    const QSizeF size = picture->pixmap().deviceIndependentSize();
    // The picture's size, a fraction of a pixel on a scaled screen, rounded to whole pixels as twips are.
    picture->resize(TwipsToPixels(size.width() * TwipsPerPixel), TwipsToPixels(size.height() * TwipsPerPixel));
}

} // namespace storage

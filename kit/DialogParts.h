#pragma once
// What the borderless property dialogs share: a white window (or a coloured one, a band) and the
// skinned windows' white frame, the status-bar links "OK   " and "Cancel" (Arial Black, bold,
// grey) that act by their Tag, and the bold framed groups with wrapping check boxes and option
// buttons of their pages.
#include <QString>
#include <array>
#include <functional>

class QAbstractButton;
class QColor;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace kit {

class ClickableLabel;

// A background of the given colour for a window or a control (a band behind a label).
void PaintBackground(QWidget* widget, const QColor& colour);
// A white background for a borderless window.
void PaintWindowWhite(QWidget* window);

// The white content frame "WhiteFrame" of a skinned window, inside its skin.
QWidget* MakeWhiteFrame(QWidget* skin);

// The links lblStatusBarLink(0) "OK   " (Tag "ok") and (1) "Cancel" (Tag "cancel"), not yet
// laid out.
std::array<ClickableLabel*, 2> MakeOkCancelLinks(QWidget* window, std::function<void()> ok, std::function<void()> cancel);

// A row link in the link colour while enabled, grey while disabled (storage::ColourRowButton).
void ColourRowLink(ClickableLabel* link);

// A framed group: its caption above it in bold, wrapping when the page is too narrow for it.
QFrame* Group(const QString& caption, QWidget* page, QVBoxLayout* pageLayout);

// A check box or option button whose caption wraps: the button keeps the caption as its
// accessible name, a label beside it shows the text and a click on it acts on the button.
QHBoxLayout* WrappedChoice(QAbstractButton* button, const QString& caption);

// Children of a bold group keep the regular font.
void RegularFont(QWidget* widget);

} // namespace kit

#pragma once
// The caption buttons of the frame editor's borderless windows: the skin's close and minimise
// pictures as clickable labels named as the kit places them (ButtonClose, ButtonMinimize).
#include <QString>

namespace kit { class ClickableLabel; }
class QWidget;

namespace frame_editor {

enum class CaptionButton { Close, Minimize };
kit::ClickableLabel* MakeCaptionButton(QWidget* parent, CaptionButton kind);

} // namespace frame_editor

/*
 * Builds a close or minimise label from the skin's pictures, with its tooltip and hand cursor;
 * connecting the click and placing the label are left to the caller.
 */
#include "frame_editor/windows/WindowButtons.h"

#include "shell/kit/ClickableLabel.h"
#include "shell/kit/SkinPictures.h"

#include <QPixmap>

namespace frame_editor {

kit::ClickableLabel* MakeCaptionButton(QWidget* parent, CaptionButton kind)
{
    const bool close = kind == CaptionButton::Close;
    auto* button = new kit::ClickableLabel(parent);
    button->setObjectName(close ? QStringLiteral("ButtonClose") : QStringLiteral("ButtonMinimize"));
    button->setPixmap(QPixmap::fromImage(close ? kit::Skin().ButtonClose : kit::Skin().ButtonMinimize));
    button->setToolTip(close ? QStringLiteral("Close") : QStringLiteral("Minimize Varnholt"));
    button->setCursor(kit::HandCursor());
    // Sized after the pixmap is set, so the label has its final size when it is returned.
    button->adjustSize();
    return button;
}

} // namespace frame_editor

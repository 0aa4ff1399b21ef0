#pragma once
// What the publishing windows build alike: the skinned frame (its white content frame comes from
// kit::MakeWhiteFrame).
class QString;
class QWidget;

namespace kit {
class VHSkinControl;
}

namespace publishing {

// A skin over the whole host, at its top-left corner: the title, the row buttons, the close glyph,
// neither minimise glyph nor size grip.
kit::VHSkinControl* MakePublishingSkin(QWidget* host, const QString& title, const QString& buttons);

} // namespace publishing

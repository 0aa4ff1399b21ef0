#pragma once
// Picture objects as scripts hold them: what Action.LoadGraphicFile returns and what
// LoadAPicture, CaptureFrame and SaveAPicture hand to controls. TypeName gives "Picture"; Width
// and Height are in HIMETRIC units (0.01 mm, at 96 pixels per inch) and Type is 1 for a bitmap,
// 0 for the empty picture, as scripts written for the system's pictures expect.
#include "vbscript/Value.h"

#include <QImage>

#include <optional>

namespace scripting {

// A picture object holding the image; a null image gives the empty picture.
vb::Value MakeScriptPicture(const QImage& image);

// The image of a picture object; nothing when the value is no picture object.
std::optional<QImage> ScriptPictureImage(const vb::Value& value);

} // namespace scripting

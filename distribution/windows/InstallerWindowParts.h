#pragma once
// The borderless dialogs' parts moved to the interface kit (shell/kit/DialogParts.h); this header
// keeps the older names for the windows that still include it.
#include "shell/kit/DialogParts.h"

namespace distribution {

using kit::ColourRowLink;
using kit::MakeOkCancelLinks;
using kit::PaintWindowWhite;

} // namespace distribution

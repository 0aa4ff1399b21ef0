#pragma once
// The box that stops running or distributing a project without its initial frame.
#include <QtGlobal>

namespace storage {

// 0 when the initial frame is chosen and exists (storage/InitialFrameCheck.h); otherwise shows the
// skinned box "You must choose the initial frame." and answers 7.
qint16 CheckInitialFrameChosen();

} // namespace storage

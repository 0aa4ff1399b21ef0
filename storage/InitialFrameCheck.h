#pragma once
// The check, before a project is run or distributed, that its initial frame is chosen and exists.
#include <QtGlobal>

namespace storage {

// 0 when the project's InitialFrame names a frame whose settings file exists; otherwise shows the
// skinned box "You must choose the initial frame." and answers 7. A name that is not one plain
// file name counts as missing.
qint16 CheckInitialFrameChosen();

} // namespace storage

#pragma once
// The media library over Qt Multimedia. `run` and the tests link it and name it at their start
// (UseLinkedMediaLibrary); the editor loads the same code from its module (MediaModule.cpp).
#include "platform/MediaEngine.h"

namespace platform {

MediaLibrary& QtMultimediaLibrary();

inline void UseLinkedMediaLibrary()
{
    SetMediaLibrary([] { return &QtMultimediaLibrary(); });
}

} // namespace platform

#pragma once
// The media library over Qt Multimedia. The tests link it and name it at their start
// (UseLinkedMediaLibrary); the editor and `run` load the same code from its module
// (MediaModule.cpp): the editor from beside its program file, `run` from a copy it carries.
#include "platform/MediaEngine.h"

namespace platform {

MediaLibrary& QtMultimediaLibrary();

inline void UseLinkedMediaLibrary()
{
    SetMediaLibrary([] { return &QtMultimediaLibrary(); });
}

} // namespace platform

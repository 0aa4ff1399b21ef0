#pragma once
// The media library: each engine plays sounds through a GStreamer pipeline, videos through Qt
// Multimedia and MIDI files through FluidSynth, each kind on a thread of its own. The tests link it and name it at their start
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

#pragma once
// The media library: each engine plays sound files through a GStreamer pipeline, MIDI files through
// FluidSynth into another, and videos through Qt Multimedia, each kind on a thread of its own. The
// tests link it and name it at their start (UseLinkedMediaLibrary); the editor and `run` load the same code from its module
// (MediaModule.cpp): the editor from beside its program file, `run` from a copy it carries.
#include "platform/MediaEngine.h"

namespace platform {

MediaLibrary& SystemMediaLibrary();

inline void UseLinkedMediaLibrary()
{
    SetMediaLibrary([] { return &SystemMediaLibrary(); });
}

} // namespace platform

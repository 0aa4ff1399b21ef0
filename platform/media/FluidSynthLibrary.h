#pragma once
// FluidSynth, loaded the first time a MIDI file needs it (dlopen), never linked: the media module
// then loads, and sound files and videos play, on a machine without it, where MIDI files alone say
// why they do not play. The functions the MIDI player uses are reached through one table; the
// library's headers give their types at build time. The soname is FluidSynth 2.2's and later's,
// whose fluid_player_set_tempo is the newest call used (CMake asks for fluidsynth >= 2.2.0).
#include <QByteArray>
#include <QString>

#include <fluidsynth.h>

namespace platform::media {

// The library file loaded, found where the system finds libraries.
inline constexpr const char* FluidSynthLibraryFile = "libfluidsynth.so.3";

#define VH_FLUIDSYNTH_FUNCTIONS(X)                                                                        \
    X(fluid_set_log_function)                                                                             \
    X(new_fluid_settings)                                                                                 \
    X(delete_fluid_settings)                                                                              \
    X(fluid_settings_setint)                                                                              \
    X(fluid_settings_setnum)                                                                              \
    X(fluid_settings_setstr)                                                                              \
    X(new_fluid_synth)                                                                                    \
    X(delete_fluid_synth)                                                                                 \
    X(fluid_synth_sfload)                                                                                 \
    X(fluid_synth_get_sfont_by_id)                                                                        \
    X(fluid_synth_get_sfont)                                                                              \
    X(fluid_synth_add_sfont)                                                                              \
    X(fluid_synth_remove_sfont)                                                                           \
    X(fluid_synth_all_notes_off)                                                                          \
    X(fluid_synth_all_sounds_off)                                                                         \
    X(fluid_synth_count_midi_channels)                                                                    \
    X(fluid_synth_cc)                                                                                     \
    X(fluid_synth_pitch_wheel_sens)                                                                       \
    X(fluid_synth_program_change)                                                                         \
    X(fluid_synth_unset_program)                                                                          \
    X(fluid_synth_get_active_voice_count)                                                                 \
    X(fluid_synth_set_polyphony)                                                                          \
    X(fluid_synth_handle_midi_event)                                                                      \
    X(new_fluid_midi_event)                                                                               \
    X(delete_fluid_midi_event)                                                                            \
    X(fluid_midi_event_get_type)                                                                          \
    X(fluid_midi_event_set_type)                                                                          \
    X(fluid_midi_event_get_channel)                                                                       \
    X(fluid_midi_event_set_channel)                                                                       \
    X(fluid_midi_event_get_key)                                                                           \
    X(fluid_midi_event_set_key)                                                                           \
    X(fluid_midi_event_get_value)                                                                         \
    X(fluid_midi_event_set_value)                                                                         \
    X(fluid_midi_event_set_pitch)                                                                         \
    X(fluid_synth_write_float)                                                                            \
    X(new_fluid_player)                                                                                   \
    X(delete_fluid_player)                                                                                \
    X(fluid_player_add_mem)                                                                               \
    X(fluid_player_play)                                                                                  \
    X(fluid_player_stop)                                                                                  \
    X(fluid_player_seek)                                                                                  \
    X(fluid_player_set_tempo)                                                                             \
    X(fluid_player_set_playback_callback)                                                                 \
    X(fluid_player_get_current_tick)

// The functions, each under its own name.
struct FluidSynth {
#define VH_FLUIDSYNTH_MEMBER(name) decltype(&::name) name = nullptr;
    VH_FLUIDSYNTH_FUNCTIONS(VH_FLUIDSYNTH_MEMBER)
#undef VH_FLUIDSYNTH_MEMBER
};

// The library, loaded now if not yet (on any thread); nullptr when it cannot be, or lacks a
// function used here. A table given out stays valid for the rest of the program.
const FluidSynth* LoadFluidSynth();
// Why it cannot be loaded, in a sentence naming FluidSynth; empty while it can.
QString FluidSynthError();

// For tests: the library file to load from now on in place of FluidSynthLibraryFile (empty
// restores it); the library loaded before is no longer handed out.
void SetFluidSynthLibraryFileForTests(const QByteArray& file);

} // namespace platform::media

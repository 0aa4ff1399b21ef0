#pragma once
// FluidSynth, loaded the first time a MIDI file needs it (dlopen), never linked: the media module
// then loads, and sound files and videos play, on a machine without it, where MIDI files alone say
// why they do not play. The functions the MIDI player uses are reached through one table; the
// library's headers give their types at build time. The soname is FluidSynth 2.2's and later's,
// whose fluid_synth_pin_preset is the newest call used (CMake asks for fluidsynth >= 2.2.0).
#include <QByteArray>
#include <QString>

#include <fluidsynth.h>

namespace platform::media {

// The library file loaded, found where the system finds libraries.
inline constexpr const char* FluidSynthLibraryFile = "libfluidsynth.so.3";

#define VH_FLUIDSYNTH_FUNCTIONS(X)                                                                    \
    X(fluid_set_log_function)                                                                         \
    X(new_fluid_settings)                                                                             \
    X(delete_fluid_settings)                                                                          \
    X(fluid_settings_setint)                                                                          \
    X(fluid_settings_setnum)                                                                          \
    X(new_fluid_synth)                                                                                \
    X(delete_fluid_synth)                                                                             \
    X(fluid_synth_sfload)                                                                             \
    X(fluid_synth_get_sfont_by_id)                                                                    \
    X(fluid_synth_add_sfont)                                                                          \
    X(fluid_synth_remove_sfont)                                                                       \
    X(fluid_synth_count_midi_channels)                                                                \
    X(fluid_synth_unset_program)                                                                      \
    X(fluid_synth_pin_preset)                                                                         \
    X(fluid_synth_unpin_preset)                                                                       \
    X(fluid_sfont_get_id)                                                                             \
    X(fluid_sfont_get_preset)                                                                         \
    X(fluid_preset_get_banknum)                                                                       \
    X(fluid_preset_get_num)                                                                           \
    X(fluid_preset_get_name)                                                                          \
    X(new_fluid_sfont)                                                                                \
    X(delete_fluid_sfont)                                                                             \
    X(new_fluid_preset)                                                                               \
    X(delete_fluid_preset)                                                                            \
    X(fluid_preset_set_data)                                                                          \
    X(fluid_preset_get_data)                                                                          \
    X(fluid_synth_get_channel_preset)                                                                 \
    X(fluid_synth_start)                                                                              \
    X(fluid_synth_noteon)                                                                             \
    X(fluid_synth_noteoff)                                                                            \
    X(fluid_synth_cc)                                                                                 \
    X(fluid_synth_get_cc)                                                                             \
    X(fluid_synth_program_change)                                                                     \
    X(fluid_synth_channel_pressure)                                                                   \
    X(fluid_synth_key_pressure)                                                                       \
    X(fluid_synth_pitch_bend)                                                                         \
    X(fluid_synth_pitch_wheel_sens)                                                                   \
    X(fluid_synth_sysex)                                                                              \
    X(fluid_synth_set_channel_type)                                                                   \
    X(fluid_synth_deactivate_tuning)                                                                  \
    X(fluid_synth_all_notes_off)                                                                      \
    X(fluid_synth_all_sounds_off)                                                                     \
    X(fluid_synth_get_active_voice_count)                                                             \
    X(fluid_synth_get_voicelist)                                                                      \
    X(fluid_voice_get_channel)                                                                        \
    X(fluid_voice_get_id)                                                                             \
    X(fluid_synth_write_float)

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

/*
 * Opens the FluidSynth library at run time and resolves the listed functions into one table shared
 * by the whole program. LoadFluidSynth makes one attempt and keeps its outcome, table or error
 * text, in a mutex-guarded state that FluidSynthError reads. The test setter clears that outcome,
 * so the next load tries again.
 */
#include "platform/media/FluidSynthLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace platform::media {

namespace {

struct Loading {
    std::mutex mutex;
    QByteArray file;
    bool tried = false;
    const FluidSynth* library = nullptr;
    QString error;
};

// Never destroyed: players' threads may still load at the program's end.
Loading& State()
{
    static Loading& state = *new Loading;
    return state;
}

QString LoadError(const QByteArray& file, const QString& reason)
{
    // Both texts go in through one arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    return QStringLiteral("MIDI files do not play: the FluidSynth library (%1, FluidSynth 2.2 or later) cannot be "
                          "loaded: %2. The package libfluidsynth3 installs it.")
        .arg(QString::fromLocal8Bit(file), reason);
}

// The table of the library file, or nullptr with the reason. The library stays loaded for good:
// the synthesizers made with it live on threads of their own.
const FluidSynth* Load(const QByteArray& file, QString* error)
{
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *error = LoadError(file, QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    auto* table = new FluidSynth;
    const char* missing = nullptr;
// Only the first absent name is kept for the error; the lookups still run to the list's end.
#define VH_FLUIDSYNTH_RESOLVE(name)                                                                       \
    table->name = reinterpret_cast<decltype(table->name)>(dlsym(handle, #name));                          \
    if (!table->name && !missing)                                                                         \
        missing = #name;
    VH_FLUIDSYNTH_FUNCTIONS(VH_FLUIDSYNTH_RESOLVE)
#undef VH_FLUIDSYNTH_RESOLVE
    if (missing) {
        *error = LoadError(file, QStringLiteral("it has no %1").arg(QLatin1String(missing)));
        delete table;
        dlclose(handle);
        return nullptr;
    }
    return table;
}

} // namespace

const FluidSynth* LoadFluidSynth()
{
    Loading& state = State();
    const std::lock_guard lock(state.mutex);
    if (!state.tried) {
        // A failure counts as tried too: later calls return nullptr without another dlopen or
        // warning.
        state.tried = true;
        state.error.clear();
        state.library = Load(state.file.isEmpty() ? QByteArray(FluidSynthLibraryFile) : state.file, &state.error);
        if (!state.library)
            qWarning("%s", qPrintable(state.error));
    }
    return state.library;
}

QString FluidSynthError()
{
    Loading& state = State();
    const std::lock_guard lock(state.mutex);
    return state.error;
}

void SetFluidSynthLibraryFileForTests(const QByteArray& file)
{
    Loading& state = State();
    const std::lock_guard lock(state.mutex);
    state.file = file;
    state.tried = false;
    // The old table is let go of, not deleted, since callers may still hold it.
    state.library = nullptr;
    state.error.clear();
}

} // namespace platform::media

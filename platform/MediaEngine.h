#pragma once
// What the media players ask of the library that really plays sound and video, and where a program
// finds that library. The library (platform/media/: GStreamer, Qt Multimedia and FluidSynth) is
// linked into the tests; the editor loads it from a module beside its own program file, and `run`
// from the copy of that module it carries (UseMediaModuleImage), the first time a sound or a video
// plays, so that neither program's start loads Qt Multimedia, GStreamer and the sound server's
// libraries. Until a program names a library, or when its module cannot load, nothing plays: the
// players stay stopped and report why.
#include "platform/MediaPlayer.h"

#include <QSize>
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QResizeEvent;

namespace platform {

// One playing file, as the media library plays it.
class MediaEngine {
public:
    virtual ~MediaEngine() = default;

    // The local file to play; an empty path unloads.
    virtual void setSource(const QString& path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // How many times the file plays; -1 without end.
    virtual void setLoops(int count) = 0;
    // Whether a file that has played to its end goes back to its start (off by default): at once,
    // before any command given after the end.
    virtual void setRewindAtEnd(bool rewind) = 0;
    // 0 (silent) to 1 (full volume).
    virtual void setGain(float gain) = 0;
    virtual MediaPlayState state() const = 0;
    virtual qint64 positionMilliseconds() const = 0;
    virtual void setPositionMilliseconds(qint64 milliseconds) = 0;
    virtual double rate() const = 0;
    virtual void setRate(double rate) = 0;
    // The picture size of the loaded video, once known.
    virtual std::optional<QSize> videoSize() const = 0;
    // A widget made by the same library's NewVideoWidget, or nullptr for none.
    virtual void setVideoOutput(QObject* output) = 0;
    // The library's error messages, and the end of a file that played to its end.
    virtual void setErrorHandler(std::function<void(const QString&)> handler) = 0;
    virtual void setEndHandler(std::function<void()> handler) = 0;
};

class MediaLibrary {
public:
    virtual ~MediaLibrary() = default;
    virtual std::unique_ptr<MediaEngine> NewEngine() = 0;
    // A widget that shows a video; with IgnoreAspectRatio the picture fills it.
    virtual QWidget* NewVideoWidget(QWidget* parent, Qt::AspectRatioMode mode) = 0;
    // The program will play MIDI files: what they play with is read ahead (PrepareMidi).
    virtual void PrepareMidi() {}
};

// Names the program's media library: `find` is asked once, when a player or a video widget is
// first made, and may answer nullptr (nothing plays). Replaces what was named before.
void SetMediaLibrary(std::function<MediaLibrary*()> find);
// Finds the library in the module file MediaModuleFileName in that folder (the program's own
// folder, never a game's): loaded on first use, and kept loaded.
void UseMediaModule(const QString& folder);
inline constexpr const char* MediaModuleFileName = "varnholt-media.so";
// Finds the library in a copy of that module carried inside the program (size bytes at image):
// loaded on first use from an anonymous in-memory file, sealed against any change before it is
// loaded, and kept loaded. A program that lives in a game's folder so loads no code from that
// folder, and sets no sound library up before it plays. Where the system refuses such a file, the
// module is written to a file only the user can read, in the session's runtime folder (or a
// private folder in the temporary folder), loaded from there and removed at once; the log says so.
void UseMediaModuleImage(const unsigned char* image, std::size_t size);
// The same, with memfd_create's stand-in: makeInMemoryFile(name, flags) answers a file descriptor,
// or -1 with errno set where the system refuses (tests refuse through it).
using InMemoryFileMaker = int (*)(const char* name, unsigned int flags);
void UseMediaModuleImage(const unsigned char* image, std::size_t size, InMemoryFileMaker makeInMemoryFile);
// The function the module exports, answering its library.
inline constexpr const char* MediaModuleEntry = "VarnholtMediaLibrary";

// The library named, found now if not yet; nullptr when there is none.
MediaLibrary* CurrentMediaLibrary();
// Why there is no library (the module's load error); empty while there is one.
QString MediaLibraryError();
// A new engine of the library; nullptr when there is none.
std::unique_ptr<MediaEngine> NewMediaEngine();
// The program will play MIDI files (a game that holds some has started): the library, found now if
// not yet, reads what they play with (the sound font) ahead, beside the program, so that the first
// MIDI file sounds about as soon as a sound file does. Never waits; nothing without a library.
void PrepareMidi();
// A place for a video (a VideoSurface): the library's video widget is made inside it when a player
// first plays a file into it, so that making the place sets no library up.
QWidget* NewVideoWidget(QWidget* parent, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);

// A plain widget until a video first plays in it; then it holds the library's video widget,
// filling it (nothing, and it stays plain, when there is no library).
class VideoSurface : public QWidget {
public:
    VideoSurface(QWidget* parent, Qt::AspectRatioMode mode);
    // The library's widget, made now if not yet; nullptr when there is no library.
    QWidget* content();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Qt::AspectRatioMode mode_;
    QWidget* content_ = nullptr;
};

// What an engine shows a video in for a player's output: a surface's content, made now, or the
// output itself.
QObject* VideoOutputOf(QObject* output);

} // namespace platform

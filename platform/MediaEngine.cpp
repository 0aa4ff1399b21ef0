#include "platform/MediaEngine.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QScopeGuard>
#include <QWidget>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct LibraryChoice {
    std::function<MediaLibrary*()> find;
    bool asked = false;
    MediaLibrary* library = nullptr;
    QString error = QStringLiteral("No media library has been named.");
};

LibraryChoice& Choice()
{
    static LibraryChoice choice;
    return choice;
}

using ModuleEntry = MediaLibrary* (*)();

// The library a module's entry answers, or nullptr with the reason kept as the error.
MediaLibrary* LibraryOfEntry(ModuleEntry entry, const QString& failure)
{
    MediaLibrary* library = entry ? entry() : nullptr;
    if (!library) {
        Choice().error = QStringLiteral("Sound and video are not available: ") + failure;
        qWarning("%s", qPrintable(Choice().error));
    }
    return library;
}

// Writes the size bytes at bytes to file; false with errno set when it cannot.
bool WriteWhole(int file, const unsigned char* bytes, std::size_t size)
{
    for (std::size_t written = 0; written < size;) {
        const ssize_t step = ::write(file, bytes + written, size - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            if (step == 0)
                errno = EIO;
            return false;
        }
        written += std::size_t(step);
    }
    return true;
}

QString SystemError(const char* what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// The module's bytes in an anonymous in-memory file that can no longer be written, grown or
// shrunk; -1 with the reason when the system refuses one, or any step of it.
int SealedInMemoryFile(const unsigned char* image, std::size_t size, InMemoryFileMaker makeFile, QString* refusal)
{
    const int file = makeFile(MediaModuleFileName, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (file < 0) {
        *refusal = SystemError("no in-memory file");
        return -1;
    }
    if (!WriteWhole(file, image, size)) {
        *refusal = SystemError("cannot write the module to memory");
        ::close(file);
        return -1;
    }
    if (::fcntl(file, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK) != 0) {
        *refusal = SystemError("cannot seal the in-memory file");
        ::close(file);
        return -1;
    }
    return file;
}

// A folder only this user can enter: a folder (no link) the user owns, closed to everyone else.
bool IsPrivateFolder(const QByteArray& folder)
{
    struct stat status {};
    return ::lstat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 077) == 0;
}

// The module written to a new file only the user can read (0600), in the session's runtime
// folder when that is private, else in a private folder (0700) made in the temporary folder.
// Removed with its folder when this goes: a loaded module keeps its own mapping of the file.
class PrivateModuleFile {
public:
    PrivateModuleFile(const unsigned char* image, std::size_t size, QString* failure)
    {
        QByteArray folder = QFile::encodeName(qEnvironmentVariable("XDG_RUNTIME_DIR"));
        if (folder.isEmpty() || !IsPrivateFolder(folder)) {
            // Empty when the temporary folder named does not exist.
            const QString temporary = QDir::tempPath();
            QByteArray pattern = QFile::encodeName(temporary) + "/varnholt-XXXXXX";
            if (temporary.isEmpty()) {
                errno = ENOENT;
                *failure = SystemError("no private folder for the module");
                return;
            }
            if (!::mkdtemp(pattern.data())) {
                *failure = SystemError("no private folder for the module");
                return;
            }
            folder = madeFolder_ = pattern;
        }
        QByteArray pattern = folder + "/varnholt-media-XXXXXX.so";
        const int file = ::mkostemps(pattern.data(), 3, O_CLOEXEC);
        if (file < 0) {
            *failure = SystemError("cannot make a private file for the module");
            return;
        }
        path_ = pattern;
        written_ = ::fchmod(file, 0600) == 0 && WriteWhole(file, image, size);
        if (!written_)
            *failure = SystemError("cannot write the module to a private file");
        ::close(file);
    }
    ~PrivateModuleFile()
    {
        if (!path_.isEmpty())
            ::unlink(path_.constData());
        if (!madeFolder_.isEmpty())
            ::rmdir(madeFolder_.constData());
    }
    PrivateModuleFile(const PrivateModuleFile&) = delete;
    PrivateModuleFile& operator=(const PrivateModuleFile&) = delete;

    bool ok() const { return written_; }
    const QByteArray& path() const { return path_; }

private:
    QByteArray madeFolder_;
    QByteArray path_;
    bool written_ = false;
};

// Loads the module file at path and asks its entry for the library; the module is never
// unloaded, as players and widgets of the library live until the program ends.
MediaLibrary* LoadModule(const QByteArray& path)
{
    void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module)
        return LibraryOfEntry(nullptr, QString::fromLocal8Bit(dlerror()));
    const auto entry = reinterpret_cast<ModuleEntry>(dlsym(module, MediaModuleEntry));
    MediaLibrary* library = LibraryOfEntry(entry, entry ? QString() : QString::fromLocal8Bit(dlerror()));
    if (!library)
        dlclose(module);
    return library;
}

} // namespace

void SetMediaLibrary(std::function<MediaLibrary*()> find)
{
    Choice() = LibraryChoice{std::move(find)};
}

void UseMediaModule(const QString& folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(MediaModuleFileName));
    SetMediaLibrary([path]() -> MediaLibrary* {
        // Never unloaded: players and widgets of the library live until the program ends.
        auto* module = new QLibrary(path);
        module->setLoadHints(QLibrary::PreventUnloadHint);
        const auto entry = reinterpret_cast<ModuleEntry>(module->resolve(MediaModuleEntry));
        MediaLibrary* library = LibraryOfEntry(entry, module->errorString());
        if (!library)
            delete module;
        return library;
    });
}

void UseMediaModuleImage(const unsigned char* image, std::size_t size)
{
    UseMediaModuleImage(image, size, [](const char* name, unsigned int flags) { return memfd_create(name, flags); });
}

void UseMediaModuleImage(const unsigned char* image, std::size_t size, InMemoryFileMaker makeInMemoryFile)
{
    SetMediaLibrary([image, size, makeInMemoryFile]() -> MediaLibrary* {
        QString refusal;
        const int file = SealedInMemoryFile(image, size, makeInMemoryFile, &refusal);
        if (file >= 0) {
            // Closed once loaded: the loaded module keeps its own mapping of the file.
            const auto closeFile = qScopeGuard([file] { ::close(file); });
            return LoadModule("/proc/self/fd/" + QByteArray::number(file));
        }
        QString failure;
        PrivateModuleFile privateFile(image, size, &failure);
        if (!privateFile.ok())
            return LibraryOfEntry(nullptr, refusal + QStringLiteral("; ") + failure);
        qWarning("The system refused an in-memory file for the media module (%s): it is loaded from the private file %s.",
                 qPrintable(refusal), privateFile.path().constData());
        return LoadModule(privateFile.path());
    });
}

MediaLibrary* CurrentMediaLibrary()
{
    LibraryChoice& choice = Choice();
    if (!choice.asked) {
        choice.asked = true;
        choice.library = choice.find ? choice.find() : nullptr;
        if (choice.library)
            choice.error.clear();
    }
    return choice.library;
}

QString MediaLibraryError()
{
    CurrentMediaLibrary();
    return Choice().error;
}

std::unique_ptr<MediaEngine> NewMediaEngine()
{
    MediaLibrary* library = CurrentMediaLibrary();
    return library ? library->NewEngine() : nullptr;
}

void PrepareMidi()
{
    if (MediaLibrary* library = CurrentMediaLibrary())
        library->PrepareMidi();
}

QWidget* NewVideoWidget(QWidget* parent, Qt::AspectRatioMode mode)
{
    return new VideoSurface(parent, mode);
}

VideoSurface::VideoSurface(QWidget* parent, Qt::AspectRatioMode mode) : QWidget(parent), mode_(mode) {}

QWidget* VideoSurface::content()
{
    if (!content_) {
        if (MediaLibrary* library = CurrentMediaLibrary()) {
            content_ = library->NewVideoWidget(this, mode_);
            content_->setGeometry(rect());
            content_->show();
        }
    }
    return content_;
}

void VideoSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (content_)
        content_->setGeometry(rect());
}

QObject* VideoOutputOf(QObject* output)
{
    if (auto* surface = dynamic_cast<VideoSurface*>(output))
        return surface->content();
    return output;
}

} // namespace platform

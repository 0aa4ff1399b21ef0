#include "platform/MediaEngine.h"

#include <QDir>
#include <QLibrary>
#include <QScopeGuard>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/mman.h>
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
    SetMediaLibrary([image, size]() -> MediaLibrary* {
        const int file = memfd_create(MediaModuleFileName, MFD_CLOEXEC);
        if (file < 0)
            return LibraryOfEntry(nullptr, QStringLiteral("no in-memory file: ") + QString::fromLocal8Bit(std::strerror(errno)));
        // Closed once loaded: the loaded module keeps its own mapping of the file.
        const auto closeFile = qScopeGuard([file] { ::close(file); });
        for (std::size_t written = 0; written < size;) {
            const ssize_t step = ::write(file, image + written, size - written);
            if (step < 0 && errno == EINTR)
                continue;
            if (step <= 0)
                return LibraryOfEntry(nullptr, QStringLiteral("cannot write the module to memory: ") +
                                                   QString::fromLocal8Bit(std::strerror(errno)));
            written += std::size_t(step);
        }
        // Never unloaded, as above.
        const QByteArray path = "/proc/self/fd/" + QByteArray::number(file);
        void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!module)
            return LibraryOfEntry(nullptr, QString::fromLocal8Bit(dlerror()));
        const auto entry = reinterpret_cast<ModuleEntry>(dlsym(module, MediaModuleEntry));
        MediaLibrary* library = LibraryOfEntry(entry, entry ? QString() : QString::fromLocal8Bit(dlerror()));
        if (!library)
            dlclose(module);
        return library;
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

#include "platform/MediaEngine.h"

#include <QDir>
#include <QLibrary>
#include <QWidget>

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
        using Entry = MediaLibrary* (*)();
        const auto entry = reinterpret_cast<Entry>(module->resolve(MediaModuleEntry));
        MediaLibrary* library = entry ? entry() : nullptr;
        if (!library) {
            Choice().error = QStringLiteral("Sound and video are not available: ") + module->errorString();
            qWarning("%s", qPrintable(Choice().error));
            delete module;
        }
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

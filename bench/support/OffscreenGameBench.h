#pragma once
// What the benchmarks that open a frame in the offscreen game window share: a settings store and
// a display of their own, recorded message boxes, and the 800 x 600 JPEG of a squares pattern
// that their frames show.
#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

namespace bench {

class OffscreenGameEnvironment {
public:
    OffscreenGameEnvironment()
    {
        platform::SettingsStore::SetDefaultRootFolder(store_.path());
        platform::SetDisplay(&display_);
        platform::SetMessageBoxService(&boxes);
    }
    ~OffscreenGameEnvironment()
    {
        platform::SetMessageBoxService(nullptr);
        platform::SetDisplay(nullptr);
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }
    OffscreenGameEnvironment(const OffscreenGameEnvironment&) = delete;
    OffscreenGameEnvironment& operator=(const OffscreenGameEnvironment&) = delete;

    // Prints the first box shown, if any: a benchmark that shows one measures an error path.
    void WarnAboutBoxes() const
    {
        if (!boxes.shown().isEmpty())
            std::printf("warning: a box was shown: %s\n", qPrintable(boxes.shown().first().text));
    }

    platform::RecordingMessageBox boxes;

private:
    QTemporaryDir store_;
    platform::FakeDisplay display_;
};

// Saves an 800 x 600 picture of coloured 20-pixel squares as a JPEG of quality 85.
inline void SaveSquaresJpeg(const QString& path)
{
    QImage picture(800, 600, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (int y = 0; y < 600; y += 20)
        for (int x = 0; x < 800; x += 20)
            painter.fillRect(x, y, 20, 20, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    painter.end();
    picture.save(path, "JPEG", 85);
}

} // namespace bench

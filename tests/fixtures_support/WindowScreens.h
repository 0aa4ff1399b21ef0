#pragma once
// A window's picture held against a recorded one: the window is shown, its pending layout and
// paint events run, and grab() of it is compared pixel for pixel with
// tests/fixtures/window_screens/<name>.png. With VH_RECORD_SCREENS=1 in the environment the
// picture is written as the new record and the check passes. A mismatch saves what was drawn
// under the build folder (window_screens/<name>.png) and names the first differing pixel.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStyleHints>
#include <QWidget>
#include <gtest/gtest.h>

namespace window_screens {

// The text cursor stays on instead of blinking, so a picture does not depend on when it is taken.
class SteadyCursor {
public:
    SteadyCursor() : flash_(QApplication::cursorFlashTime()) { QApplication::setCursorFlashTime(0); }
    ~SteadyCursor() { QApplication::setCursorFlashTime(flash_); }
    SteadyCursor(const SteadyCursor&) = delete;
    SteadyCursor& operator=(const SteadyCursor&) = delete;

private:
    int flash_;
};

inline QImage Picture(QWidget* window)
{
    window->show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline ::testing::AssertionResult MatchesRecord(QWidget* window, const QString& name)
{
    const QImage drawn = Picture(window);
    const QString record = QStringLiteral(VH_FIXTURES_DIR "/window_screens/") + name + QStringLiteral(".png");
    if (qEnvironmentVariableIntValue("VH_RECORD_SCREENS") == 1) {
        QDir().mkpath(QStringLiteral(VH_FIXTURES_DIR "/window_screens"));
        if (!drawn.save(record, "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << record.toStdString();
        return ::testing::AssertionSuccess();
    }
    const QImage expected = QImage(record).convertToFormat(QImage::Format_RGB32);
    const auto keep = [&drawn, &name] {
        const QString folder = QStringLiteral(VH_BINARY_DIR "/window_screens");
        QDir().mkpath(folder);
        drawn.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
        return folder.toStdString();
    };
    if (expected.isNull())
        return ::testing::AssertionFailure() << "no record " << record.toStdString() << " (drawn one kept in " << keep() << ")";
    if (expected.size() != drawn.size())
        return ::testing::AssertionFailure() << name.toStdString() << ": drawn " << drawn.width() << "x" << drawn.height()
                                             << ", recorded " << expected.width() << "x" << expected.height()
                                             << " (drawn one kept in " << keep() << ")";
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name.toStdString() << ": " << differing << " pixels differ, the first at ("
                                         << first.x() << ", " << first.y() << ") (drawn one kept in " << keep() << ")";
}

} // namespace window_screens

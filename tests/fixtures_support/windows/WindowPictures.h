#pragma once
// A window's picture compared with the one recorded in tests/fixtures/window_pictures, pixel for
// pixel: the window is shown offscreen at its size (or at the size given), drawn with grab() and
// every pixel checked. With VH_RECORD_WINDOW_PICTURES=1 in the environment the test writes the
// picture in place of comparing it (for a change meant to alter how a window looks); the record is
// then committed with that change. A control that shows what lies on the machine the test runs on
// (its folders) is left out: its inside is painted over in one grey, in the record as in the
// comparison.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace window_pictures {

// The text cursor stays on instead of blinking while a test takes pictures, and blinks again after.
class SteadyCursor {
public:
    SteadyCursor() : flash_(QApplication::cursorFlashTime()) { QApplication::setCursorFlashTime(0); }
    ~SteadyCursor() { QApplication::setCursorFlashTime(flash_); }
    SteadyCursor(const SteadyCursor&) = delete;
    SteadyCursor& operator=(const SteadyCursor&) = delete;

private:
    int flash_;
};

inline QString RecordedPath(const QString& name)
{
    return QStringLiteral(VH_FIXTURES_DIR "/window_pictures/") + name + QStringLiteral(".png");
}

// The grey that stands for a control left out of a picture.
inline const QColor LeftOutGrey{128, 128, 128};

// The window drawn as it shows: laid out, polished, with a steady text cursor; the controls
// leftOut painted over.
inline QImage Picture(QWidget* window, QSize size = {}, const QList<const QWidget*>& leftOut = {})
{
    QApplication::setCursorFlashTime(0);
    if (size.isValid())
        window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window, 10000))
        ADD_FAILURE() << "the window " << window->objectName().toStdString() << " was never shown";
    // Its focused control shows its focus once the window is active, which a busy machine may
    // make it only some rounds of events after it shows.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, 10000))
        ADD_FAILURE() << "the window " << window->objectName().toStdString() << " never became active";
    // A layout request posted while events run waits for the next round: enough rounds for the
    // requests to climb from the deepest control to the window, however busy the machine.
    for (int round = 0; round < 20; ++round)
        QApplication::processEvents();
    QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&picture);
    for (const QWidget* control : leftOut)
        painter.fillRect(QRect(control->mapTo(window, QPoint(0, 0)), control->size()), LeftOutGrey);
    painter.end();
    return picture;
}

// The pixels that differ between two pictures of one size, and the rectangle around them.
inline QRect Differences(const QImage& a, const QImage& b, int* count)
{
    QRect around;
    *count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++*count;
                around |= QRect(x, y, 1, 1);
            }
    return around;
}

// The window's picture against the recorded one named `name`; a differing picture is kept in the
// build folder under the record's name for a look, and the failure says where the pixels differ.
inline ::testing::AssertionResult MatchesRecord(QWidget* window, const QString& name, QSize size = {},
                                               const QList<const QWidget*>& leftOut = {})
{
    const QImage shown = Picture(window, size, leftOut);
    const QString recordedPath = RecordedPath(name);
    if (qEnvironmentVariable("VH_RECORD_WINDOW_PICTURES") == QStringLiteral("1")) {
        QDir().mkpath(QFileInfo(recordedPath).absolutePath());
        if (!shown.save(recordedPath))
            return ::testing::AssertionFailure() << "cannot write " << recordedPath.toStdString();
        return ::testing::AssertionSuccess();
    }
    const QString keptPath = QStringLiteral(VH_BINARY_DIR "/window_pictures/") + name + QStringLiteral(".png");
    const auto keep = [&] {
        QDir().mkpath(QFileInfo(keptPath).absolutePath());
        shown.save(keptPath);
        return keptPath.toStdString();
    };
    const QImage recorded = QImage(recordedPath).convertToFormat(QImage::Format_RGB32);
    if (recorded.isNull())
        return ::testing::AssertionFailure() << "no recorded picture " << recordedPath.toStdString() << " (shown one kept in "
                                             << keep() << ")";
    if (shown.size() != recorded.size())
        return ::testing::AssertionFailure() << name.toStdString() << ": shown at " << shown.width() << " x " << shown.height()
                                             << ", recorded at " << recorded.width() << " x " << recorded.height()
                                             << " (kept in " << keep() << ")";
    int count = 0;
    const QRect around = Differences(shown, recorded, &count);
    if (count == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name.toStdString() << ": " << count << " pixels differ within (" << around.x() << ", "
                                         << around.y() << ") " << around.width() << " x " << around.height() << " (kept in "
                                         << keep() << ")";
}

inline void ExpectRecordedPicture(QWidget* window, const QString& name, QSize size = {},
                                  const QList<const QWidget*>& leftOut = {})
{
    EXPECT_TRUE(MatchesRecord(window, name, size, leftOut));
}

} // namespace window_pictures

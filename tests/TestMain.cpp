// Shared entry point of every test program: a QApplication on the offscreen platform,
// so that widget tests run without a display, and the media library linked in, as in `run`.
#include "platform/media/QtMediaLibrary.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::UseLinkedMediaLibrary();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Varnholt tests");
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

// Shared entry point of every test program: a QApplication on the offscreen platform,
// so that widget tests run without a display, and the media library linked in, as in `run`.
//
// A test program runs alike for every user: in a home folder of its own, empty at its start and
// removed at its end, so that nothing of the user's home (settings, desktop and documents folders,
// fonts and their configuration) reaches a test and no test writes there; and in one locale, so
// that numbers and fonts do not follow the user's language. Only the user's caches stay (through
// XDG_CACHE_HOME), so that GStreamer's plugin registry and the font cache are not built anew by
// every program. The programs the tests start inherit both.
#include "platform/media/SystemMediaLibrary.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// A death test's child, which Google Test starts anew from the same program, keeps the home of
// the program that started it: it ends by a signal, and nothing would remove a home of its own.
bool IsDeathTestChild(int argc, char** argv)
{
    const char flag[] = "--gtest_internal_run_death_test";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, sizeof flag - 1) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::optional<QTemporaryDir> home;
    if (!IsDeathTestChild(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME") && !qEnvironmentVariableIsEmpty("HOME"))
            qputenv("XDG_CACHE_HOME", qgetenv("HOME") + "/.cache");
        home.emplace(QDir::tempPath() + QStringLiteral("/varnholt-test-home-XXXXXX"));
        if (!home->isValid()) {
            std::fprintf(stderr, "no home folder for the tests: %s\n", qPrintable(home->errorString()));
            return 1;
        }
        qputenv("HOME", QFile::encodeName(home->path()));
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "LANGUAGE"})
            qunsetenv(variable);
        qputenv("LC_ALL", "C.UTF-8");
    }
    platform::UseLinkedMediaLibrary();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Varnholt tests");
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

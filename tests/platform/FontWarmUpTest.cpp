// The font configuration read ahead, and the font database filled once the application is made:
// every order of the program's calls ends the thread without a hang.
#include "platform/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>
#include <gtest/gtest.h>

using platform::FontConfigurationWarmUp;

TEST(FontWarmUp, FillsTheDatabaseOnceTheApplicationIsMade)
{
    FontConfigurationWarmUp warmUp;
    warmUp.wait();
    warmUp.applicationMade();
    warmUp.finish();
    EXPECT_TRUE(warmUp.filledDatabase());
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

TEST(FontWarmUp, EndsWithoutTheDatabaseStepWhenLetGoFirst)
{
    const struct {
        const char* name;
        void (*calls)(FontConfigurationWarmUp&);
    } cases[] = {
        {"destroyed at once", [](FontConfigurationWarmUp&) {}},
        {"destroyed after the configuration", [](FontConfigurationWarmUp& w) { w.wait(); }},
        {"finished twice", [](FontConfigurationWarmUp& w) { w.finish(); w.finish(); }},
        {"application made after finishing", [](FontConfigurationWarmUp& w) { w.finish(); w.applicationMade(); }},
    };
    for (const auto& c : cases) {
        FontConfigurationWarmUp warmUp;
        c.calls(warmUp);
        warmUp.finish();
        EXPECT_FALSE(warmUp.filledDatabase()) << c.name;
    }
}

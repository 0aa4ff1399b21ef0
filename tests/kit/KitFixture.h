#pragma once
// A settings store in a temporary folder, a fake clock, recording message boxes, and a clean
// window manager for each test of the interface kit.
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "kit/UIBackgroundModule.h"
#include "storage/RunningMode.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kit_test {

class KitFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        platform::SettingsStore::SetDefaultRootFolder(settings.path());
        platform::SetClock(&clock);
        kit::ResetUIBackground();
        storage::ResetRunningMode();
    }
    void TearDown() override
    {
        kit::ResetUIBackground();
        storage::ResetRunningMode();
        platform::SetClock(nullptr);
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }

    QString setting(const QString& section, const QString& key) const
    {
        return platform::SettingsStore().GetSetting(QStringLiteral("Settings"), section, key);
    }

    QTemporaryDir settings;
    platform::FakeClock clock;
    platform::ScopedRecordingMessageBox messages;
};

} // namespace kit_test

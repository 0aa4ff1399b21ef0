/*
 * Lays out a project named Castle in a fresh temporary folder and supplies the input for building
 * it. SetUp() writes the files and sets the paths, and Input() copies those paths into a build
 * request, so it is of use only afterwards. Boxes are recorded in messages instead of being shown.
 * A subclass that overrides SetUp() or TearDown() has to call the ones here.
 */
#pragma once
// A small project folder for the package tests, with the folders a package carries and the
// folders it leaves out, and a fake clock so the builder's waits take no time.
#include "DistributionTestSupport.h"

#include "distribution/PackageBuildJob.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace distribution_test {

class PackageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        platform::SetClock(&clock);
        project = temp.filePath("Projects/Castle");
        WriteFile(project + "/Areas/door.bmp", QByteArray("BM") + QByteArray(600, '\x11'));
        WriteFile(project + "/Areas/Step.wav", QByteArray("RIFF") + QByteArray(300, '\x22'));
        WriteFile(project + "/Config/General", "\"Castle\"\r\n\"Version 4.7.1\"\r\n");
        // The byte E9 is not valid UTF-8 here, so a build that passed the text through a UTF-8
        // decoder would change it.
        WriteFile(project + "/Config/Texts", QByteArray("caf\xE9\r\n"));
        WriteFile(project + "/Frames/Hall.fme", "\"Hall\"\r\n1\r\n\"Hall.jpg\"\r\n");
        WriteFile(project + "/Frames/Hall.jpg", QByteArray("\xFF\xD8\xFF", 3) + QByteArray(900, '\x33'));
        // Lies in a folder that is packed, so it is the leading dot that keeps it out.
        WriteFile(project + "/Frames/.hidden", "left out");
        WriteFile(project + "/FramesData/Hall.fm2", "----- SEPARATOR -----\r\n");
        WriteFile(project + "/Icons/hand.cur", QByteArray(200, '\x44'));
        WriteFile(project + "/External/notes.txt", "left out");
        WriteFile(project + "/Temp/a.dat", "left out");
        WriteFile(project + "/Thumbnails/Hall.jpg", "left out");
        sharedTemp = temp.filePath("UserData/Shared/Temp");
        package = temp.filePath("Desktop/Castle.vh1");
        // The build's target folder has to exist; only the package itself is missing.
        QDir().mkpath(temp.filePath("Desktop"));
    }

    // The clock is a member of the fixture, so the global pointer to it must be withdrawn before
    // the fixture is destroyed.
    void TearDown() override { platform::SetClock(nullptr); }

    distribution::PackageBuildInput Input() const
    {
        distribution::PackageBuildInput input;
        input.projectPath = project;
        input.sharedTempPath = sharedTemp;
        input.packagePath = package;
        input.settings = {"Castle", "The Castle", "Ann Author", "1.0 first release", "ann@example.org", "http://example.org"};
        return input;
    }

    QTemporaryDir temp;
    platform::FakeClock clock;
    platform::ScopedRecordingMessageBox messages;
    platform::MessageRequests problems;
    QString project;
    QString sharedTemp;
    QString package;
};

} // namespace distribution_test

#pragma once
// The installer fixture project with an application folder holding the runtime and a compiler
// (the real setup compiler, or a stand-in script), a desktop, and recorded boxes.
#include "InstallerFixture.h"

#include "distribution/InstallerBuildJob.h"
#include "distribution/windows/SetupNameBox.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <QDate>
#include <gtest/gtest.h>

#ifndef VH_SETUP_COMPILER
#define VH_SETUP_COMPILER ""
#endif
// The sanitizer build makes no programs: the tests that compile an installer skip there.
#define NEEDS_SETUP_COMPILER() \
    if (QString(VH_SETUP_COMPILER).isEmpty()) \
    GTEST_SKIP() << "no setup compiler in this build"

namespace distribution_test {

using namespace distribution;

// The fixture project with an application folder holding the runtime and a compiler: the real
// setup compiler, or a stand-in script.
struct BuildFixture : InstallerFixture {
    using InstallerBuildInput = distribution::InstallerBuildInput;
    using InstallerBuildJob = distribution::InstallerBuildJob;
    using DistributionOptions = distribution::DistributionOptions;
    InstallerBuildInput input;
    QString desktop = root + "Desktop/";
    QString output;
    platform::ScopedRecordingMessageBox boxes;
    QList<InstallerBuildJob::Phase> phases;
    int closed = 0;
    bool framesCancelled = false;
    std::function<void()> duringFramesOperations;

    BuildFixture()
    {
        platform::SettingsStore::SetDefaultRootFolder(root + "settings");
        input.project = InstallerFixture::input.project;
        input.application = InstallerFixture::input.application;
        input.application.AppPath = root + "Varnholt App/"; // a blank splits nothing
        input.ProjectName = "Hall";
        input.SoftwareTitle = "Hall Game";
        input.SchemeName = "Classic";
        WriteFile(RuntimeProgramPath(input.application), "#!/bin/sh\necho runtime\n");
        QFile::setPermissions(RuntimeProgramPath(input.application), QFile::permissions(RuntimeProgramPath(input.application)) | QFile::ExeOwner);
        QFile::link(QStringLiteral(VH_SETUP_COMPILER), SetupCompilerPath(input.application));
        QDir().mkpath(desktop);
        output = SetupOutputFolder(input.application);
        WriteFile(input.project.ProjectPath + "author.exe", "mine");
        WriteFile(input.project.ProjectPath + "tools.bat", "mine");
        WriteFile(input.project.ConfigPath + "Distribution", DistributionOptionsBytes({}, QDate(2026, 1, 2)));
    }

    ~BuildFixture() { platform::SettingsStore::SetDefaultRootFolder(QString()); }

    void useCompilerScript(const QByteArray& script)
    {
        QFile::remove(SetupCompilerPath(input.application));
        WriteFile(SetupCompilerPath(input.application), "#!/bin/sh\n" + script);
        QFile::setPermissions(SetupCompilerPath(input.application), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    InstallerBuildJob::Outcome build(qint16 mode, const QString& fileName, DistributionOptions options = {})
    {
        InstallerBuildJob job(input);
        options.DistributionMode = mode;
        job.setOptions(options);
        wire(job);
        return job.StartCompilation(mode, fileName, desktop);
    }

    void wire(InstallerBuildJob& job)
    {
        job.refuseFileName = ShowSetupNameProblem; // as the window shows it
        job.ask = platform::AskWithBox();          // likewise its boxes
        job.showPhase = [this](InstallerBuildJob::Phase phase) { phases << phase; };
        job.closeWindow = [this] { ++closed; };
        job.showFramesOperations = [this] {
            if (duringFramesOperations)
                duringFramesOperations();
            return framesCancelled;
        };
    }

    QStringList texts() const
    {
        QStringList all;
        for (const platform::MessageRequest& box : boxes.shown())
            all << box.text;
        return all;
    }

    // Nothing of a build is left behind: no script, no staged files, no compiled plugins.
    void expectCleanedUp() const
    {
        EXPECT_FALSE(QFileInfo::exists(input.application.UserDataPath + "Hall.iss"));
        EXPECT_FALSE(QFileInfo::exists(InstallerBuildFolder(input.application)));
        EXPECT_FALSE(QFileInfo::exists(input.project.CompiledPluginsPath));
        // The author's own programs in the project folder stay.
        EXPECT_EQ(ReadFile(input.project.RootPath + "setup.exe"), "x");
        EXPECT_EQ(ReadFile(input.project.ProjectPath + "author.exe"), "mine");
        EXPECT_EQ(ReadFile(input.project.ProjectPath + "tools.bat"), "mine");
    }
};

} // namespace distribution_test

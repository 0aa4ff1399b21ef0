#pragma once
// A project in a temporary folder for the frames operations tests: its paths made current, frames
// as the editor creates them, raw files, and a recording message box.
#include "FrameFixtures.h"
#include "ProjectFixture.h"
#include "TempFolder.h"
#include "platform/MessageBox.h"
#include "storage/DialogueWizard.h"
#include "storage/FrameSettingsFile.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"

#include <gtest/gtest.h>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

class OperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.makeCurrent();
        QDir().mkpath(project.file("Temp"));
    }
    void TearDown() override
    {
        storage::ResetProjectPaths();
        storage::ResetCurrentFrame();
        storage::ResetDialogue();
        storage::ResetLoadFailures();
    }

    void frames(const QStringList& names)
    {
        for (const QString& name : names)
            WriteNewFrame(project, name, 0, "255");
    }
    void file(const QString& relative, const QByteArray& bytes = {}) { project.writeFile(relative, bytes); }
    QByteArray read(const QString& relative) const { return project.readFile(relative); }
    bool exists(const QString& relative) const { return QFileInfo::exists(project.file(relative)); }
    // The texts of the boxes shown so far.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : messages.shown())
            texts.append(request.text);
        return texts;
    }

    // The texts of the boxes the library handed back.
    QStringList problemTexts() const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : problems)
            texts.append(request.text);
        return texts;
    }

    TempFolder temp;
    ProjectFixture project{temp.path()};
    platform::ScopedRecordingMessageBox messages;
    platform::MessageRequests problems;
};

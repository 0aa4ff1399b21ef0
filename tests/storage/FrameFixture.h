/*
 * Each test gets its own project on disk, which is made the current one in the storage code's
 * shared state and withdrawn again when the test ends. Helpers then write working files into that
 * project or build filled-in records for it. The packing wrappers turn collected problems into
 * boxes, which the fixture records for the test to inspect.
 */
#pragma once
// A project folder in a temporary directory with the frame folders, and small writers for frame
// files, for the frame-file tests.
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "storage/FramePacking.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"
#include "storage/TextBoxFile.h"
#include "storage/windows/FramePackingBoxes.h"
#include "TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

// TearDown runs before the members are destroyed, so the shared paths are reset while the
// temporary folder still exists.
class FrameProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"Project/Frames", "Project/FramesData", "Project/Temp", "Project/Config"})
            temp.mkdir(folder);
        storage::SetProjectPaths(temp.path() + "Project");
    }
    void TearDown() override
    {
        storage::ResetProjectPaths();
        // The current frame is shared state that makeFrame may set; without this it would carry
        // over into the next test.
        storage::ResetCurrentFrame();
    }

    const storage::ProjectPathState& paths() const { return storage::ProjectPaths(); }

    // The editor's way of packing and unpacking: each problem met is shown in its box.
    static bool PackFrameData(const QString& frame, const QString& folder, bool emptyFolder)
    {
        storage::FramePackingProblems problems;
        // The storage:: prefix is needed: inside the class the bare name finds this three-argument
        // wrapper, not the function that takes a problem list.
        const bool packed = storage::PackFrameData(frame, folder, emptyFolder, problems);
        storage::ShowFramePackingProblems(problems);
        return packed;
    }
    static bool ExtractFrameData(const QString& frame, storage::UnpackedWorkingFiles* unpacked = nullptr)
    {
        storage::FramePackingProblems problems;
        // A null unpacked, the default, is passed on as it is, for tests that don't need the list
        // of unpacked files.
        const bool extracted = storage::ExtractFrameData(frame, problems, unpacked);
        storage::ShowFramePackingProblems(problems);
        return extracted;
    }
    static bool PackAllFrames(bool removeSubfolders)
    {
        storage::FramePackingProblems problems;
        const bool packed = storage::PackAllFrames(removeSubfolders, problems);
        storage::ShowFramePackingProblems(problems);
        return packed;
    }
    // The name is appended directly, so the stored path has to end in a separator.
    QString working(const QString& name) const { return paths().ProjectTempPath + name; }
    QString dataFile(const QString& name) const { return paths().FramesDataPath + name; }

    static QByteArray readBytes(const QString& path)
    {
        // The result of open is not checked, so a missing file reads as empty bytes, just like an
        // empty one.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        // Truncate drops the old contents, so the file holds exactly these bytes. The folder has
        // to exist already.
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }

    // A frame with a settings file of ten items and, when hotspots > 0, a hotspot count file.
    void makeFrame(const QString& frame, qint16 hotspots = 0)
    {
        storage::SaveNewFrameSettingsFile(paths().FramesPath + frame + ".fme", 0, "255", false);
        if (hotspots > 0) {
            // The count is saved for the current frame, so the name must be set first. It stays
            // set after makeFrame returns; with 0 hotspots the current frame is left as it was.
            storage::CurrentFrame().CurrentFrameName = frame;
            platform::MessageRequests problems;
            storage::SaveHotspotsCount(hotspots, problems);
            EXPECT_TRUE(problems.isEmpty());
        }
    }

    static storage::HotspotAppearance appearance(double left, const QString& picture = QString())
    {
        storage::HotspotAppearance a;
        a.Left = left;
        a.Top = 30;
        a.Width = 150;
        a.Height = 75;
        // Derived from the name, so the flag and the file can't disagree.
        a.HasPicture = !picture.isEmpty();
        a.PictureFile = picture;
        a.Cursor = "DEFAULT";
        return a;
    }

    static storage::HotspotAction action(const QString& message)
    {
        storage::HotspotAction a;
        a.ShowMessage = 1;
        a.MessageText = message;
        a.OldSoundLoops = false;
        a.Channels.present = true;
        return a;
    }

    static storage::TextBoxFile textBox(const QString& caption)
    {
        storage::TextBoxFile t;
        t.Caption = caption;
        t.X = 150;
        t.Y = 300;
        t.FontName = "Tahoma";
        t.FontSize = 12;
        t.ForeColor = 255;
        return t;
    }

    // Writes hotspot n's appearance and click working files.
    void writeHotspot(int n, const QString& message)
    {
        // Hotspots are 150 wide and start at n * 150, so they lie side by side: number 1 covers
        // 150 to 300 and number 2 starts at 300. Number 2 writes 2a.dat for its look and 2b.dat
        // for its click.
        storage::SaveHotspotAppearanceFile(working(QString("%1a.dat").arg(n)), appearance(n * 150));
        storage::SaveHotspotActionFile(working(QString("%1b.dat").arg(n)), action(message));
    }

    TempFolder temp;
    // Declared after temp, so it is destroyed first; it records from before SetUp until the test
    // object goes.
    platform::ScopedRecordingMessageBox boxes;
};

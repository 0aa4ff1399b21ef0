// The open frame's working folder through one editing session: the files it leaves (working files,
// packs and the hotspot count) compared byte for byte with the recorded ones in
// tests/fixtures/frame_document. VH_RECORD_FRAME_DOCUMENT=1 writes the recording instead.
#include "FrameFixtures.h"
#include "TempFolder.h"
#include "frame_editor/AreaRenumbering.h"
#include "frame_editor/EditorHotspotFile.h"
#include "frame_editor/TextFont.h"
#include "platform/MessageBox.h"
#include "storage/FrameHeader.h"
#include "storage/FramePacking.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"
#include "storage/TextBoxFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString Recording = QStringLiteral(VH_FIXTURES_DIR "/frame_document/");

class FrameDocumentSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.emplace(folder.path());
        project->writeGeneral();
        project->makeCurrent();
        QDir().mkpath(project->file("Temp"));
        WriteNewFrame(*project, "Hall", 0, "65280");
        storage::HotspotAppearance second = HotspotRect(200, 100, 60, 40);
        second.Cursor = QStringLiteral("HAND");
        storage::TextBoxFile first;
        first.Caption = QStringLiteral("Welcome");
        first.X = 150;
        first.Y = 300;
        storage::TextBoxFile other;
        other.Caption = QStringLiteral("Exit");
        other.X = 900;
        other.Y = 600;
        WriteFramePacks(*project, "Hall",
                        {{HotspotRect(10, 10, 20, 20), GoToAction("Cellar"), {{"Key", GoToAction("Attic")}}},
                         {second, std::nullopt, {}},
                         {HotspotRect(300, 300, 50, 50), GoToAction("Garden"), {}}},
                        {first, other});
        storage::CurrentFrame().CurrentFrameName = QStringLiteral("Hall");
    }
    QString temp() const { return storage::ProjectPaths().ProjectTempPath; }

    // Every file the session leaves: the working folder, the frame's packs and its count file.
    QMap<QString, QByteArray> Outcome() const
    {
        QMap<QString, QByteArray> files;
        const auto take = [&](const QString& folderPath, const QString& prefix, const QStringList& filters) {
            for (const QString& name : QDir(folderPath).entryList(filters, QDir::Files | QDir::Hidden)) {
                QFile file(folderPath + "/" + name);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
                files.insert(prefix + name, file.readAll());
            }
        };
        take(temp(), "Temp_", {});
        take(project->file("FramesData"), "FramesData_", {"Hall.*"});
        take(project->file("Frames"), "Frames_", {"Hall.*"});
        return files;
    }

    TempFolder folder;
    std::optional<ProjectFixture> project;
    platform::ScopedRecordingMessageBox messages;
};

void CompareWithRecording(const QMap<QString, QByteArray>& files)
{
    if (qEnvironmentVariableIsSet("VH_RECORD_FRAME_DOCUMENT")) {
        QDir(Recording).removeRecursively();
        QDir().mkpath(Recording);
        for (auto it = files.begin(); it != files.end(); ++it) {
            QFile file(Recording + it.key());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(it.value());
        }
        return;
    }
    QStringList recorded = QDir(Recording).entryList(QDir::Files | QDir::Hidden);
    recorded.sort();
    EXPECT_EQ(files.keys().join(u' ').toStdString(), recorded.join(u' ').toStdString());
    for (const QString& name : recorded) {
        QFile file(Recording + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(files.value(name), file.readAll()) << "differs from the recording: " << name.toStdString();
    }
}

} // namespace

TEST_F(FrameDocumentSession, AnEditingSessionWritesTheRecordedFiles)
{
    ASSERT_TRUE(storage::ExtractFrameData("Hall"));
    const QString folder = temp();

    // A new hotspot drawn at 100,120 of 40 x 30 pixels and kept: a transparent one without actions.
    storage::HotspotAppearance look;
    look.Left = 100 * 15;
    look.Top = 120 * 15;
    look.Width = 40 * 15;
    look.Height = 30 * 15;
    look.Cursor = QStringLiteral("DEFAULT");
    storage::SaveHotspotAppearanceFile(frame_editor::HotspotFilePath(folder, 4, 'a'), look);
    storage::SaveHotspotActionFile(frame_editor::HotspotFilePath(folder, 4, 'b'), storage::HotspotAction());
    storage::SaveWorkingHotspotsCount(4);

    // Hotspot 1 moved to 30,40; hotspot 2 resized to 70 x 50 with its picture stretched.
    storage::RewriteHotspotRectangle(frame_editor::HotspotFilePath(folder, 1, 'a'), 30 * 15, 40 * 15, 20 * 15, 20 * 15);
    storage::RewriteHotspotRectangle(frame_editor::HotspotFilePath(folder, 2, 'a'), 200 * 15, 100 * 15, 70 * 15,
                                     50 * 15, qint16(1));

    // Restacked: 1 forward (it becomes 2), 4 to the back; then hotspot 2 removed.
    ASSERT_TRUE(frame_editor::MoveHotspotForward(1));
    ASSERT_TRUE(frame_editor::MoveHotspotToBack(4));
    ASSERT_TRUE(frame_editor::RemoveHotspotFiles("Hall", 2));

    // A text added at 250,260, the first text moved to 12,34, the second removed.
    storage::TextBoxFile added;
    added.Caption = QStringLiteral("Look around");
    added.X = 250 * 15;
    added.Y = 260 * 15;
    frame_editor::TextFont font;
    font.name = QStringLiteral("Arial");
    font.size = 14;
    font.bold = true;
    font.colour = 0x0000FF;
    frame_editor::ApplyFontToTextBox(font, added);
    storage::SaveTextBoxFile(folder + storage::TextBoxFileName(storage::NextFreeTextBoxNumber(folder)), added);
    storage::TextBoxFile moved = storage::LoadTextBoxFile(folder + storage::TextBoxFileName(1));
    moved.X = 12 * 15;
    moved.Y = 34 * 15;
    storage::SaveTextBoxFile(folder + storage::TextBoxFileName(1), moved);
    ASSERT_TRUE(QFile::remove(folder + storage::TextBoxFileName(2)));

    // Saved into the frame's packs, the working files kept.
    ASSERT_TRUE(storage::PackFrameData("Hall", folder, false));
    EXPECT_TRUE(messages.shown().isEmpty());
    CompareWithRecording(Outcome());
}

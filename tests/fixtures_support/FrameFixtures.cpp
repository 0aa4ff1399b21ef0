/*
 * Writes small game projects for tests, as the files of a ProjectFixture. The first helpers build
 * hotspot records in memory; the others turn records into the frame's settings file, its packs and
 * its hotspot count. Records go through the storage module's own writers, so the fixtures follow
 * the format of the program itself. A frame's files are tied together only by the frame's name,
 * which must be the same in each call.
 */
#include "FrameFixtures.h"

#include "platform/SequentialFile.h"
#include "storage/FramePacks.h"
#include "storage/StoredColour.h"

namespace {

// Runs one of the storage writers on an in-memory writer and returns the bytes, ready to be
// wrapped as a pack record.
template <typename Record, typename Write>
QByteArray RecordContent(const Record& record, Write write)
{
    platform::SequentialWriter writer;
    write(writer, record);
    return writer.bytes();
}

} // namespace

// Takes pixels and stores fifteen units to the pixel: HotspotRect(20, 160, 80, 30) gives Left 300,
// Top 2400, Width 1200 and Height 450.
storage::HotspotAppearance HotspotRect(int x, int y, int width, int height)
{
    storage::HotspotAppearance look;
    look.Left = x * 15;
    look.Top = y * 15;
    look.Width = width * 15;
    look.Height = height * 15;
    look.Cursor = QStringLiteral("DEFAULT");
    return look;
}

storage::HotspotAction GoToAction(const QString& frame)
{
    storage::HotspotAction action;
    action.GoToFrame = 1;
    action.TargetFrame = frame;
    return action;
}

void WriteGameStartingOn(ProjectFixture& project, const QString& frame, const QString& title)
{
    storage::ProjectSettingsState& settings = project.settings();
    // An empty title keeps the one the fixture already has.
    if (!title.isEmpty())
        settings.SoftwareTitle = title;
    settings.InitialFrame = frame;
    settings.ProjectWidth = 320;
    settings.ProjectHeight = 200;
    settings.ShowChangeResolutionOption = 0;
    settings.BypassInitialScreen = true;
    project.writeGeneral();
    project.writeVariables({});
}

void WriteFrameSettings(ProjectFixture& project, const QString& frame, const storage::FrameSettings& settings)
{
    platform::SequentialWriter writer;
    storage::WriteFrameSettings(writer, settings);
    project.writeFile("Frames/" + frame + ".fme", writer.bytes());
}

void WriteNewFrame(ProjectFixture& project, const QString& frame, qint16 style, const QString& background, bool tiled)
{
    project.writeFile("Frames/" + frame + ".fme", QByteArray());
    storage::SaveNewFrameSettingsFile(project.file("Frames/" + frame + ".fme"), style, background, tiled);
}

// Stores the count as decimal text with a line end, so 3 becomes "3" followed by CR and LF.
void WriteHotspotCount(ProjectFixture& project, const QString& frame, qint16 count)
{
    project.writeFile("Frames/" + frame + ".lks", QByteArray::number(count) + "\r\n");
}

void WriteFramePacks(ProjectFixture& project, const QString& frame, const QList<FixtureHotspot>& hotspots,
                     const QList<storage::TextBoxFile>& texts)
{
    QByteArray drops, textPack, appearances, clicks;
    // Records are numbered from 1 while the list starts at 0. The number is the key that links a
    // hotspot's appearance, click and drops across the packs.
    for (int n = 1; n <= hotspots.size(); ++n) {
        const FixtureHotspot& hotspot = hotspots[n - 1];
        const QString number = QString::number(n);
        appearances += storage::PackRecordBytes(number, RecordContent(hotspot.appearance, storage::WriteHotspotAppearance));
        if (hotspot.click)
            clicks += storage::PackRecordBytes(number, RecordContent(*hotspot.click, storage::WriteHotspotAction));
        // The quotes are part of the key: item Key dropped on hotspot 2 is stored under
        // "2_Key.drg", quotes included.
        for (const auto& [item, action] : hotspot.drops)
            drops += storage::PackRecordBytes("\"" + number + "_" + item + ".drg\"",
                                              RecordContent(action, storage::WriteHotspotAction));
    }
    for (int t = 0; t < texts.size(); ++t)
        textPack += storage::PackRecordBytes(QString::number(t + 1), RecordContent(texts[t], storage::WriteTextBox));
    const QList<std::pair<int, QByteArray>> packs = {{0, drops}, {1, textPack}, {2, appearances}, {3, clicks}};
    for (const auto& [kind, bytes] : packs) {
        // A pack without records gets no file. For frame Hall with appearances only, just Hall.fm2
        // is written.
        if (!bytes.isEmpty())
            project.writeFile(QStringLiteral("FramesData/%1.fm%2").arg(frame).arg(kind), bytes);
    }
    // Written even for an empty list, so the count always agrees with the packs.
    WriteHotspotCount(project, frame, qint16(hotspots.size()));
}

void WriteScriptedFrame(ProjectFixture& project, const QString& frame, const QColor& colour,
                        const QString& frameScript, const QString& hotspotScript)
{
    storage::FrameSettings settings;
    settings.FrameStyle = 0;
    // The background is the colour's stored number as text, in the same field that can hold other
    // background strings.
    settings.FrameBackground = QString::number(storage::StoredColourNumber(colour));
    settings.RunScript = true;
    settings.Script = frameScript;
    WriteFrameSettings(project, frame, settings);
    storage::HotspotAction click;
    click.RunScript = true;
    click.Script = hotspotScript;
    WriteFramePacks(project, frame, {{HotspotRect(20, 160, 80, 30), click, {}}});
}

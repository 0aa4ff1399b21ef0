// The sample game in samples/VarnholtKey: read back whole with the storage readers, every name that
// a record holds found where the game looks for it, the walkthrough's clicks landing on hotspots,
// and the generator writing the same bytes again.
#include "SampleGame.h"
#include "SampleGameWalkthrough.h"
#include "TempFolder.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "storage/DialogueFile.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSettingsFile.h"
#include "storage/ProjectSignature.h"
#include "storage/ProjectVariablesFile.h"
#include "storage/TextBoxFile.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using storage::RecordItems;
using storage::RecordSource;

// Goes two levels up from the fixtures folder to reach samples. The result ends with a slash, so
// callers append file names directly.
QString SampleFolder()
{
    return QStringLiteral(VH_FIXTURES_DIR "/../../samples/") + QString::fromLatin1(sample_game::GameFolder) + u'/';
}

// The two halves of one hotspot, which are stored in separate packs and belong together by their
// position in them.
struct HotspotRecords {
    storage::HotspotAppearance appearance;
    storage::HotspotAction action;
};

// One frame with its packs decoded. hotspotCount comes from its own source and not from the length
// of hotspots, so the two can be compared.
struct FrameContent {
    storage::FrameSettings settings;
    qint16 hotspotCount = 0;
    QList<HotspotRecords> hotspots;
    // A record name such as 3_key.drg joins the hotspot number and the item; lower case lets a
    // lookup work without knowing the stored spelling.
    QMap<QString, storage::HotspotAction> drops; // record name in lower case
    QList<storage::TextBoxFile> texts;
};

// Points the storage functions at the sample folder and offers readers that decode its frames. The
// tests read the sample in place and do not write to it, so the folder can be shared between them.
class SampleGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = SampleFolder();
        // A fatal failure here makes the framework skip the test body, so a missing folder gives
        // one clear error instead of many.
        ASSERT_TRUE(platform::FolderExists(folder)) << folder.toStdString();
        storage::SetProjectPaths(folder);
    }
    void TearDown() override
    {
        storage::ResetProjectPaths();
        storage::ClearProjectSettings();
        storage::ResetInterfaceTexts();
        storage::ResetCurrentFrame();
    }

    bool ExistsIn(const QString& subfolder, const QString& name) const
    {
        // An empty name counts as missing straight away, so a record that should name a file but
        // names none fails the check.
        return !name.isEmpty() && platform::FileExists(platform::ResolveInFolder(folder + subfolder, name));
    }

    // Decodes everything the tests need from a frame and checks on the way that the counts and
    // numbers agree. The checks do not stop the reading, so the callers get whatever could be
    // decoded.
    FrameContent ReadFrame(const QString& frame) const
    {
        FrameContent content;
        content.settings = storage::LoadFrameSettingsFile(storage::FrameSettingsPath(frame));
        platform::MessageRequests problems;
        content.hotspotCount = storage::ReadHotspotsCount(frame, problems);
        EXPECT_TRUE(problems.isEmpty()) << frame.toStdString();
        const storage::FramePack appearances = storage::FramePack::read(storage::FramePackPath(frame, storage::AppearancePack));
        const storage::FramePack clicks = storage::FramePack::read(storage::FramePackPath(frame, storage::ClickPack));
        EXPECT_EQ(appearances.records().size(), content.hotspotCount) << frame.toStdString();
        EXPECT_EQ(clicks.records().size(), content.hotspotCount) << frame.toStdString();
        // The size checks above let the loop go on after a mismatch, so it must stop at the end of
        // the shorter pack.
        for (int i = 0; i < appearances.records().size() && i < clicks.records().size(); ++i) {
            // The numbers have to run from 1 without gaps, because the tests find hotspot n at
            // index n - 1.
            EXPECT_EQ(appearances.records()[i].number, i + 1);
            HotspotRecords records;
            platform::SequentialReader appearanceReader = appearances.readerAt(i);
            RecordItems appearanceItems(appearanceReader, RecordSource::Pack);
            storage::ReadHotspotAppearance(appearanceItems, records.appearance);
            // Nothing may be left over in the record; extra items would mean that writer and
            // reader disagree about its layout.
            EXPECT_FALSE(appearanceItems.goesOn());
            platform::SequentialReader clickReader = clicks.readerAt(i);
            RecordItems clickItems(clickReader, RecordSource::Pack);
            storage::ReadHotspotAction(clickItems, records.action, {.dialog = true});
            // Makes sure that the action was read through to its last expected group; a record
            // that ended early would have fewer.
            EXPECT_EQ(records.action.groupsRead, 13);
            content.hotspots.append(records);
        }
        const QString dropPath = storage::FramePackPath(frame, storage::ItemDropPack);
        // A frame in which no item can be dropped may lack this pack, so it is the one pack whose
        // presence is tested before reading.
        if (platform::FileExists(dropPath)) {
            const storage::FramePack drops = storage::FramePack::read(dropPath);
            for (int i = 0; i < drops.records().size(); ++i) {
                platform::SequentialReader reader = drops.readerAt(i);
                RecordItems items(reader, RecordSource::Pack);
                storage::HotspotAction action;
                storage::ReadHotspotAction(items, action, {.dialog = true});
                // Two records whose names differ only in case would end up as one entry, the later
                // replacing the earlier.
                content.drops.insert(drops.records()[i].name.toLower(), action);
            }
        }
        const storage::FramePack texts = storage::FramePack::read(storage::FramePackPath(frame, storage::TextPack));
        for (int i = 0; i < texts.records().size(); ++i) {
            platform::SequentialReader reader = texts.readerAt(i);
            RecordItems items(reader, RecordSource::Pack);
            storage::TextBoxFile text;
            storage::ReadTextBox(items, text);
            content.texts.append(text);
        }
        return content;
    }

    QStringList Frames() const
    {
        QStringList frames;
        // Cutting 4 characters removes the extension: Tower.fme becomes Tower, the form in which
        // records refer to a frame.
        for (const QString& file : platform::VisibleFiles(folder + QStringLiteral("Frames"), QStringLiteral("*.fme")))
            frames.append(file.chopped(4));
        return frames;
    }

    QString folder;
};

// Checks the files that belong to the whole project: general settings, signature, interface texts
// and the variables list.
TEST_F(SampleGame, ProjectFilesLoadAndTheSignatureHolds)
{
    platform::ScopedRecordingMessageBox boxes;
    storage::ProjectSettingsState settings;
    platform::SequentialReader general = platform::SequentialReader::fromFile(folder + QStringLiteral("Config/General"));
    storage::ReadProjectSettings(general, settings, storage::SettingsReader::Editor);
    EXPECT_EQ(settings.ProjectName, QString::fromLatin1(sample_game::GameTitle));
    EXPECT_EQ(settings.SoftwareTitle, QString::fromLatin1(sample_game::GameTitle));
    EXPECT_EQ(settings.FrameSize, 2);
    EXPECT_EQ(settings.ProjectWidth, sample_game::SceneWidth);
    EXPECT_EQ(settings.ProjectHeight, sample_game::SceneHeight);
    EXPECT_TRUE(ExistsIn(QStringLiteral("Frames"), settings.InitialFrame + QStringLiteral(".fme")));
    EXPECT_TRUE(ExistsIn(QStringLiteral("Schemes/") + settings.SchemeName, QStringLiteral("Scheme.txt")));

    // CheckProjectSignature works on the shared settings, so the locally read ones have to be put
    // there first.
    storage::ProjectSettings() = settings;
    EXPECT_TRUE(storage::CheckProjectSignature());

    platform::MessageRequests textProblems;
    EXPECT_FALSE(storage::LoadInterfaceTexts(textProblems).has_value());
    EXPECT_TRUE(textProblems.isEmpty());
    // The sample keeps the default wording, so each text in its file must equal the default with
    // the same number.
    for (int n = 1; n <= storage::InterfaceTextsInUse; ++n)
        EXPECT_EQ(storage::InterfaceText(n), storage::DefaultInterfaceText(n, true)) << n;

    QStringList integers;
    storage::ReadVariablesList(folder + QStringLiteral("Config/Variables"), [&](const QString& name, bool variant) {
        // The callback runs once for each name in file order, so the comparison below checks the
        // order as well as the names.
        EXPECT_FALSE(variant);
        integers.append(name);
    });
    EXPECT_EQ(integers, QStringList({QStringLiteral("ChestOpen"), QStringLiteral("LampLit")}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Follows each reference in the records, be it a frame, item, sound, picture, variable or
// dialogue, to the file or list where it has to exist. It also decodes the item files and the
// scheme to their ends.
TEST_F(SampleGame, EveryRecordNamesWhatExists)
{
    platform::ScopedRecordingMessageBox boxes;
    const QStringList frames = Frames();
    EXPECT_EQ(frames.size(), 5);
    QStringList variables;
    storage::ReadVariablesList(folder + QStringLiteral("Config/Variables"),
                               [&](const QString& name, bool) { variables.append(name.toLower()); });
    const QRegularExpression scriptFrame(QStringLiteral("Action\\.GoToFrame \"([^\"]+)\""));
    // Many checks below run only when a record uses the feature. These flags prove at the end that
    // each of these features occurred at least once, so the test cannot pass by checking nothing.
    bool sawPicture = false, sawTransition = false, sawScript = false, sawSound = false, sawCondition = false;

    for (const QString& frame : frames) {
        SCOPED_TRACE(frame.toStdString());
        const FrameContent content = ReadFrame(frame);
        ASSERT_EQ(content.settings.FrameStyle, 1);
        const QImage background(platform::ResolveInFolder(folder + QStringLiteral("Frames"), content.settings.FrameBackground));
        EXPECT_EQ(background.size(), QSize(sample_game::SceneWidth, sample_game::SceneHeight));
        EXPECT_FALSE(content.texts.isEmpty());
        for (const storage::TextBoxFile& text : content.texts)
            EXPECT_FALSE(text.Caption.isEmpty());

        // Shared by clicks and item drops, which have the same kind of action record. An ASSERT in
        // here leaves only the lambda, so the remaining records are still checked.
        auto checkAction = [&](const storage::HotspotAction& action) {
            if (action.GoToFrame == 1) {
                EXPECT_TRUE(ExistsIn(QStringLiteral("Frames"), action.TargetFrame + QStringLiteral(".fme")))
                    << action.TargetFrame.toStdString();
            }
            if (action.UseTransition == 1) {
                sawTransition = true;
                EXPECT_GT(action.TransitionDuration, 0);
                EXPECT_TRUE(action.TransitionNumber >= 1 && action.TransitionNumber <= 5);
            }
            if (action.AddItem) {
                EXPECT_TRUE(ExistsIn(QStringLiteral("Areas"), action.ItemToAdd + QStringLiteral(".obj")));
            }
            for (const storage::SoundChannelRecord& channel : action.Channels.records) {
                // Only a channel with action 0 has to name an existing sound file; other actions
                // are passed over.
                if (channel.action == 0) {
                    sawSound = true;
                    EXPECT_TRUE(ExistsIn(QStringLiteral("Areas"), channel.file)) << channel.file.toStdString();
                }
            }
            for (const QStringList& list : {action.VariablesToZero, action.VariablesToOne, action.VariablesToInvert})
                for (const QString& name : list)
                    EXPECT_TRUE(variables.contains(name.toLower())) << name.toStdString();
            if (action.RunScript) {
                sawScript = true;
                // Scripts are stored with vertical bars in place of double quotes, so they are
                // turned back before the pattern, which looks for quotes, can match.
                const QString script = QString(action.Script).replace(u'|', u'"');
                const auto match = scriptFrame.match(script);
                ASSERT_TRUE(match.hasMatch()) << script.toStdString();
                EXPECT_TRUE(ExistsIn(QStringLiteral("Frames"), match.captured(1) + QStringLiteral(".fme")));
            }
        };
        for (const HotspotRecords& hotspot : content.hotspots) {
            const storage::HotspotAppearance& a = hotspot.appearance;
            if (a.HasPicture) {
                sawPicture = true;
                EXPECT_TRUE(ExistsIn(QStringLiteral("Areas"), a.PictureFile)) << a.PictureFile.toStdString();
            }
            if (a.HasVisibilityCondition == 1)
                sawCondition = true;
            // The names are checked even if the condition is switched off, so an unused list may
            // not hold unknown variables either.
            for (const QString& name : a.VariablesThatMustBe0 + a.VariablesThatMustBe1)
                EXPECT_TRUE(variables.contains(name.toLower())) << name.toStdString();
            checkAction(hotspot.action);
        }
        for (auto drop = content.drops.cbegin(); drop != content.drops.cend(); ++drop) {
            // From 3_key.drg this makes 3_key and then the parts 3 and key. An item name with an
            // underscore would give a third part and fail the next check.
            const QStringList parts = drop.key().chopped(4).split(u'_');
            ASSERT_EQ(parts.size(), 2);
            EXPECT_GE(parts[0].toInt(), 1);
            EXPECT_LE(parts[0].toInt(), content.hotspotCount);
            // The item name is in lower case by now, so the lookup has to find its file whatever
            // the case of the real name.
            EXPECT_TRUE(ExistsIn(QStringLiteral("Areas"), parts[1] + QStringLiteral(".obj")));
            checkAction(drop.value());
        }

        const QString dialogue = platform::ResolveInFolder(folder + QStringLiteral("FramesData"), frame + QStringLiteral(".dlg"));
        if (platform::FileExists(dialogue)) {
            const storage::DialogueFileContent questions = storage::ReadDialogueFile(dialogue);
            EXPECT_FALSE(questions.error.has_value());
            // Each dialogue found is compared with the Tower questions, so a dialogue for another
            // frame would have to be handled here. The check after the loop makes sure that the
            // Tower file exists at all.
            ASSERT_EQ(questions.questions.size(), std::size(sample_game::TowerQuestions));
            for (qsizetype i = 0; i < questions.questions.size(); ++i)
                EXPECT_EQ(questions.questions[i].QuestionText, QString::fromLatin1(sample_game::TowerQuestions[i]));
            EXPECT_TRUE(questions.questions.last().ExitDialogue);
        }
    }
    EXPECT_TRUE(sawPicture && sawTransition && sawScript && sawSound && sawCondition);
    EXPECT_TRUE(platform::FileExists(folder + QStringLiteral("FramesData/Tower.dlg")));

    // Items: one text item naming an icon in Areas.
    const QStringList items = platform::VisibleFiles(folder + QStringLiteral("Areas"), QStringLiteral("*.obj"));
    ASSERT_FALSE(items.isEmpty());
    for (const QString& item : items) {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(folder + QStringLiteral("Areas/") + item);
        const QString icon = reader.readString();
        // An item file consists of the icon name alone; anything after it would be unexpected.
        EXPECT_TRUE(reader.atEnd());
        EXPECT_FALSE(QImage(platform::ResolveInFolder(folder + QStringLiteral("Areas"), icon)).isNull()) << icon.toStdString();
    }

    // The title-screen scheme: its four pictures in its folder, four colours, the tail items.
    platform::SequentialReader scheme = platform::SequentialReader::fromFile(
        folder + QStringLiteral("Schemes/") + QString::fromLatin1(sample_game::SchemeName) + QStringLiteral("/Scheme.txt"));
    // The reader only moves forward, so each call below depends on the ones before it having
    // consumed the right number of items.
    scheme.skipItems(3);
    ASSERT_EQ(scheme.readInteger(), 4);
    for (int i = 0; i < 4; ++i) {
        const QImage picture(folder + QStringLiteral("Schemes/") + QString::fromLatin1(sample_game::SchemeName) + u'/'
                             + scheme.readString());
        EXPECT_FALSE(picture.isNull());
        // The first three pictures must have this exact size; the fourth only has to load.
        if (i < 3) {
            EXPECT_EQ(picture.size(), QSize(250, 30));
        }
    }
    ASSERT_EQ(scheme.readInteger(), 4);
    // Passes the four colours that were just counted and three further items.
    scheme.skipItems(4 + 3);
    EXPECT_EQ(scheme.readInteger(), 0);
    scheme.skipItems(1);
    EXPECT_EQ(scheme.readInteger(), 0);
    EXPECT_FALSE(scheme.readBoolean());
    EXPECT_TRUE(scheme.atEnd());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The walkthrough's clicks land on hotspots that lead where it says, and its probe pixels tell the
// frames apart.
TEST_F(SampleGame, WalkthroughFollowsTheHotspots)
{
    // Reads the frames once in advance, because the helpers below look them up for each click and
    // each pixel.
    QMap<QString, FrameContent> frames;
    for (const QString& frame : Frames())
        frames.insert(frame, ReadFrame(frame));
    // The game's state as far as the walkthrough needs it: variables, removed hotspots, the key.
    QMap<QString, int> variables;
    QSet<QPair<QString, int>> removed;
    bool holdsKey = false;
    // Takes the hotspot number counted from 1. A removed hotspot stays hidden whatever its
    // condition says; without a condition it is visible; otherwise the first variable with the
    // wrong value hides it. A variable not yet set counts as 0, which is why none has to be
    // entered at the start.
    auto visible = [&](const QString& frame, int n) {
        const storage::HotspotAppearance& a = frames[frame].hotspots[n - 1].appearance;
        if (removed.contains({frame, n}))
            return false;
        if (a.HasVisibilityCondition != 1)
            return true;
        for (const QString& name : a.VariablesThatMustBe0)
            if (variables.value(name) != 0)
                return false;
        for (const QString& name : a.VariablesThatMustBe1)
            if (variables.value(name) != 1)
                return false;
        return true;
    };
    // Returns the number of the hotspot that a click reaches, or 0 if there is none. Invisible
    // hotspots are passed over, so a click can reach one lying beneath them.
    auto hotspotAt = [&](const QString& frame, int x, int y) -> int {
        const FrameContent& content = frames[frame];
        // The last hotspot lies on top; the clickable area is 2 pixels inside the rectangle.
        for (int n = int(content.hotspots.size()); n >= 1; --n) {
            const storage::HotspotAppearance& a = content.hotspots[n - 1].appearance;
            // Stored measures are divided by 15 to get pixels. A Left of 1500 and a Width of 3000
            // give 100 and 200, and after the inset the area starts at 102 and is 196 wide, so it
            // covers 102 to 297.
            const QRect r(int(a.Left / 15) + 2, int(a.Top / 15) + 2, int(a.Width / 15) - 4, int(a.Height / 15) - 4);
            if (r.contains(x, y) && visible(frame, n))
                return n;
        }
        return 0;
    };
    // Applies the effects of an action to the game state. A variable found in both lists ends at
    // 0, because that list is applied second.
    auto perform = [&](const storage::HotspotAction& action) {
        for (const QString& name : action.VariablesToOne)
            variables[name] = 1;
        for (const QString& name : action.VariablesToZero)
            variables[name] = 0;
        if (action.AddItem && action.ItemToAdd == QStringLiteral("Key"))
            holdsKey = true;
    };

    // What the scene shows at a pixel: the topmost visible picture hotspot there, else the background.
    auto sceneColour = [&](const QString& frame, int x, int y) -> QColor {
        const FrameContent& content = frames[frame];
        for (int n = int(content.hotspots.size()); n >= 1; --n) {
            const storage::HotspotAppearance& a = content.hotspots[n - 1].appearance;
            // Pictures start at the same inset as the clickable area and are taken in their own
            // size, not stretched to the hotspot.
            const QPoint origin(int(a.Left / 15) + 2, int(a.Top / 15) + 2);
            const QImage picture(folder + QStringLiteral("Areas/") + a.PictureFile);
            // A hotspot without a picture lets the ones below it or the background show through.
            if (a.HasPicture && visible(frame, n) && QRect(origin, picture.size()).contains(x, y))
                return picture.pixelColor(QPoint(x, y) - origin);
        }
        return QImage(folder + QStringLiteral("Frames/") + content.settings.FrameBackground).pixelColor(x, y);
    };
    // Compares each colour part on its own within a tolerance, so small differences do not matter.
    auto expectColour = [](const QColor& colour, const sample_game::ProbeColour& expected) {
        EXPECT_LE(std::abs(colour.red() - expected.red), sample_game::ProbeTolerance);
        EXPECT_LE(std::abs(colour.green() - expected.green), sample_game::ProbeTolerance);
        EXPECT_LE(std::abs(colour.blue() - expected.blue), sample_game::ProbeTolerance);
    };

    QString frame = QString::fromLatin1(sample_game::TitleStart.frameAfter);
    // Raised at the start of each round, so the first step has index 0, the numbering that
    // afterStep is compared with.
    int stepIndex = -1;
    for (const sample_game::WalkthroughStep& step : sample_game::Walkthrough) {
        ++stepIndex;
        SCOPED_TRACE(step.what);
        // The lookups below use operator[], which would silently insert an empty frame for an
        // unknown name.
        ASSERT_TRUE(frames.contains(frame));
        const QString after = QString::fromLatin1(step.frameAfter);
        if (step.kind == sample_game::StepKind::DragItem) {
            EXPECT_TRUE(holdsKey);
            // The drag must start on the item, which is taken to cover the pixels 10 to 41 in both
            // directions.
            EXPECT_TRUE(QRect(10, 10, 32, 32).contains(step.x, step.y));
            const int n = hotspotAt(frame, step.toX, step.toY);
            // On hotspot 3 this gives 3_key.drg. If the drop hits no hotspot the number is 0, for
            // which there is no record, and the check below stops the test.
            const QString record = QStringLiteral("%1_key.drg").arg(n);
            ASSERT_TRUE(frames[frame].drops.contains(record));
            perform(frames[frame].drops[record]);
            // In a drop record this flag applies to the dragged item: with 1 the key is used up,
            // otherwise the player keeps it.
            holdsKey = frames[frame].drops[record].HideHotspot != 1;
            EXPECT_EQ(after.toStdString(), frame.toStdString());
        } else {
            const int n = hotspotAt(frame, step.x, step.y);
            ASSERT_GE(n, 1);
            const storage::HotspotAction& action = frames[frame].hotspots[n - 1].action;
            // The hotspot was looked up before this call, so the new variable values affect the
            // next click and not the current one.
            perform(action);
            if (action.HideHotspot == 1)
                removed.insert({frame, n});
            // The order of the cases matters. An empty next frame means that the game ends here;
            // otherwise a script comes before a plain jump, and its target stands between vertical
            // bars. An action with neither must leave the player in the same frame.
            if (after.isEmpty())
                EXPECT_EQ(action.QuitGame, 1);
            else if (action.RunScript)
                EXPECT_TRUE(action.Script.contains(u'|' + after + u'|'));
            else if (action.GoToFrame == 1)
                EXPECT_EQ(action.TargetFrame.toStdString(), after.toStdString());
            else
                EXPECT_EQ(after.toStdString(), frame.toStdString());
        }
        // Quitting keeps the current frame, so the pixel checks of that step and the final check
        // still have a frame to work on.
        frame = after.isEmpty() ? frame : after;
        for (const sample_game::PixelCheck& check : sample_game::PixelChecks) {
            if (check.afterStep == stepIndex) {
                SCOPED_TRACE(check.what);
                expectColour(sceneColour(frame, check.x, check.y), check.colour);
            }
        }
    }
    EXPECT_EQ(frame, QStringLiteral("Ending"));

    // The probes use the state left at the end of the walk, so pictures of hotspots that were
    // removed or hidden by then do not count.
    for (const sample_game::FrameProbe& probe : sample_game::FrameProbes) {
        SCOPED_TRACE(probe.frame);
        ASSERT_TRUE(frames.contains(QString::fromLatin1(probe.frame)));
        expectColour(sceneColour(QString::fromLatin1(probe.frame), probe.x, probe.y), probe.colour);
    }
}

// Guards against the generator and the stored sample drifting apart: after a change to either one,
// this fails until both match again.
TEST(SampleGameGenerator, WritesTheCommittedFilesByteForByte)
{
    TempFolder temp;
    const QString generated = temp.path() + QString::fromLatin1(sample_game::GameFolder);
    sample_game::WriteSampleGame(generated);
    const QStringList files = sample_game::SampleGameFiles(generated);
    // Comparing the lists first finds files that exist on one side only; the loop then needs to go
    // through just one list.
    EXPECT_EQ(files, sample_game::SampleGameFiles(SampleFolder()));
    for (const QString& file : files) {
        QFile mine(generated + u'/' + file);
        QFile committed(SampleFolder() + file);
        ASSERT_TRUE(mine.open(QIODevice::ReadOnly) && committed.open(QIODevice::ReadOnly)) << file.toStdString();
        // Comparing inside EXPECT_TRUE keeps a difference from printing two whole binary files.
        EXPECT_TRUE(mine.readAll() == committed.readAll()) << file.toStdString() << " differs";
    }
    // The generator leaves the module state as it found it.
    EXPECT_TRUE(storage::ProjectPaths().ProjectPath.isEmpty());
}

// A file named taken sits where a parent folder is needed, so creating the game folder below it
// must fail. The error reaches the caller as an exception, no box is shown, and the project path
// is empty again even on this way out.
TEST(SampleGameGenerator, AFolderThatCannotBeMadeIsAnError)
{
    TempFolder temp;
    temp.write(QStringLiteral("taken"), "a file, not a folder");
    platform::ScopedRecordingMessageBox boxes;
    EXPECT_THROW(sample_game::WriteSampleGame(temp.path() + QStringLiteral("taken/Game")), platform::FileError);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(storage::ProjectPaths().ProjectPath.isEmpty());
}

} // namespace

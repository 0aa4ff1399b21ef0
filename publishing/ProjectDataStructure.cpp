/*
 * Builds the in-memory project for the exports: it lists picture files, reads the variables list,
 * loads frame settings and decodes each frame's two hotspot packs into keyed records.
 * ReadProjectData runs the builders, frames first, because hotspots are looked up by the name in a
 * finished frame record and then attached to it. Each builder catches its own exceptions, hands
 * them to the report callback and returns what it has gathered, so one broken source does not stop
 * the others. The typed getters of ProjectRecord turn a value of the wrong kind into a type
 * mismatch error.
 */
#include "publishing/ProjectDataStructure.h"

#include "imaging/cImageInfo.h"
#include "platform/FileLookup.h"
#include "publishing/PublishingErrors.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectVariablesFile.h"
#include "storage/RecordItems.h"
#include "vbscript/VbError.h"

namespace publishing {

void ProjectRecord::replace(const QString& key, const QVariant& value)
{
    // The old value has to go first, because adding under a key that is still taken fails.
    values_.Remove(key);
    values_.Add(key, value, key);
}

double ProjectRecord::number(const QString& key) const
{
    const QVariant v = value(key);
    // Booleans are handled before the text conversion: QVariant would render one as "true" or
    // "false", which the parse below rejects. True counts as -1, so test the result against 0, not
    // against 1.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    bool ok = false;
    const double result = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw vb::VbError(vb::TypeMismatch);
    return result;
}

QStringList ProjectRecord::list(const QString& key) const
{
    const QVariant v = value(key);
    // The stored type is tested instead of relying on conversion, because QVariant would quietly
    // turn a single string into a list of one entry.
    if (v.typeId() != QMetaType::QStringList)
        throw vb::VbError(vb::TypeMismatch);
    return v.toStringList();
}

ProjectCollection& ProjectRecord::hotspots() const
{
    const QVariant v = value(QStringLiteral("hotspots"));
    // Both a value of another type and a null pointer are refused, so the dereference below has a
    // collection to work on. The caller gets the shared collection itself, not a copy: changes
    // made through the reference are seen by everyone who holds this record.
    if (!v.canConvert<ProjectCollectionPointer>() || !v.value<ProjectCollectionPointer>())
        throw vb::VbError(vb::TypeMismatch);
    return *v.value<ProjectCollectionPointer>();
}

ProjectRecord& AddRecord(ProjectCollection& collection, const QString& key)
{
    // The record lives on the heap behind a shared pointer, so the returned reference stays good
    // while the collection grows, for as long as the record is kept in it.
    auto record = std::make_shared<ProjectRecord>();
    return collection.Add(key, record, key).Value();
}

void AddFolderFilesToCollection(ProjectCollection& collection, const QString& folder, const QString& patterns)
{
    const QStringList patternList = patterns.split(u';', Qt::SkipEmptyParts);
    for (const QString& name : platform::VisibleFiles(folder)) {
        // One fitting pattern is enough and the file is added once, even if several fit. Blanks
        // around a pattern are ignored, so "*.jpg; *.gif" works too.
        const bool fits = std::any_of(patternList.begin(), patternList.end(), [&](const QString& pattern) {
            return platform::MatchesPattern(name, pattern.trimmed(), Qt::CaseInsensitive);
        });
        if (!fits)
            continue;
        auto record = std::make_shared<ProjectRecord>();
        record->add(QStringLiteral("filename"), name);
        record->add(QStringLiteral("path"), folder);
        // Folder and name are joined without a separator, so the folder must already end with one.
        // CheckProjectIntegrity builds the same key from the project's folder and a picture name
        // to see whether a file exists; change both together.
        collection.Add(folder + name, record, folder + name);
    }
}

ProjectCollection CreateCollectionWithFiles(bool leaveOutIconPNGs, const FailureReport& report)
{
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    ProjectCollection files;
    try {
        // One try block covers all the folders: if listing this one fails, the folders after it
        // are not listed either. Icons and cursors are accepted here but not among the frame
        // pictures below.
        AddFolderFilesToCollection(files, paths.AreasPath, QStringLiteral("*.jpg;*.gif;*.bmp;*.ico;*.cur;*.wmf;*.emf"));
        AddFolderFilesToCollection(files, paths.FramesPath, QStringLiteral("*.jpg;*.gif;*.bmp;*.wmf;*.emf"));
        // The cursor test in CheckProjectIntegrity searches these entries. A caller that leaves
        // them out should also skip that test, or every custom cursor is reported as missing on a
        // portable target.
        if (!leaveOutIconPNGs)
            AddFolderFilesToCollection(files, paths.IconsPath, QStringLiteral("*.png"));
    } catch (...) {
        report(ExportFailure(ExportFailure::ProjectNotRead, CurrentErrorDescription(), QString(), QStringLiteral("CreateCollectionWithFiles")));
    }
    return files;
}

ProjectCollection CreateCollectionWithVariables(const FailureReport& report)
{
    ProjectCollection variables;
    const QString path = platform::ResolveInFolder(storage::ProjectPaths().ConfigPath, QStringLiteral("Variables"));
    // A project without this file simply has no variables; that is not reported as a failure.
    if (!platform::FileExists(path))
        return variables;
    try {
        storage::ReadVariablesList(path, [&](const QString& name, bool variant) {
            auto record = std::make_shared<ProjectRecord>();
            record->add(QStringLiteral("name"), name);
            record->add(QStringLiteral("type"), variant ? QStringLiteral("variant") : QStringLiteral("integer"));
            // Keys ignore letter case, so "score" after "Score" throws here, inside the callback,
            // and the reading stops with the variables added so far.
            variables.Add(name, record, name);
        });
    } catch (...) {
        report(ExportFailure(ExportFailure::ProjectNotRead, CurrentErrorDescription(), QString(), QStringLiteral("CreateCollectionWithVariables")));
    }
    return variables;
}

ProjectCollection CreateCollectionWithFrames(const FailureReport& report)
{
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    const storage::ProjectSettingsState& settings = storage::ProjectSettings();
    ProjectCollection frames;
    imaging::cImageInfo probe;
    try {
        const QStringList names = platform::VisibleFiles(paths.FramesPath, QStringLiteral("*.fme"));
        for (int i = 0; i < names.size(); ++i) {
            // Cuts the four characters of the extension: "intro.fme" gives the frame name "intro",
            // which is also its key and the name that timers and hotspots link to.
            const QString name = names[i].left(names[i].size() - 4);
            const storage::FrameSettings fme = storage::LoadFrameSettingsFile(paths.FramesPath + names[i]);
            auto record = std::make_shared<ProjectRecord>();
            record->add(QStringLiteral("name"), name);
            // Numbers start at 1 and match the record's position in the collection, since each
            // pass of the loop either adds a frame or ends the loop by throwing.
            record->add(QStringLiteral("framenumber"), i + 1);
            record->add(QStringLiteral("style"), int(fme.FrameStyle));
            record->add(QStringLiteral("back"), fme.FrameBackground);
            record->add(QStringLiteral("timerenabled"), fme.TimerEnabled);
            record->add(QStringLiteral("timerduration"), fme.TimerSeconds);
            record->add(QStringLiteral("timerdestframe"), fme.TimerDestination);
            // Zero means that no size is known. It stays so for a frame without a picture
            // background or whose picture file is missing, and then the project's size is used
            // below.
            qint64 width = 0, height = 0;
            const QString picture = platform::ResolveInFolder(paths.FramesPath, fme.FrameBackground);
            if (fme.FrameStyle == 1 && !fme.FrameBackground.isEmpty() && platform::FileExists(picture)) {
                // A picture that cannot be probed is reported, but the frame is kept and the loop
                // goes on.
                if (const std::optional<platform::Error> problem = probe.ReadImageInfo(picture))
                    report(ExportFailure(ExportFailure::PictureNotProbed, problem->words(), picture));
                width = probe.ImageWidth();
                height = probe.ImageHeight();
            }
            // Width and height are taken from the same source: a probed 640 by 0 is dropped as a
            // whole and both values come from the project settings.
            if (width != 0 && height != 0) {
                record->add(QStringLiteral("width"), width);
                record->add(QStringLiteral("height"), height);
            } else {
                record->add(QStringLiteral("width"), int(settings.ProjectWidth));
                record->add(QStringLiteral("height"), int(settings.ProjectHeight));
            }
            frames.Add(name, record, name);
        }
    } catch (...) {
        report(ExportFailure(ExportFailure::ProjectNotRead, CurrentErrorDescription(), QString(), QStringLiteral("CreateCollectionWithFrames")));
    }
    return frames;
}

namespace {

QVariant Names(const QStringList& names)
{
    // Keeps the list as a QStringList inside the variant, the one type that ProjectRecord::list
    // accepts.
    return QVariant(names);
}

// One hotspot from its appearance record and its click record.
ProjectRecordPointer ReadHotspot(const storage::FramePack& appearancePack, const storage::FramePack& clickPack,
                                 int index)
{
    // The same index is used in both packs, so the nth appearance record and the nth click record
    // describe one hotspot.
    platform::SequentialReader appearanceReader = appearancePack.readerAt(index);
    storage::RecordItems appearanceItems(appearanceReader, storage::RecordSource::Pack);
    storage::HotspotAppearance look;
    storage::ReadHotspotAppearance(appearanceItems, look);

    platform::SequentialReader clickReader = clickPack.readerAt(index);
    storage::RecordItems clickItems(clickReader, storage::RecordSource::Pack);
    storage::HotspotAction click;
    // The click record of older versions may end after any of its first groups (after item 13,
    // 15, 23, 28, 32 or 36); the variable lists are then off and empty.
    storage::ReadHotspotAction(clickItems, click, storage::HotspotActionRules{true});

    auto record = std::make_shared<ProjectRecord>();
    // Every key is added for every hotspot, even when its option is off, because the getters throw
    // on a missing key and that would end a reader's whole walk.
    record->add(QStringLiteral("left"), look.Left);
    record->add(QStringLiteral("top"), look.Top);
    record->add(QStringLiteral("width"), look.Width);
    record->add(QStringLiteral("height"), look.Height);
    record->add(QStringLiteral("appearanceoption1"), look.HasPicture);
    record->add(QStringLiteral("picture"), look.PictureFile);
    record->add(QStringLiteral("mousepointer"), look.Cursor);
    // The cast stores a plain number. A Boolean true would read back through number() as -1
    // instead of 1.
    record->add(QStringLiteral("variablesoption1"), int(look.HasVisibilityCondition));
    record->add(QStringLiteral("variablesmustbe0"), Names(look.VariablesThatMustBe0));
    record->add(QStringLiteral("variablesmustbe1"), Names(look.VariablesThatMustBe1));
    record->add(QStringLiteral("restartanimation"), click.RestartAnimation);
    record->add(QStringLiteral("displaymessage"), int(click.ShowMessage));
    record->add(QStringLiteral("textmessage"), click.MessageText);
    record->add(QStringLiteral("gotoanotherframe"), int(click.GoToFrame));
    record->add(QStringLiteral("destframe"), click.TargetFrame);
    // The variable lists count only when the click record reached its sixth group. With five
    // groups read, "changevariables" is 0 and the three lists are added empty, so that list()
    // still finds them.
    const bool hasLists = click.groupsRead >= 6;
    record->add(QStringLiteral("changevariables"), hasLists ? int(click.ChangeVariablesLists) : 0);
    record->add(QStringLiteral("variablestochangeto0"), Names(hasLists ? click.VariablesToZero : QStringList()));
    record->add(QStringLiteral("variablestochangeto1"), Names(hasLists ? click.VariablesToOne : QStringList()));
    record->add(QStringLiteral("variablestoinvert"), Names(hasLists ? click.VariablesToInvert : QStringList()));
    return record;
}

} // namespace

ProjectCollectionPointer CreateCollectionWithHotspots(const QString& frameName, const FailureReport& report)
{
    // Held by shared pointer so that it can be stored in the frame record's variant without
    // copying the hotspots.
    auto hotspots = std::make_shared<ProjectCollection>();
    const QString appearancePath = storage::FramePackPath(frameName, storage::AppearancePack);
    const QString clickPath = storage::FramePackPath(frameName, storage::ClickPack);
    // The result is an empty collection, not a null pointer, which ProjectRecord::hotspots would
    // refuse.
    if (!platform::FileExists(appearancePath) || !platform::FileExists(clickPath))
        return hotspots;
    try {
        const storage::FramePack appearancePack = storage::FramePack::read(appearancePath);
        const storage::FramePack clickPack = storage::FramePack::read(clickPath);
        // Packs of unequal length are cut to the shorter one: five appearance records and three
        // click records give three hotspots.
        const int count = std::min(appearancePack.records().size(), clickPack.records().size());
        // Hotspots are added with an empty key, so they can be reached by position only.
        for (int index = 0; index < count; ++index)
            hotspots->Add(QString(), ReadHotspot(appearancePack, clickPack, index));
    } catch (...) {
        report(ExportFailure(ExportFailure::ProjectNotRead, CurrentErrorDescription(), QString(), QStringLiteral("CreateCollectionWithHotspots")));
    }
    return hotspots;
}

ProjectData ReadProjectData(bool leaveOutIconPNGs, ExportQuestions& questions)
{
    // Captures questions by reference; the builders call it only while this function runs.
    const FailureReport report = [&](const ExportFailure& failure) { questions.failed(failure); };
    ProjectData data;
    data.frames = CreateCollectionWithFrames(report);
    // The member is const here, but Value() gives the shared record itself, so the hotspots are
    // added to the frame that data.frames holds.
    for (const auto& member : data.frames)
        member->Value().add(QStringLiteral("hotspots"), QVariant::fromValue(CreateCollectionWithHotspots(
                                                            member->Value().text(QStringLiteral("name")), report)));
    data.variables = CreateCollectionWithVariables(report);
    data.files = CreateCollectionWithFiles(leaveOutIconPNGs, report);
    return data;
}

} // namespace publishing

#pragma once
// The project read once into memory for the exports (web pages, handheld package): the picture
// files, the variables, the frames and each frame's hotspots. Every member is a record of named
// variant values reached by key only; the integrity check repairs records in place and the
// exporters add each member's "id" before they write.
#include "publishing/ExportQuestions.h"
#include "storage/VariableCollections.h"

#include <QMetaType>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace publishing {

class ProjectRecord;
using ProjectRecordPointer = std::shared_ptr<ProjectRecord>;

// One member of a structure: a record kept under its key.
class ProjectMember {
public:
    using InputType = ProjectRecordPointer;
    const QString& Name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    ProjectRecord& Value() const { return *record_; }
    void setValue(const ProjectRecordPointer& record) { record_ = record; }

private:
    QString name_;
    ProjectRecordPointer record_;
};

// An ordered collection of records; keys compare without regard to case. Failures throw
// vb::VbError as the keyed collections do (457 a key taken, 5 a missing key).
using ProjectCollection = storage::KeyedCollection<ProjectMember>;
using ProjectCollectionPointer = std::shared_ptr<ProjectCollection>;

// Named variant values. A missing key throws vb::VbError 5, so a record that lacks a value ends
// the walk that asked for it.
class ProjectRecord {
public:
    void add(const QString& key, const QVariant& value) { values_.Add(key, value, key); }
    QVariant value(const QString& key) const { return values_.Item(key).Value(); }
    bool contains(const QString& key) const { return values_.ContainsKey(key); }
    // Removes the value and adds it again with the new one (its position in the record changes).
    void replace(const QString& key, const QVariant& value);

    QString text(const QString& key) const { return value(key).toString(); }
    // Numbers and Booleans as the language converts them; a text that is no number is a type mismatch.
    double number(const QString& key) const;
    bool boolean(const QString& key) const { return number(key) != 0; }
    QStringList list(const QString& key) const;
    // The frame record's hotspot list.
    ProjectCollection& hotspots() const;

private:
    storage::VariantCollection values_;
};

using ProjectFileItem = ProjectRecord;
using ProjectVariableItem = ProjectRecord;
using ProjectFrameItem = ProjectRecord;
using ProjectHotspotItem = ProjectRecord;

// Appends a record under a key (none when empty); throws 457 when the key is taken.
ProjectRecord& AddRecord(ProjectCollection& collection, const QString& key);
inline ProjectRecord& RecordAt(const ProjectCollection& collection, int position)
{
    return collection.Item(position).Value();
}
inline ProjectRecord& RecordOf(const ProjectCollection& collection, const QString& key)
{
    return collection.Item(key).Value();
}

// Each file of the folder that fits one of the semicolon-separated patterns, in name order, as a
// record with "filename" and "path" under the key folder & name.
void AddFolderFilesToCollection(ProjectCollection& collection, const QString& folder, const QString& patterns);

// The pictures of the Areas and Frames folders, then, unless leaveOutIconPNGs, the PNG files of
// the Icons folder. A failure is reported (ProjectNotRead, "CreateCollectionWithFiles") and
// gives what was listed.
ProjectCollection CreateCollectionWithFiles(bool leaveOutIconPNGs, const FailureReport& report);

// Config/Variables: "name" and "type" ("integer" before the marker, "variant" after it), keyed by
// name. A failure (two names equal without regard to case, a broken file) is reported
// (ProjectNotRead, "CreateCollectionWithVariables") and gives the variables before it.
ProjectCollection CreateCollectionWithVariables(const FailureReport& report);

// The frames of the Frames folder in name order: "name", "framenumber", "style", "back",
// "timerenabled", "timerduration", "timerdestframe", "width" and "height" (the background
// picture's size, else the project's). A failure is reported (ProjectNotRead,
// "CreateCollectionWithFrames") and gives the frames before it.
ProjectCollection CreateCollectionWithFrames(const FailureReport& report);

// The hotspots of a frame from its appearance and click packs read in step; empty when either
// pack is missing. A failure is reported (ProjectNotRead, "CreateCollectionWithHotspots") and
// gives the hotspots before it.
ProjectCollectionPointer CreateCollectionWithHotspots(const QString& frameName, const FailureReport& report);

// True when the key is taken in the collection (in any letter case). The empty key is never taken.
template <typename Collection>
bool CollectionKeyExists(const Collection& collection, const QString& key)
{
    return !key.isEmpty() && collection.ContainsKey(key);
}

// The four structures as both exporters build them: frames with their "hotspots", variables and files.
struct ProjectData {
    ProjectCollection frames;
    ProjectCollection variables;
    ProjectCollection files;
};
// The failures of the builders go to questions as they happen; the reading goes on after each.
ProjectData ReadProjectData(bool leaveOutIconPNGs, ExportQuestions& questions);

} // namespace publishing

Q_DECLARE_METATYPE(publishing::ProjectCollectionPointer)

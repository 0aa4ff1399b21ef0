#pragma once
// What the two exports ask the author and report while they run, without showing anything: the
// windows answer each question with its box (publishing/windows/ExportBoxes), tests with their
// answers. A failure is an Error of one of the kinds below, handed over at the moment the export
// meets it.
#include "platform/Error.h"
#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace publishing {

// The export being run: the web pages (CompileHTML) or the handheld package (CompilePortable).
enum class ExportKind { WebPages, Portable };

class ExportFailure : public platform::Error {
public:
    enum Kind {
        FolderNotFound,      // file(): the chosen folder
        ConsistencyCheck,    // words(): the description of the error that ended the check
        FolderNotCreated,    // file(): the output folder
        PagesNotGenerated,   // item(): the page writer; words(): the description
        BadDestination,      // the destination went away or the title is no folder name
        CompileFailed,       // words(): the description
        ProjectNotRead,      // item(): the collection builder; words(): the description
        PictureNotProbed,    // file(): a frame's picture; words(): why its size could not be read
    };
    ExportFailure(Kind kind, QString words, QString file = QString(), QString item = QString())
        : platform::Error(std::move(words), std::move(file), std::move(item)), kind_(kind)
    {
    }
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Where a step hands the failure it met and went on from.
using FailureReport = std::function<void(const ExportFailure&)>;

class ExportQuestions {
public:
    virtual ~ExportQuestions() = default;
    // Asked when the check listed problems: true to go on.
    virtual bool continueDespiteWarnings(const QStringList& problems) = 0;
    // Asked before the output folder name (inside the chosen folder, at output) is made: true to go on.
    virtual bool createOutputFolder(const QString& name, const QString& output) = 0;
    // Told once the files are written into output; true when the author wants the folder opened.
    virtual bool openOutputFolder(const QString& name) = 0;
    // Told of a failure; the export stops after it unless its kind is ConsistencyCheck,
    // ProjectNotRead or PictureNotProbed.
    virtual void failed(const ExportFailure& failure) = 0;
    // Told of the boxes a storage helper handed back on the way (an output folder that could not
    // be removed), to be shown in order where the export met them.
    virtual void showBoxes(const platform::MessageRequests& boxes) = 0;
};

} // namespace publishing

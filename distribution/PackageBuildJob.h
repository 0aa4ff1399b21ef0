#pragma once
// Builds the single-file package of a project: a temporary copy of the game's five folders with
// the pictures under their compiled names and the settings file "Config.ini", archived and
// compressed into the package, with "Config.ini" appended as the information trailer. The job
// works through eleven step rows, lets window events run between steps, and checks its abort
// flag after each; its window (frmProjectCompiler) only shows the rows and hosts the Abort button.
#include "distribution/CompressionControl.h"
#include "platform/MessageBox.h"
#include "platform/StepJob.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace distribution {

// The project settings that a package carries in its "Config.ini".
struct PackageSettings {
    QString ProjectName;
    QString SoftwareTitle;
    QString AuthorName;
    QString SoftwareVersion; // the project's comments-and-version text
    QString AuthorEmail;
    QString AuthorHomepage;
};

struct PackageBuildInput {
    QString projectPath;    // the open project's folder
    QString sharedTempPath; // the editor's shared temporary folder
    QString packagePath;    // the ".vh1" file to write
    PackageSettings settings;
};

class PackageBuildJob : public platform::StepJob {
public:
    static constexpr int RowCount = 11;
    enum class Outcome { NotRun, Completed, Aborted, Failed };

    explicit PackageBuildJob(PackageBuildInput input);

    // Called whenever a row's caption or tick changes.
    void setRowListener(std::function<void(int row)> listener) override { rowListener_ = std::move(listener); }
    // Opens a folder for the user (the success message's Yes).
    void setOpenFolder(std::function<void(const QString& folder)> open) { openFolder_ = std::move(open); }

    // Shows the pointer the job asks for on its abort and clean-up paths.
    void setPointer(platform::JobPointerSetter pointer) { pointer_ = std::move(pointer); }
    // Shows the job's boxes, in order, and answers its closing question; unset, each box is passed
    // over with its first answer.
    void setAsk(platform::AskQuestion ask) { ask_ = std::move(ask); }
    // Names the External folder's files, which the package leaves out, and answers whether the
    // build goes on; unset, it goes on.
    void setConfirmLeftOut(std::function<bool(const QStringList& files)> confirm) { confirmLeftOut_ = std::move(confirm); }

    // Runs the build once, shows its closing message through the window's ask, and answers how
    // it ended. It first walks the External folder, counting in the first row and letting the
    // window answer; a Cancel to its warning ends the build, Aborted, before anything is made. A failed or aborted build leaves neither the temporary copy nor a package of its
    // own behind; a package file that was there before is kept unless this build replaced it.
    Outcome run();

    // The Abort button and the window's close button.
    void abort() override;
    bool isAbortSet() const { return abort_; }

    int rowCount() const override { return RowCount; }
    QString rowCaption(int row) const override { return captions_.at(static_cast<std::size_t>(row)); }
    bool rowChecked(int row) const override { return checked_.at(static_cast<std::size_t>(row)); }
    // The caption of the step that failed; empty unless the outcome is Failed.
    const QString& failedStep() const { return failedStep_; }
    // The temporary copy: the shared temporary folder's "You_can_safely_delete_this_folder".
    QString temporaryCopyPath() const;

private:
    void setCaption(int row, const QString& caption);
    void setChecked(int row);
    // Sets the caption, waits, runs the work, lets events run, and ticks the row with its
    // completion text unless the build was aborted meanwhile. False when aborted.
    bool runStep(int row, const QString& caption, int waitMilliseconds, const std::function<void()>& work,
                 const QString& completion = QStringLiteral("done"));
    void wait(int milliseconds);
    enum class LeftOutAnswer { GoOn, Cancel };
    LeftOutAnswer confirmExternalFilesLeftOut();
    void prepareTemporaryCopy();
    void renameToCompiledNames(const QString& folder);
    void buildArchive();
    void addVersionInformation();
    void removeTemporaryCopy(bool reportFailure);
    void showCompleted();
    void cleanUpAfterFailure();
    // Names the failed step in the error message and leaves nothing of this build behind.
    void failBuild(const QString& description);
    void setPointer(platform::JobPointer pointer) const;
    platform::MessageAnswer show(const platform::MessageRequest& box) const;

    PackageBuildInput input_;
    CompressionControl CompressionControl1;
    std::array<QString, RowCount> captions_;
    std::array<bool, RowCount> checked_{};
    std::function<void(int)> rowListener_;
    std::function<void(const QString&)> openFolder_;
    platform::JobPointerSetter pointer_;
    platform::AskQuestion ask_;
    std::function<bool(const QStringList&)> confirmLeftOut_;
    bool abort_ = false;
    bool packageWritten_ = false;
    QStringList keptCopiesLeftOut_; // named in the closing report
    int currentRow_ = 0;
    QString failedStep_;
};

} // namespace distribution

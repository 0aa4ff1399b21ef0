#pragma once
// The publishing run without its window: exports the game as web pages into the publication's
// folder, asks the publishing service for an account, uploads the two pictures and every exported
// file through the uploader, removes its files and hands the service's code to the confirmation.
// Eight step rows show the way; Abort stops the run at its next check point, and once an account
// was granted the service is told that the upload was cancelled. Every failure is handed to the
// problem listener as it happens (the window shows its box then), and the run goes on as the
// failure decides.
#include "platform/Error.h"
#include "platform/Inet.h"
#include "platform/MessageBox.h"
#include "platform/StepJob.h"

#include <QMap>
#include <QString>
#include <array>
#include <functional>

namespace publishing {

struct PublicationHandOff;

// A failure of the run: what kind of box tells it, and its words.
class PublishProblem : public platform::Error {
public:
    enum class Kind {
        Failure,            // the system's box "Error": the run ends without a cancel notice
        NoAccountAnswer,    // the service answered nothing
        IncompatibleAnswer, // the service's answer is not the expected pairs
        Connection,         // a server step failed
        Aborted,            // the run was cancelled
        CancelNotice,       // the service could not be told of the cancel
        Box,                // a box a storage helper handed back (box()), shown as it stands
    };
    PublishProblem(Kind kind, QString words) : platform::Error(std::move(words)), kind_(kind) {}
    explicit PublishProblem(platform::MessageRequest box)
        : platform::Error(box.text), kind_(Kind::Box), box_(std::move(box))
    {
    }
    Kind kind() const { return kind_; }
    const platform::MessageRequest& box() const { return box_; }

private:
    Kind kind_;
    platform::MessageRequest box_;
};

// The words of an account answer that is not the expected pairs.
QString IncompatibleAnswerWords(const QString& answer);

// The server side of the run: the FTP upload control in the window.
class PublishUploader {
public:
    virtual ~PublishUploader() = default;
    virtual bool Connect(const QString& server, const QString& user, const QString& password) = 0;
    virtual bool CreateFolder(const QString& folder) = 0;
    virtual bool ChangeDir(const QString& folder) = 0;
    virtual bool UploadFile(const QString& path) = 0;
    virtual bool Disconnect(bool dontBlockExecution) = 0;
    virtual void ForgetPassword() = 0;
};

class PublishRun : public platform::StepJob {
public:
    static constexpr int RowCount = 8;
    enum class Outcome { NotRun, Completed, Aborted, Failed };

    // Writes the game's pages into the folder; true when it did.
    using Exporter = std::function<bool(const QString& folder)>;

    PublishRun(const PublicationHandOff& handOff, PublishUploader& uploader, Exporter exporter);

    // The window's side.
    void setRowListener(std::function<void(int row)> listener) override { rowListener_ = std::move(listener); }
    void setProblemListener(std::function<void(const PublishProblem&)> listener) { problem_ = std::move(listener); }
    // Shows or hides the upload's progress (while row 5 uploads).
    void setUploadShown(std::function<void(bool shown)> show) { uploadShown_ = std::move(show); }
    // Shows the service's confirmation with the publication's code, once everything is uploaded.
    void setConfirmation(std::function<void(const QString& code)> confirm) { confirm_ = std::move(confirm); }
    void setPointer(platform::JobPointerSetter pointer) { pointer_ = std::move(pointer); }

    // Runs the publication once and answers how it ended; nothing of the export is left behind.
    Outcome run();
    void abort() override { abort_ = true; }
    bool isAbortSet() const { return abort_; }

    int rowCount() const override { return RowCount; }
    QString rowCaption(int row) const override { return captions_.at(static_cast<std::size_t>(row)); }
    bool rowChecked(int row) const override { return checked_.at(static_cast<std::size_t>(row)); }
    // The export folder of the run under way (empty before it is chosen).
    const QString& exportFolder() const { return exportFolder_; }

private:
    Outcome publish();
    Outcome cancel();
    Outcome end(Outcome outcome);
    void setCaption(int row, const QString& caption);
    void startRow(int row, const QString& caption);
    void finishRow(int row);
    bool check();
    void pause();
    void report(PublishProblem::Kind kind, const QString& words);
    // Removes the export folder; what could not be removed goes to the problem listener.
    void removeExportFolder();
    // A server step's failure: its box, then the abort.
    void fail(const QString& words);
    void showUpload(bool shown);
    void setPointer(platform::JobPointer pointer) const;

    QString requestURL_, failureURL_, publicationFolder_;
    PublishUploader& uploader_;
    Exporter exporter_;
    platform::Inet inet_;
    std::array<QString, RowCount> captions_;
    std::array<bool, RowCount> checked_{};
    std::function<void(int)> rowListener_;
    std::function<void(const PublishProblem&)> problem_;
    std::function<void(bool)> uploadShown_;
    std::function<void(const QString&)> confirm_;
    platform::JobPointerSetter pointer_;
    QString exportFolder_;
    QMap<QString, QString> account_;
    bool accountObtained_ = false;
    bool abort_ = false;
};

} // namespace publishing

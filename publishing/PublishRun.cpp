/*
 * Carries out a publication: it exports into a temporary folder, requests an account, uploads two
 * pictures and the exported files, then disconnects and cleans up. run wraps publish, which works
 * down the progress rows in order and calls check between steps to let events run and read the
 * abort_ flag. A step that goes wrong mostly sets that flag through fail, and the next check leads
 * to cancel, which tells the server if an account had been obtained. The outcomes are returned
 * through end, which drops the password and the account values.
 */
#include "publishing/PublishRun.h"

#include "platform/Clock.h"
#include "platform/FileLookup.h"
#include "platform/TextCodec.h"
#include "publishing/PublishingErrors.h"
#include "publishing/PublishingService.h"
#include "publishing/PublishingSettings.h"
#include "storage/FolderHelpers.h"
#include "storage/Pause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace publishing {

QString IncompatibleAnswerWords(const QString& answer)
{
    // Quotes at most the first 2000 characters, so that a whole web page sent as the answer does
    // not flood the message.
    return QStringLiteral("The value returned by the server is not compatible with what Varnholt "
                          "expected.\r\n\r\nThe server returned the following value:\r\n\r\n")
           + answer.left(2000) + QStringLiteral("\r\n\r\nPlease contact the authors if the problem persists.\r\n\r\n")
           + QStringLiteral("The answer is not a list of the expected pairs.");
}

PublishRun::PublishRun(const PublicationHandOff& handOff, PublishUploader& uploader, Exporter exporter)
    : requestURL_(handOff.requestURL), failureURL_(handOff.failureURL), publicationFolder_(handOff.publicationFolder),
      uploader_(uploader), exporter_(std::move(exporter))
{
    // Set once here, so the account request and the later cancel notice share the same limit.
    inet_.setRequestTimeout(ServiceTimeoutMilliseconds());
    captions_[0] = QStringLiteral("Initializing...");
}

void PublishRun::setCaption(int row, const QString& caption)
{
    // Stored before the listener is called, so the listener can already read the new text.
    captions_.at(static_cast<std::size_t>(row)) = caption;
    if (rowListener_)
        rowListener_(row);
}

void PublishRun::startRow(int row, const QString& caption)
{
    setCaption(row, caption);
    pause();
}

void PublishRun::finishRow(int row)
{
    // Marked before the caption changes, because setCaption calls the listener, which then finds
    // both up to date. "Initializing..." becomes "Initializing... done".
    checked_.at(static_cast<std::size_t>(row)) = true;
    setCaption(row, rowCaption(row) + QStringLiteral(" done"));
}

void PublishRun::pause()
{
    platform::LetEventsRun();
    storage::PauseSeconds(0.2);
    platform::Wait(10, {}, false);
}

bool PublishRun::check()
{
    // Events run before the flag is read, so an abort set by one of their handlers takes effect at
    // this check.
    platform::LetEventsRun();
    return !abort_;
}

void PublishRun::report(PublishProblem::Kind kind, const QString& words)
{
    if (problem_)
        problem_(PublishProblem(kind, words));
}

void PublishRun::removeExportFolder()
{
    // The folder removal collects its messages instead of showing them; they are passed on as
    // problems and do not change the outcome.
    platform::MessageRequests boxes;
    storage::RemoveFolderTree(exportFolder_, boxes);
    for (const platform::MessageRequest& box : boxes) {
        if (problem_)
            problem_(PublishProblem(box));
    }
}

void PublishRun::fail(const QString& words)
{
    report(PublishProblem::Kind::Connection, words);
    // Only raises the flag. The caller keeps running until it next looks at abort_, so each use
    // must be followed by such a test before work that relies on the failed step.
    abort_ = true;
}

void PublishRun::showUpload(bool shown)
{
    if (uploadShown_)
        uploadShown_(shown);
}

void PublishRun::setPointer(platform::JobPointer pointer) const
{
    if (pointer_)
        pointer_(pointer);
}

PublishRun::Outcome PublishRun::end(Outcome outcome)
{
    // Clears the account, so anything that needs its values, such as the cancel notice or the
    // confirmation, has to come before this call.
    uploader_.ForgetPassword();
    account_.clear();
    return outcome;
}

PublishRun::Outcome PublishRun::run()
{
    try {
        return publish();
    } catch (...) {
        // An unexpected failure: the system's box, no cancel notice, but nothing left behind.
        const QString description = CurrentErrorDescription();
        setPointer(platform::JobPointer::Default);
        report(PublishProblem::Kind::Failure, QStringLiteral("Error: ") + description);
        // The exception may have come before a folder path was chosen or the folder created, so
        // both are tested before anything is removed.
        if (!exportFolder_.isEmpty() && QFileInfo(exportFolder_).isDir())
            removeExportFolder();
        uploader_.Disconnect(true);
        return end(Outcome::Failed);
    }
}

PublishRun::Outcome PublishRun::publish()
{
    // Cancel depends on this flag to decide whether the server has to be told, so it must not
    // carry over from an earlier run.
    accountObtained_ = false;
    if (publicationFolder_.isEmpty() || !QFileInfo(publicationFolder_).isDir()) {
        report(PublishProblem::Kind::Failure, QStringLiteral("Error: the folder of the publication is missing."));
        return end(Outcome::Failed);
    }
    exportFolder_ = PublicationFolder::NewExportFolderPath(publicationFolder_);
    if (!check())
        return cancel();

    // Rows 0 and 1: the export.
    finishRow(0);
    startRow(1, QStringLiteral("Generating HTML files..."));
    if (!exporter_(exportFolder_))
        abort_ = true; // a refused or failed export publishes nothing
    if (!check())
        return cancel();

    // Row 2: the account.
    finishRow(1);
    startRow(2, QStringLiteral("Requesting account on server..."));
    const platform::InetAnswer answer = inet_.OpenURL(requestURL_);
    // A failed request ends the run as Failed right here, without the cancel message. An empty or
    // unreadable answer, by contrast, sets abort_ and leaves through cancel.
    if (!answer.ok) {
        setPointer(platform::JobPointer::Default);
        report(PublishProblem::Kind::Failure, QStringLiteral("Error: ") + answer.error);
        removeExportFolder();
        return end(Outcome::Failed);
    }
    const QString text = platform::DecodeWindows1252(answer.body);
    if (text.isEmpty()) {
        report(PublishProblem::Kind::NoAccountAnswer,
               QStringLiteral("Varnholt was unable to connect to the HTTP site to request the account.\r\n\r\n"
                              "Please make sure that you are not under a firewall, and then try again.\r\n\r\n"
                              "If you are running Windows inside a virtual machine, please double-check the "
                              "firewall settings of both the host and the guest machines.\r\n\r\n"
                              "If the problem persists, please contact the authors."));
        abort_ = true;
    } else if (std::optional<QMap<QString, QString>> pairs = ParseAccountAnswer(text)) {
        // The values are used by key below: "d" is the folder on the server, and "v" goes into the
        // failure address and to the confirmation.
        account_ = *pairs;
        accountObtained_ = true;
    } else {
        report(PublishProblem::Kind::IncompatibleAnswer, IncompatibleAnswerWords(text));
        abort_ = true;
    }
    if (!check())
        return cancel();

    // Rows 3 and 4: the connection and the folder.
    finishRow(2);
    startRow(3, QStringLiteral("Connecting to the server..."));
    if (!uploader_.Connect(account_.value("a"), account_.value("fu"), account_.value("fp")))
        fail(QStringLiteral("Unable to connect to the server. The 20-second timeout has occurred. Please "
                            "make sure that you are not under a firewall, and try again."));
    if (!check())
        return cancel();
    finishRow(3);
    startRow(4, QStringLiteral("Creating directory and changing directory..."));
    const QString folder = account_.value("d");
    // Both folder calls are made before the next check, so a failed creation followed by a failed
    // change gives two reports.
    if (!uploader_.CreateFolder(folder))
        fail(QStringLiteral("Unable to create the directory on the server."));
    if (!uploader_.ChangeDir(folder))
        fail(QStringLiteral("Unable to set the directory on the server."));
    if (!check())
        return cancel();

    // Row 5: the pictures and the exported files.
    finishRow(4);
    setCaption(5, QStringLiteral("Uploading files..."));
    showUpload(true);
    pause();
    const QList<std::pair<QString, QString>> pictures = {
        {QStringLiteral("Uploading the screenshot..."), QStringLiteral("_screenshot.jpg")},
        {QStringLiteral("Uploading the icon..."), QStringLiteral("_icon.jpg")}};
    for (const auto& [caption, name] : pictures) {
        setCaption(5, caption);
        platform::LetEventsRun();
        const QString path = publicationFolder_ + name;
        if (!uploader_.UploadFile(path)) {
            // The upload display is hidden before leaving, here and on the other ways out of this
            // row.
            fail(QStringLiteral("Unable to upload the following file:\r\n\r\n") + path);
            showUpload(false);
            return cancel();
        }
    }
    // Listed once before the loop, so the total in the caption stays fixed. The two pictures above
    // are not part of it.
    const QStringList files = platform::VisibleFiles(exportFolder_, QStringLiteral("*"));
    const qsizetype count = files.size();
    for (qsizetype k = 0; k < count; ++k) {
        setCaption(5, QStringLiteral("Uploading files... (%1 of %2)").arg(k + 1).arg(count));
        pause();
        // The flag is read directly because pause has just let the events run.
        if (abort_) {
            showUpload(false);
            return cancel();
        }
        const QString path = exportFolder_ + files[k];
        if (!uploader_.UploadFile(path)) {
            fail(QStringLiteral("Unable to upload the following file:\r\n\r\n") + path);
            // Leaving the loop is enough: fail has set abort_, so the check after it cancels
            // before the row is marked as done.
            break;
        }
    }
    showUpload(false);
    if (!check())
        return cancel();
    // Done by hand instead of through finishRow, which would add " done" to the caption with the
    // file count.
    checked_[5] = true;
    setCaption(5, QString::number(count) + QStringLiteral(" files successfully uploaded."));

    // Rows 6 and 7: closing and cleaning up.
    startRow(6, QStringLiteral("Closing the server connection..."));
    // A failed close counts against the whole run: although the files are uploaded, the next check
    // goes to cancel.
    if (!uploader_.Disconnect(false))
        fail(QStringLiteral("Unable to close the server connection. Probably already closed."));
    uploader_.ForgetPassword();
    if (!check())
        return cancel();
    finishRow(6);
    startRow(7, QStringLiteral("Removing the temporary files..."));
    removeExportFolder();
    QFile::remove(publicationFolder_ + QStringLiteral("_screenshot.jpg"));
    QFile::remove(publicationFolder_ + QStringLiteral("_icon.jpg"));
    if (!check())
        return cancel();
    finishRow(7);
    pause();

    // The confirmation.
    if (confirm_)
        confirm_(account_.value("v"));
    // QDir::rmdir removes only an empty folder, which is why the export folder and the two
    // pictures are deleted first. If anything else remains, the folder stays.
    QDir().rmdir(publicationFolder_);
    return end(Outcome::Completed);
}

PublishRun::Outcome PublishRun::cancel()
{
    setPointer(platform::JobPointer::Default);
    report(PublishProblem::Kind::Aborted, QStringLiteral("The operation was cancelled."));
    // Without an account there is no code to put into the failure address, so nothing is sent. If
    // the notice fails, that is reported and the clean-up goes on.
    if (accountObtained_) {
        const platform::InetAnswer notice =
            inet_.OpenURL(ReplacePublicationCodeInAddress(failureURL_, account_.value("v")));
        if (!notice.ok)
            report(PublishProblem::Kind::CancelNotice,
                   QStringLiteral("Varnholt was unable to inform the server that the upload process was cancelled."));
    }
    setPointer(platform::JobPointer::Hourglass);
    // A cancel can come before the exporter has created the folder, so its existence is tested
    // first.
    if (!exportFolder_.isEmpty() && QFileInfo(exportFolder_).isDir())
        removeExportFolder();
    uploader_.Disconnect(true);
    setPointer(platform::JobPointer::Default);
    return end(Outcome::Aborted);
}

} // namespace publishing

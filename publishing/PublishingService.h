#pragma once
// What the publishing wizard and run read from the publishing service and keep on disk: the
// service file ("wexla.ini", section "v1"), the account answer, the publication code put into the
// service's addresses and texts, and the owner-only folder of one publication that holds the copy
// of the service file, the two pictures and the export folder.
#include <QMap>
#include <QString>
#include <optional>

namespace publishing {

// The service file's values as the wizard uses them: "\\" (two backslashes) already turned into
// line breaks where the wizard shows or keeps a text, the two addresses deciphered.
struct ServiceFile {
    bool available = false;
    QString messageTitle, messageBody;
    QString requestURL, failureURL;
    QString introTitle, intro, aboutTitle, about, termsAndConditions;
    QString confirmationTitle, confirmationText, claimOwnershipButtonText, claimOwnershipURL;
};

// Reads the service file at path (every value cut at 4094 characters).
ServiceFile ReadServiceFile(const QString& path);

// Every "\\" (two backslashes) becomes a carriage return and line feed.
QString BackslashesToLineBreaks(const QString& text);

// The account answer's pairs by lower-case key, or nothing when the text is no valid answer: a
// piece without "=", a key given twice, one of "fu", "fp", "a", "d", "v" missing, or a value with
// a control character. One line break at the end of the text is dropped first.
std::optional<QMap<QString, QString>> ParseAccountAnswer(const QString& text);

// Every "{0}" of text replaced by the code; in addresses the code is percent-encoded.
QString ReplacePublicationCode(const QString& text, const QString& code);
QString ReplacePublicationCodeInAddress(const QString& address, const QString& code);

// What the wizard's Finish hands to the publishing run.
struct PublicationHandOff {
    QString requestURL, failureURL, confirmationTitle, confirmationText, claimOwnershipButtonText,
        claimOwnershipURL;
    QString publicationFolder; // holds "_screenshot.jpg" and "_icon.jpg"
};

// A folder of one publication, readable by its owner only, made new in the temporary folder.
// It is kept when the object goes (the pictures stay after a cancelled run); Remove deletes it.
class PublicationFolder {
public:
    PublicationFolder();
    bool isValid() const { return !path_.isEmpty(); }
    // The folder's path with a trailing '/'.
    const QString& path() const { return path_; }
    QString screenshotPath() const { return path_ + QStringLiteral("_screenshot.jpg"); }
    QString iconPath() const { return path_ + QStringLiteral("_icon.jpg"); }
    // A new name for the copy of the service file: "temp" n ".ini", n from 10000 to 29999.
    QString serviceFileCopyPath() const;
    // A new name for the export folder: "You_can_safely_delete_this_folder_" n "/", n from 10000
    // to 98999.
    QString exportFolderPath() const { return NewExportFolderPath(path_); }
    static QString NewExportFolderPath(const QString& folder);
    // True when path lies inside the folder (the folder itself excluded).
    bool contains(const QString& path) const;
    void Remove();

private:
    QString path_;
};

} // namespace publishing

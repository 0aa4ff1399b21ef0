#pragma once
// Config/Distribution: how a project's installer is delivered and what its wizard shows. One item
// a line in the sequential project-file form:
//   "", "", "", "Version 4.7.1", "mm/dd/yyyy", #FALSE# x3,
//   back colour, program icon, README, README icon?, licence, info before, info after,
//   NoDlls1, NoSystemFiles, "", wizard language, "",
//   N, N files to run,
//   "", mode, part size in MB, coded audio/video extensions?
// The last four items are two optional groups that files of older versions lack.
#include "platform/MessageBox.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace distribution {

struct DistributionOptions {
    QString WizardBackColor = QStringLiteral("Blue");
    QString ProgramIcon = QStringLiteral("DEFAULT");
    QString ReadmeFile;
    bool CreateReadmeIcon = true;
    QString LicenseFile;
    QString InfoBeforeFile;
    QString InfoAfterFile;
    bool NoDlls1 = false; // retired; kept as read
    bool NoSystemFiles = false;
    QString WizardLanguage = QStringLiteral("DEFAULT (English)");
    QStringList FilesToRun;
    qint16 DistributionMode = 0; // 0 one file, 1 parts, 2 floppies, 3 CD set
    qint16 SplitSizeMB = 10;
    bool ChangeAudioVideoExtensions = false;
    friend bool operator==(const DistributionOptions&, const DistributionOptions&) = default;
};

// ConfigPath followed by "Distribution".
QString DistributionOptionsPath(const QString& configPath);

// The whole number at the start of the part-size text ("12MB" gives 12); 0 when it does not
// begin with a digit or does not fit 16 bits.
qint16 PartSizeFromText(const QString& text);

// The file's content for today: the part size as given in mode 1 and 10 in every other mode.
QByteArray DistributionOptionsBytes(const DistributionOptions& options, const QDate& today);

// Reads the file into options. The optional groups first take their defaults, so a short file
// never keeps the values of a file read earlier; the other fields change as their items are read,
// so the values read before a failure stay. Throws platform::FileError on a missing file, an item
// missing before the optional groups, an item of the wrong kind, or a mode outside 0 to 3 or a
// part size below 1.
void ReadDistributionOptions(const QString& path, DistributionOptions& options);

// The options window's pair; the boxes of their failures are added to problems for the window to
// show. Saving writes through a temporary file; a failure adds "Unable to save distribution
// options." and answers false. Loading answers false when the file is missing (no box) or cannot be
// read ("Error loading distribution options.").
bool SaveCompileProperties(const QString& configPath, const DistributionOptions& options,
                           platform::MessageRequests& problems);
bool LoadCompileProperties(const QString& configPath, DistributionOptions& options, platform::MessageRequests& problems);

// The installer builder's reader: the defaults, after adding a "File Not Found" box when the file
// is missing or the load error box when it cannot be read.
DistributionOptions LoadCompProperties(const QString& configPath, platform::MessageRequests& problems);

// "none" in any case, as an empty text, means no file (README, licence and information texts).
bool IsFileOptionSet(const QString& value);

} // namespace distribution

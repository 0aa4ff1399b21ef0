#pragma once
// The words with which a package or installer build names the copies of damaged project files
// that it left out (storage/KeptCopies.h), so that no file of the project stays out unannounced.
#include <QString>
#include <QStringList>

namespace distribution {

// A paragraph for the end of the build's closing report, starting with a blank line: the copies'
// paths below the project folder (whole where one lies outside it), one a line, sorted. Empty when
// none was left out.
QString KeptCopiesLeftOutNote(const QStringList& paths, const QString& projectFolder);

} // namespace distribution

/*
 * Turns the paths of kept copies into the closing paragraph of a build report, or into nothing
 * when there are none.
 */
#include "distribution/KeptCopiesLeftOut.h"

#include <QDir>

namespace distribution {

QString KeptCopiesLeftOutNote(const QStringList& paths, const QString& projectFolder)
{
    if (paths.isEmpty())
        return QString();
    const QDir project(projectFolder);
    QStringList names;
    for (const QString& path : paths) {
        // A copy outside the project (in the editor's own schemes) keeps its whole path.
        const QString relative = project.relativeFilePath(path);
        names << (relative.startsWith(QStringLiteral("../")) ? path : relative);
    }
    // A build may list one folder several times with different patterns, so the same copy can
    // arrive here more than once.
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    const QString crlf = QStringLiteral("\r\n");
    return crlf + crlf
           + QStringLiteral("These copies that Varnholt kept of damaged project files stay in the project folder and were left out:")
           + crlf + names.join(crlf);
}

} // namespace distribution

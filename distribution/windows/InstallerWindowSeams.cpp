#include "distribution/windows/InstallerWindowSeams.h"

#include "kit/DialogHelpers.h"

namespace distribution {

InstallerWindowSeams& InstallerWindows()
{
    static InstallerWindowSeams seams;
    return seams;
}

QString ShowFileSelect(qint16 category, const QString& proposed)
{
    if (InstallerWindows().showFileSelect)
        return InstallerWindows().showFileSelect(category, proposed);
    return kit::StripPlaceholderText(proposed);
}

bool ShowFramesOperationsMultiCd()
{
    return InstallerWindows().showFramesOperationsMultiCd ? InstallerWindows().showFramesOperationsMultiCd() : false;
}

} // namespace distribution

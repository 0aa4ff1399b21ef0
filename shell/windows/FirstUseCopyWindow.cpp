#include "shell/windows/FirstUseCopyWindow.h"

#include "imaging/StatusDisplay.h"
#include "kit/frmStatusDisplay.h"

#include <QProgressDialog>

namespace shell {

void FirstUseCopyWindow::begin(int fileCount)
{
    storage::CopyProgressWindow::begin(fileCount);
    auto* status = dynamic_cast<kit::StatusDisplayWindow*>(&imaging::StatusWindow());
    QWidget* above = status ? status->window() : nullptr;
    if (!above || !above->isVisible() || !dialog())
        return;
    dialog()->adjustSize();
    const QRect place = above->frameGeometry();
    dialog()->move(place.x() + (place.width() - dialog()->width()) / 2, place.bottom() + 12);
}

} // namespace shell

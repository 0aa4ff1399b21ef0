#pragma once
// The modes of the frames operations dialog, for the menus that open it and the dialog itself.
// The numbers are the dialog's `iMode`.
#include <QtGlobal>

namespace shell {

enum FramesOperationsMode : qint16 {
    OrganizeFramesMode = 0,
    MultiCdMode = 1,
    ResumeMode = 2,
    MergeFramesMode = 3,
    DialogueWizardMode = 4,
};

} // namespace shell

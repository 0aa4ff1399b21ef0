#pragma once
// The main menu's texts and rules without widgets: the tips of the panels that have one, the
// welcome notice and the second-editor question, where a panel of the stack stands, and the file
// checks and work of the menu's start.
#include <QString>
#include <QStringList>

namespace shell {

QString SecondInstanceQuestionText();
QString WelcomeNoticeTitle();
QString WelcomeNoticeText();

// Panels 0 (Project Menu), 2 (plugins), 3 (Frame Editor) and 8 (external programs) show a tip.
bool PanelHasTip(int n);
// The tip of panel n; the Project Menu's depends on whether the project has frames. Empty for a
// panel without a tip.
QString PanelTipTitle(int n, bool projectHasFrames);
QString PanelTipText(int n, bool projectHasFrames);

// The editor's single-instance lock file: in the user's runtime folder, else the temporary folder.
QString EditorInstanceLockPath();

// Where the k-th panel of the stack (k from 1) stands, in twips from the window's top: below the
// title and k - 1 header bars of headerTwips, each overlapping the one above by a pixel.
int StackedPanelTopTwips(int k, int headerTwips);

// True when the frames folder holds a frame file (".fme"); false for an empty path.
bool FolderHasFrames(const QString& framesFolder);

// Registers every ".ocx" file of the folder (the editor's plugins), in name order without regard to
// case; a failed registration is passed over and does not stop the others. The files offered.
QStringList RegisterPluginComponentFiles(const QString& folder);

// The project's name for the "Reload" button: the last part of its folder (given with its trailing
// separator); empty when the folder is not set or is no folder on disk.
QString LastProjectName(const QString& folder);

} // namespace shell

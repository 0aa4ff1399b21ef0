#pragma once
// The files of a project's External folder, which a package does not carry (the installer does):
// scripts that open them in the editor's test run or in `run` find them missing in the package,
// so the package build names them before it compiles and the author decides whether to go on.
#include "platform/SkinnedMessageBox.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace distribution {

// The files below the project's External folder (in any letter case), as paths relative to it
// with '/' between folders, sorted without regard to case. Hidden files and folders, which the
// game never finds, are left out. None when the folder is missing or holds no file.
// progress is called after every WalkReportEvery entries with the count looked at so far (a
// folder may hold a hundred thousand); the walk ends early when it returns false.
inline constexpr int WalkReportEvery = 256;
using WalkProgress = std::function<bool(qsizetype looked)>;
QStringList ExternalFilesLeftOut(const QString& projectPath, const WalkProgress& progress = {});

// The most files the warning names one by one; the rest are counted.
inline constexpr int ExternalFilesNamed = 10;

// The warning's title and text for the skinned box (a double backslash breaks the line), naming
// the first files and counting them all, each as it is named on disk. Empty text when there is
// no file.
QString ExternalFilesWarningTitle();
QString ExternalFilesWarningText(const QStringList& files);
// The whole warning: below the main window's title, "Continue" or "Cancel".
platform::SkinnedMessageRequest ExternalFilesWarning(const QStringList& files);

} // namespace distribution

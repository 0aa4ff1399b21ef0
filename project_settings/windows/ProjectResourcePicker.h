#pragma once
// The project resource picker as the project dialogs open it: the chosen file name of a media
// category, or the default given when the picker is closed without a choice (a placeholder
// counts as empty). Tests install their own picker.
#include <QString>
#include <functional>

class QWidget;

namespace project_settings {

using ResourcePicker = std::function<QString(int category, const QString& proposed, QWidget* owner)>;
// nullptr restores the resource window.
void SetResourcePicker(ResourcePicker picker);
QString PickProjectResource(int category, const QString& proposed, QWidget* owner);

} // namespace project_settings

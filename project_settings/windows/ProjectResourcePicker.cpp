/*
 * Opens the project resource picker through one replaceable function object held in Picker();
 * while that object is empty, the built-in file selection window answers with the same arguments.
 */
#include "project_settings/windows/ProjectResourcePicker.h"

#include "authoring_tools/windows/frmFileSelect.h"

namespace project_settings {
namespace {

ResourcePicker& Picker()
{
    static ResourcePicker picker;
    return picker;
}

} // namespace

void SetResourcePicker(ResourcePicker picker)
{
    Picker() = std::move(picker);
}

QString PickProjectResource(int category, const QString& proposed, QWidget* owner)
{
    if (Picker())
        return Picker()(category, proposed, owner);
    return authoring::frmFileSelect::ShowDialog(category, proposed, owner);
}

} // namespace project_settings

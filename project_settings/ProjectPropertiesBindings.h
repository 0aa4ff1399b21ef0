#pragma once
// The one list that binds each control of the project properties dialog to its value: the dialog
// shows the values by walking it in order (the order of Config/General, so that the controls'
// own handlers run as they would for the author), and reads it back for OK and for the settings
// in memory. Controls are named by their object names; a group of option buttons by the name
// before its "(n)".
#include "platform/MessageBox.h"
#include "project_settings/ProjectPropertiesValues.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace project_settings {

enum class ControlKind {
    Text,       // a one-line box's text (QString)
    Check,      // a check box's tick (bool)
    ComboText,  // a list's entry chosen by its text, found in any case; none when not listed or empty (QString)
    ComboIndex, // a list's entry by index; an index outside the list leaves the list as it is (int)
    Option,     // the chosen button of a group "<name>(0)", "<name>(1)" ...; an index outside the
                // group leaves it as it is, and reading a group with none chosen gives -1 (int)
    Picture,    // an inventory picture button: the file name, "" for the built-in picture (QString)
    Cursor,     // the default cursor's caption, which also shows its picture (QString)
    Script,     // a script box, its line breaks as stored when the author left the text alone (QString)
};

enum class BindingUse {
    LoadAndSave,
    LoadOnly, // shown, never read back into the settings (the project name)
    SaveOnly, // read back only: the title-screen scheme shows it (the logo's options)
};

struct ControlBinding {
    QString control;
    ControlKind kind;
    BindingUse use = BindingUse::LoadAndSave;
    // A file that ends before this value leaves the control's set-up value: the dialog reads it
    // from the control before the file. The other values start empty, 0 or false.
    bool keepsSetUpValue = false;
    // The value a control shows and the value taken back from it; a value that the control can't
    // stand for adds the box reporting it to problems, for the dialog to show at once.
    std::function<QVariant(const ProjectPropertiesValues&, platform::MessageRequests& problems)> value;
    std::function<void(ProjectPropertiesValues&, const QVariant&, platform::MessageRequests& problems)> take;

    bool shown() const { return use != BindingUse::SaveOnly; }
    bool readBack() const { return use != BindingUse::LoadOnly; }
};

// Every bound control in the order of Config/General, the frame size last.
const std::vector<ControlBinding>& ProjectPropertiesBindings();

} // namespace project_settings

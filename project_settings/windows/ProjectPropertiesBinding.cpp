// The project properties dialog's controls and its values: the binding list walked to show the
// values and to read them back.
#include "project_settings/windows/frmProjectProperties.h"

#include "project_settings/ProjectPropertiesBindings.h"
#include "kit/DialogHelpers.h"
#include "kit/StoredTextBox.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <stdexcept>

namespace project_settings {
namespace {

// The bound control of that name; a name that the dialog lacks is a fault of the binding list.
template <typename Control>
Control* Bound(const QObject* dialog, const QString& name)
{
    // findChild searches the whole widget tree below the dialog and matches class as well as
    // object name, so a control that has the right name but another class counts as missing too.
    auto* control = dialog->findChild<Control*>(name);
    if (!control)
        throw std::logic_error("The project properties dialog has no control " + name.toStdString());
    return control;
}

} // namespace

QList<QRadioButton*> frmProjectProperties::OptionGroup(const QString& name) const
{
    QList<QRadioButton*> group;
    // The size of the list is the number of the next button, so name(0), name(1) and so on are
    // added until one is not found. Position in the list therefore equals the option number; a gap
    // in the numbering would end the group early.
    while (auto* option = findChild<QRadioButton*>(QStringLiteral("%1(%2)").arg(name).arg(group.size())))
        group << option;
    if (group.isEmpty())
        throw std::logic_error("The project properties dialog has no option group " + name.toStdString());
    return group;
}

// Counterpart of ShownValue: both switch on the binding's kind, so a new kind needs a case in
// each.
void frmProjectProperties::ShowValue(const ControlBinding& binding, const QVariant& value)
{
    switch (binding.kind) {
    case ControlKind::Text:
        Bound<QLineEdit>(this, binding.control)->setText(value.toString());
        break;
    case ControlKind::Check:
        Bound<QCheckBox>(this, binding.control)->setChecked(value.toBool());
        break;
    case ControlKind::ComboText: {
        auto* box = Bound<QComboBox>(this, binding.control);
        // An empty value clears the selection with -1 instead of looking for an entry with no
        // text.
        box->setCurrentIndex(value.toString().isEmpty() ? -1 : kit::FindComboBoxItem(box, value.toString()));
        break;
    }
    case ControlKind::ComboIndex: {
        auto* box = Bound<QComboBox>(this, binding.control);
        // An index outside the list leaves the selection as it is: with five entries, -1 and 5 are
        // both ignored.
        if (value.toInt() >= 0 && value.toInt() < box->count())
            box->setCurrentIndex(value.toInt());
        break;
    }
    case ControlKind::Option: {
        const QList<QRadioButton*> group = OptionGroup(binding.control);
        if (value.toInt() >= 0 && value.toInt() < group.size())
            group[value.toInt()]->setChecked(true);
        break;
    }
    case ControlKind::Picture: {
        // Bound already throws when the button does not exist; the check below catches a button
        // that exists but is not among the inventory pickers. The position found is the picker
        // number.
        const auto picker = std::find(ARInventorySelect.begin(), ARInventorySelect.end(), Bound<QPushButton>(this, binding.control));
        if (picker == ARInventorySelect.end())
            throw std::logic_error("Not an inventory picture: " + binding.control.toStdString());
        // Set through SetInventoryPicker, so an empty value becomes the placeholder caption that
        // ShownValue strips off again.
        SetInventoryPicker(int(picker - ARInventorySelect.begin()), value.toString());
        break;
    }
    case ControlKind::Cursor:
        SetMousePointer(value.toString());
        break;
    case ControlKind::Script:
        kit::ShowStoredText(Bound<QPlainTextEdit>(this, binding.control), value.toString());
        break;
    }
}

QVariant frmProjectProperties::ShownValue(const ControlBinding& binding) const
{
    switch (binding.kind) {
    case ControlKind::Text:
        return Bound<QLineEdit>(this, binding.control)->text();
    case ControlKind::Check:
        return Bound<QCheckBox>(this, binding.control)->isChecked();
    case ControlKind::ComboText:
        return Bound<QComboBox>(this, binding.control)->currentText();
    case ControlKind::ComboIndex:
        return Bound<QComboBox>(this, binding.control)->currentIndex();
    case ControlKind::Option: {
        const QList<QRadioButton*> group = OptionGroup(binding.control);
        for (int i = 0; i < group.size(); ++i)
            if (group[i]->isChecked())
                return i;
        // No button is ticked. ShowValue ignores -1, so passing it back changes nothing.
        return -1;
    }
    case ControlKind::Picture:
        return kit::StripPlaceholderText(Bound<QPushButton>(this, binding.control)->text());
    case ControlKind::Cursor:
        return Bound<QLabel>(this, binding.control)->text();
    case ControlKind::Script:
        return kit::StoredText(Bound<QPlainTextEdit>(this, binding.control));
    }
    return {};
}

void frmProjectProperties::ShowValues(const ProjectPropertiesValues& values)
{
    for (const ControlBinding& binding : ProjectPropertiesBindings()) {
        if (!binding.shown())
            continue;
        // A fresh list for each binding: the messages about one value appear before its control
        // takes it.
        platform::MessageRequests problems;
        const QVariant value = binding.value(values, problems);
        platform::ShowMessages(problems);
        ShowValue(binding, value);
    }
}

// Picks up the starting state of the marked controls only. LoadProject calls it before reading the
// file.
void frmProjectProperties::ReadSetUpValues(ProjectPropertiesValues& values) const
{
    for (const ControlBinding& binding : ProjectPropertiesBindings()) {
        if (!binding.keepsSetUpValue)
            continue;
        platform::MessageRequests problems;
        binding.take(values, ShownValue(binding), problems);
        platform::ShowMessages(problems);
    }
}

void frmProjectProperties::ReadControls(ProjectPropertiesValues& values) const
{
    for (const ControlBinding& binding : ProjectPropertiesBindings()) {
        if (!binding.readBack())
            continue;
        platform::MessageRequests problems;
        binding.take(values, ShownValue(binding), problems);
        platform::ShowMessages(problems);
    }
    // Emptied first because the loop appends; the texts end up in the order of the CustomText
    // boxes.
    values.customTexts.clear();
    for (const QLineEdit* box : CustomText)
        values.customTexts << box->text();
}

ProjectPropertiesValues frmProjectProperties::ShownValues(const storage::ProjectSettingsState& base) const
{
    ProjectPropertiesValues values;
    // Settings that no control reads back keep the values they have in base, because ReadControls
    // only writes over the bound ones.
    values.settings = base;
    ReadControls(values);
    return values;
}

} // namespace project_settings

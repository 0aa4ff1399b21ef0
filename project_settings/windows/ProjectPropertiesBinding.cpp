// The project properties dialog's controls and its values: the binding list walked to show the
// values and to read them back.
#include "project_settings/windows/frmProjectProperties.h"

#include "project_settings/ProjectPropertiesBindings.h"
#include "shell/kit/DialogHelpers.h"
#include "shell/kit/StoredTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace project_settings {

QList<QRadioButton*> frmProjectProperties::OptionGroup(const QString& name) const
{
    QList<QRadioButton*> group;
    while (auto* option = findChild<QRadioButton*>(QStringLiteral("%1(%2)").arg(name).arg(group.size())))
        group << option;
    return group;
}

void frmProjectProperties::ShowValue(const ControlBinding& binding, const QVariant& value)
{
    switch (binding.kind) {
    case ControlKind::Text:
        findChild<QLineEdit*>(binding.control)->setText(value.toString());
        break;
    case ControlKind::Check:
        findChild<QCheckBox*>(binding.control)->setChecked(value.toBool());
        break;
    case ControlKind::ComboText: {
        auto* box = findChild<QComboBox*>(binding.control);
        box->setCurrentIndex(value.toString().isEmpty() ? -1 : kit::FindComboBoxItem(box, value.toString()));
        break;
    }
    case ControlKind::ComboIndex: {
        auto* box = findChild<QComboBox*>(binding.control);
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
        auto* button = findChild<QPushButton*>(binding.control);
        SetInventoryPicker(int(std::find(ARInventorySelect.begin(), ARInventorySelect.end(), button) - ARInventorySelect.begin()),
                           value.toString());
        break;
    }
    case ControlKind::Cursor:
        SetMousePointer(value.toString());
        break;
    case ControlKind::Script:
        kit::ShowStoredText(findChild<QPlainTextEdit*>(binding.control), value.toString());
        break;
    }
}

QVariant frmProjectProperties::ShownValue(const ControlBinding& binding) const
{
    switch (binding.kind) {
    case ControlKind::Text:
        return findChild<QLineEdit*>(binding.control)->text();
    case ControlKind::Check:
        return findChild<QCheckBox*>(binding.control)->isChecked();
    case ControlKind::ComboText:
        return findChild<QComboBox*>(binding.control)->currentText();
    case ControlKind::ComboIndex:
        return findChild<QComboBox*>(binding.control)->currentIndex();
    case ControlKind::Option: {
        const QList<QRadioButton*> group = OptionGroup(binding.control);
        for (int i = 0; i < group.size(); ++i)
            if (group[i]->isChecked())
                return i;
        return -1;
    }
    case ControlKind::Picture:
        return kit::StripPlaceholderText(findChild<QPushButton*>(binding.control)->text());
    case ControlKind::Cursor:
        return findChild<QLabel*>(binding.control)->text();
    case ControlKind::Script:
        return kit::StoredText(findChild<QPlainTextEdit*>(binding.control));
    }
    return {};
}

void frmProjectProperties::ShowValues(const ProjectPropertiesValues& values)
{
    for (const ControlBinding& binding : ProjectPropertiesBindings())
        if (binding.shown())
            ShowValue(binding, binding.value(values));
}

void frmProjectProperties::ReadSetUpValues(ProjectPropertiesValues& values) const
{
    for (const ControlBinding& binding : ProjectPropertiesBindings())
        if (binding.keepsSetUpValue)
            binding.take(values, ShownValue(binding));
}

void frmProjectProperties::ReadControls(ProjectPropertiesValues& values) const
{
    for (const ControlBinding& binding : ProjectPropertiesBindings())
        if (binding.readBack())
            binding.take(values, ShownValue(binding));
    values.customTexts.clear();
    for (const QLineEdit* box : CustomText)
        values.customTexts << box->text();
}

ProjectPropertiesValues frmProjectProperties::ShownValues(const storage::ProjectSettingsState& base) const
{
    ProjectPropertiesValues values;
    values.settings = base;
    ReadControls(values);
    return values;
}

} // namespace project_settings

#include "authoring_tools/windows/SoundRows.h"

#include "authoring_tools/ResourceCategories.h"
#include "authoring_tools/windows/frmFileSelect.h"
#include "scripting/AudioFunctions.h"
#include "scripting/windows/ActionLists.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QWidget>

namespace authoring {

namespace {

constexpr int RowCount = 7;

SoundFilePicker& Picker()
{
    static SoundFilePicker picker;
    return picker;
}

template <class Control = QWidget>
Control* Element(QWidget* dialog, const QString& name, int index)
{
    for (Control* control : dialog->findChildren<Control*>(name)) {
        const QVariant element = control->property("Index");
        if (element.isValid() && element.toInt() == index)
            return control;
    }
    return nullptr;
}

void SetShown(QWidget* control, bool shown)
{
    if (control)
        control->setVisible(shown);
}

} // namespace

void WatchSoundRow(QWidget* dialog, QComboBox* list, int index)
{
    // Not `activated`: that tells only of the author's choices, and the handler's own changes of
    // selection must show or hide the row's controls too.
    QObject::connect(list, &QComboBox::currentIndexChanged, dialog, [dialog, index] { ComboAudioClicked(dialog, index); });
}

void FillSoundRowQuietly(QComboBox& list, const QString& file, int selected)
{
    const QSignalBlocker quiet(&list);
    if (file.isEmpty())
        scripting::FillSoundActionsCombo(list);
    else
        scripting::FillSoundActionsComboWithFile(list, file);
    list.setCurrentIndex(selected < list.count() ? selected : -1);
}

void SetSoundFilePicker(SoundFilePicker picker)
{
    Picker() = std::move(picker);
}

void ComboAudioClicked(QWidget* dialog, int index)
{
    if (!dialog)
        return;
    if (scripting::AudioModule().SoundActionsCount == 0)
        scripting::InitSoundActionsList();
    const int fileEntry = scripting::AudioModule().SoundActionsCount;
    QComboBox* list = Element<QComboBox>(dialog, QStringLiteral("ComboAudio"), index);
    QWidget* volume = Element(dialog, QStringLiteral("AudioVolume"), index);
    QWidget* fade = Element(dialog, QStringLiteral("chkAudioFade"), index);
    QWidget* loop = Element(dialog, QStringLiteral("chkAudioLoop"), index);
    if (list && list->currentIndex() == fileEntry) {
        SetShown(volume, true);
        SetShown(fade, true);
        SetShown(loop, true);
    } else if (list) {
        const int action = list->currentIndex() < 0 ? 0 : scripting::GetSoundActionIndex(list->currentText());
        switch (action) {
        case 0:
        case scripting::SoundActionNoAction:
            SetShown(volume, false);
            SetShown(fade, false);
            SetShown(loop, false);
            break;
        case scripting::SoundActionPlaySound: {
            const QString chosen = Picker() ? Picker()(SoundsCategory, QString())
                                            : frmFileSelect::ShowDialog(SoundsCategory, QString(), dialog);
            // Either change of selection runs this handler again for the row's new choice.
            if (!chosen.isEmpty())
                scripting::FillSoundActionsComboWithFile(*list, chosen);
            else
                list->setCurrentIndex(list->count() == fileEntry + 1 ? fileEntry : 0);
            break;
        }
        case scripting::SoundActionStop:
            SetShown(volume, false);
            SetShown(fade, true);
            SetShown(loop, false);
            break;
        case scripting::SoundActionChangeVolume:
            SetShown(volume, true);
            SetShown(fade, true);
            SetShown(loop, false);
            break;
        default:
            break;
        }
    }
    bool anyAction = false;
    for (int row = 0; row < RowCount; ++row) {
        const QComboBox* other = Element<QComboBox>(dialog, QStringLiteral("ComboAudio"), row);
        if (other && other->currentIndex() >= 1)
            anyAction = true;
    }
    for (const char* label : {"lblVolume", "lblFade", "lblLoop"})
        SetShown(dialog->findChild<QWidget*>(QString::fromLatin1(label)), anyAction);
}

} // namespace authoring

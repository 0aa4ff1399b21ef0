/*
 * Builds the shared controls of the property dialogs and keeps their state in the widgets
 * themselves. A picker's value is its button text with the placeholder stripped, a wrapped caption
 * is its check box's accessible name, and a sound row's file is an extra entry at the end of its
 * list. Setters and readers therefore have to be used in pairs, not mixed with direct calls such
 * as text(). Sound rows are built first, with the shared rule connected, and filled later by a
 * path that avoids opening the sound picker.
 */
#include "properties/windows/PropertyPageParts.h"

#include "authoring_tools/windows/ScriptTextHolder.h"
#include "authoring_tools/windows/SoundRows.h"
#include "authoring_tools/windows/frmVBScript.h"
#include "authoring_tools/windows/frmVBScriptVariables.h"
#include "scripting/AudioFunctions.h"
#include "scripting/windows/ActionLists.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/UIBackgroundModule.h"
#include "storage/HelpAndWebLinks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace properties {

std::array<SoundRowControls, 7> BuildSoundRows(QWidget* dialog, QWidget* parent, QGridLayout* grid)
{
    // The action list is set up once, while its count is still 0. SoundRowFile later takes the
    // same count as the index of the file entry.
    if (scripting::AudioModule().SoundActionsCount == 0)
        scripting::InitSoundActionsList();
    const char* headings[][2] = {{"lblFade", "Fade"}, {"lblVolume", "Volume"}, {"lblLoop", "Loop"}};
    // The headings go into grid row 0, columns 2 to 4, above the fade, volume and loop controls.
    // They start hidden, as those controls do.
    for (int h = 0; h < 3; ++h) {
        auto* heading = new QLabel(QString::fromLatin1(headings[h][1]), parent);
        heading->setObjectName(QString::fromLatin1(headings[h][0]));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, 2 + h);
        heading->hide();
    }
    std::array<SoundRowControls, 7> rows{};
    // The index is 0-based while captions and grid rows are 1-based: i = 0 is "Channel 1:" in grid
    // row 1, below the headings.
    for (int i = 0; i < 7; ++i) {
        SoundRowControls& row = rows[static_cast<size_t>(i)];
        row.lblChannel = Element(new QLabel(QStringLiteral("Channel %1:").arg(i + 1), parent), QStringLiteral("lblChannel"), i);
        row.ComboAudio = Element(new QComboBox(parent), QStringLiteral("ComboAudio"), i);
        // The width follows the fixed minimum of 12 characters and not the longest entry, so a
        // long file name added later does not widen the page.
        row.ComboAudio->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        row.ComboAudio->setMinimumContentsLength(12);
        scripting::FillSoundActionsCombo(*row.ComboAudio);
        row.ComboAudio->setCurrentIndex(0);
        row.chkAudioFade = Element(new QCheckBox(parent), QStringLiteral("chkAudioFade"), i);
        row.AudioVolume = Element(new QSlider(Qt::Horizontal, parent), QStringLiteral("AudioVolume"), i);
        row.AudioVolume->setRange(0, 10);
        row.AudioVolume->setValue(7);
        row.AudioVolume->setFixedWidth(70);
        row.chkAudioLoop = Element(new QCheckBox(parent), QStringLiteral("chkAudioLoop"), i);
        grid->addWidget(row.lblChannel, i + 1, 0);
        grid->addWidget(row.ComboAudio, i + 1, 1);
        grid->addWidget(row.chkAudioFade, i + 1, 2, Qt::AlignCenter);
        grid->addWidget(row.AudioVolume, i + 1, 3, Qt::AlignCenter);
        grid->addWidget(row.chkAudioLoop, i + 1, 4, Qt::AlignCenter);
        for (QWidget* hidden : {static_cast<QWidget*>(row.chkAudioFade), static_cast<QWidget*>(row.AudioVolume),
                                static_cast<QWidget*>(row.chkAudioLoop)}) {
            // Hidden controls keep their space in the grid, so the columns do not shift when a
            // row's choice shows or hides them.
            QSizePolicy policy = hidden->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            hidden->setSizePolicy(policy);
            hidden->hide();
        }
        // Connected after setCurrentIndex(0), so the initial choice does not run the sound-row
        // rule while the row is still being built.
        authoring::WatchSoundRow(dialog, row.ComboAudio, i);
    }
    grid->setColumnStretch(1, 1);
    return rows;
}

void SetSoundRow(QWidget* dialog, int index, const SoundRowControls& row, int selected, const QString& file, bool fade,
                 bool loop, int volume)
{
    // The quiet fill does not run the rule for the new choice, so the rest of this function has to
    // bring the row's other controls into line.
    authoring::FillSoundRowQuietly(*row.ComboAudio, file, selected);
    row.chkAudioFade->setChecked(fade);
    row.chkAudioLoop->setChecked(loop);
    row.AudioVolume->setValue(volume);
    // The action constants count from 1 and the list from 0, hence the - 1. This entry must return
    // early, because the rule called below would open the sound picker for it.
    if (row.ComboAudio->currentIndex() == scripting::SoundActionPlaySound - 1) {
        // "Play Sound..." stored as such: nothing to show, and no picker while filling.
        row.chkAudioFade->hide();
        row.AudioVolume->hide();
        row.chkAudioLoop->hide();
        return;
    }
    authoring::ComboAudioClicked(dialog, index);
}

// The actions fill indexes 0 to count - 1, so a file entry sits at index count: with four actions
// it is the fifth item, at index 4. Without that item the result is a null QString, which also
// counts as empty.
QString SoundRowFile(const SoundRowControls& row)
{
    const int fileEntry = scripting::AudioModule().SoundActionsCount;
    return row.ComboAudio->count() > fileEntry ? scripting::GetFileNameFromPlayCaption(row.ComboAudio->itemText(fileEntry)) : QString();
}

// Without autoDefault, Enter in a dialog does not press the picker. The fixed size policy keeps
// the layout from stretching it past the width SetPickerValue gives it.
QPushButton* MakePickerButton(const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// Stripping first means a placeholder passed in as the value is treated as no value. The width is
// the larger of the auto-sized width and the size hint, capped at 300: 180 and 220 give 220, while
// 340 gives 300.
void SetPickerValue(QPushButton* picker, const QString& value, bool isFrame)
{
    constexpr int WidestPicker = 300; // a long name is cut rather than widening the dialog
    picker->setText(kit::PlaceholderIfEmpty(kit::StripPlaceholderText(value), isFrame));
    kit::AutoSizeControlWidth(picker);
    picker->setFixedWidth(std::min(std::max(picker->width(), picker->sizeHint().width()), WidestPicker));
}

QString PickerValue(const QPushButton* picker)
{
    return kit::StripPlaceholderText(picker->text());
}

// The name goes to the outer holder, which contains caption and frame, while the returned pointer
// is the inner frame. Hiding the holder hides the whole group; hiding the frame leaves the caption
// showing. The layout argument is written without a test, so it must not be null.
QFrame* MakeGroup(const QString& name, const QString& caption, QWidget* parent, QVBoxLayout* pageLayout, QVBoxLayout** layout)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(name);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(2);
    if (!caption.isEmpty()) {
        auto* heading = new QLabel(caption, holder);
        heading->setObjectName(name + QStringLiteral("Caption"));
        heading->setWordWrap(true);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        holderLayout->addWidget(heading);
    }
    auto* frame = new QFrame(holder);
    frame->setFrameShape(QFrame::StyledPanel);
    *layout = new QVBoxLayout(frame);
    (*layout)->setContentsMargins(6, 4, 6, 4);
    holderLayout->addWidget(frame);
    pageLayout->addWidget(holder);
    return frame;
}

QCheckBox* MakeCheckBox(const QString& name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The first call creates the label and remembers it in the box's "captionLabel" property; later
// calls find it there and only change the texts. The box needs a parent widget and should sit
// directly in that parent's vertical layout, because its index there decides where the new row
// goes.
void SetWrappedCaption(QCheckBox* box, const QString& caption)
{
    auto* label = qobject_cast<QLabel*>(box->property("captionLabel").value<QObject*>());
    if (!label) {
        auto* layout = qobject_cast<QVBoxLayout*>(box->parentWidget()->layout());
        auto* clickable = new kit::ClickableLabel(box->parentWidget());
        clickable->setWordWrap(true);
        // click() toggles the box and emits its signals as a mouse click would, so handlers on the
        // box also run for the label. With the box as context, the connection ends when the box is
        // destroyed.
        QObject::connect(clickable, &kit::ClickableLabel::clicked, box, [box] {
            if (box->isEnabled())
                box->click();
        });
        label = clickable;
        box->setProperty("captionLabel", QVariant::fromValue<QObject*>(label));
        if (layout) {
            const int at = layout->indexOf(box);
            layout->removeWidget(box);
            auto* row = new QHBoxLayout;
            row->addWidget(box, 0, Qt::AlignTop);
            row->addWidget(label, 1);
            layout->insertLayout(at, row);
        }
    }
    // The box's own text is emptied so the caption is not drawn twice, which is why WrappedCaption
    // reads the accessible name instead.
    box->setText(QString());
    box->setAccessibleName(caption);
    label->setText(caption);
}

QString WrappedCaption(const QCheckBox* box)
{
    return box->accessibleName();
}

// Nothing here calls this by itself, so it has to run again after boxes are shown, hidden, enabled
// or disabled.
void SyncWrappedCaptions(QWidget* dialog)
{
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
        if (auto* label = qobject_cast<QLabel*>(box->property("captionLabel").value<QObject*>())) {
            // isHidden() tells only whether the box itself was hidden. isVisible() would also be
            // false while the dialog or its page is not on screen, and the labels would then be
            // hidden for good.
            label->setVisible(!box->isHidden());
            label->setEnabled(box->isEnabled());
        }
    }
}

// All four controls are children of parent, and the returned struct only points to them. The
// script box must live as long as the dialog, since the "Enlarge..." handler keeps its pointer.
ScriptButtons BuildScriptButtons(QWidget* dialog, QWidget* parent, QPlainTextEdit* script, QVBoxLayout* layout)
{
    ScriptButtons buttons;
    buttons.lblEnlarge = new kit::ClickableLabel(parent);
    buttons.lblEnlarge->setObjectName(QStringLiteral("lblEnlarge"));
    buttons.lblEnlarge->setText(QStringLiteral("Enlarge..."));
    QFont link = buttons.lblEnlarge->font();
    link.setUnderline(true);
    buttons.lblEnlarge->setFont(link);
    auto button = [parent](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    buttons.cmdHelp = button("Command36", "Help...");
    buttons.cmdProcedures = button("Command35", "Procedures...");
    buttons.cmdVariables = button("Command38", "Variables...");
    auto* row = new QHBoxLayout;
    row->addWidget(buttons.lblEnlarge);
    row->addStretch();
    row->addWidget(buttons.cmdHelp);
    row->addWidget(buttons.cmdProcedures);
    row->addWidget(buttons.cmdVariables);
    layout->addLayout(row);

    QObject::connect(buttons.lblEnlarge, &kit::ClickableLabel::clicked, dialog, [dialog, script] {
        // The holder is declared before the editor, so it outlives it; exec() blocks, which keeps
        // both stack objects alive while the author edits.
        authoring_tools::EditBoxTextHolder holder(script);
        authoring_tools::frmVBScript editor(dialog);
        editor.SetType(authoring_tools::frmVBScript::CodeMode, &holder, false, QString(), QString(), false, QString(), false);
        editor.exec();
        kit::RenderShadows();
    });
    QObject::connect(buttons.cmdProcedures, &QPushButton::clicked, dialog, [dialog] {
        authoring_tools::frmVBScript editor(dialog);
        // Procedures belong to no text box, so this mode is given no holder.
        editor.SetType(authoring_tools::frmVBScript::ProceduresMode, nullptr, false, QString(), QString(), false, QString(), false);
        editor.exec();
        kit::RenderShadows();
    });
    QObject::connect(buttons.cmdHelp, &QPushButton::clicked, dialog, [] { platform::ShowMessages(storage::OpenVBScriptHelp()); });
    QObject::connect(buttons.cmdVariables, &QPushButton::clicked, dialog, [dialog] {
        authoring_tools::frmVBScriptVariables variables(dialog);
        variables.DisableVariablesSelection();
        variables.exec();
    });
    return buttons;
}

} // namespace properties

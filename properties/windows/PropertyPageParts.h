#pragma once
// Controls that the hotspot and frame property dialogs build alike: the seven sound rows, the
// picker buttons that show their value or a placeholder, the framed groups of a page and the
// script buttons of the "Advanced" page.
#include <QString>
#include <QVariant>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;
class QWidget;

namespace kit {
class ClickableLabel;
}

namespace properties {

// A control of an indexed group, named and numbered as the dialog's files and tests know it.
template <class Control>
Control* Element(Control* control, const QString& name, int index)
{
    control->setObjectName(name);
    control->setProperty("Index", index);
    return control;
}

struct SoundRowControls {
    QLabel* lblChannel = nullptr;
    QComboBox* ComboAudio = nullptr;
    QCheckBox* chkAudioFade = nullptr;
    QSlider* AudioVolume = nullptr;
    QCheckBox* chkAudioLoop = nullptr;
};

// Builds "Channel 1:" to "Channel 7:" with their lists, fade boxes, volume sliders (0 to 10) and
// loop boxes, under the headings lblFade, lblVolume and lblLoop, into the grid. Every change of a
// list's choice, the author's or the program's, runs the shared sound-row rule (which opens the
// sound picker for "Play Sound...").
std::array<SoundRowControls, 7> BuildSoundRows(QWidget* dialog, QWidget* parent, QGridLayout* grid);

// Puts a row's setting into its controls: selected -1 none, 0 to 3 the four actions, 4 the
// "Play <file>" entry (file not empty); the row's controls and the headings follow without
// opening any picker.
void SetSoundRow(QWidget* dialog, int index, const SoundRowControls& row, int selected, const QString& file, bool fade,
                 bool loop, int volume);
// The row's file entry ("" when the list has four entries).
QString SoundRowFile(const SoundRowControls& row);

// A picker button showing its value, or the placeholder for a frame or a file.
QPushButton* MakePickerButton(const QString& name, QWidget* parent);
void SetPickerValue(QPushButton* picker, const QString& value, bool isFrame);
QString PickerValue(const QPushButton* picker);

// A framed group with its caption in bold above it; the frame's own layout is returned in layout.
QFrame* MakeGroup(const QString& name, const QString& caption, QWidget* parent, QVBoxLayout* pageLayout,
                  QVBoxLayout** layout);
QCheckBox* MakeCheckBox(const QString& name, const QString& caption, QWidget* parent);
// Gives a check box (placed in a vertical layout) a caption that wraps: a label beside the box
// shows it, and a click on the label clicks the box. The box keeps the caption as its accessible
// name; WrappedCaption reads it back.
void SetWrappedCaption(QCheckBox* box, const QString& caption);
QString WrappedCaption(const QCheckBox* box);
// The wrapped captions follow their boxes' visibility and enabled state.
void SyncWrappedCaptions(QWidget* dialog);

// The script buttons under a script box: "Enlarge..." edits the box in the script editor,
// "Help..." shows the script help, "Procedures..." edits the project procedures and
// "Variables..." opens the variables manager.
struct ScriptButtons {
    kit::ClickableLabel* lblEnlarge = nullptr;
    QPushButton* cmdHelp = nullptr; // Help...
    QPushButton* cmdProcedures = nullptr; // Procedures...
    QPushButton* cmdVariables = nullptr; // Variables...
};
ScriptButtons BuildScriptButtons(QWidget* dialog, QWidget* parent, QPlainTextEdit* script, QVBoxLayout* layout);

} // namespace properties

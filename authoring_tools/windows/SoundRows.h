#pragma once
// The seven sound rows of the hotspot and frame property dialogs: a list of sound actions, a
// volume slider, a fade box and a loop box per row, and the column labels above them. Both
// dialogs wire their rows with WatchSoundRow, so ComboAudioClicked runs whenever a row's choice
// changes, whether the author or the program changed it.
//
// Controls are found on the dialog by name, the rows' controls by their "Index" property (0 to 6):
// `ComboAudio` (QComboBox), `AudioVolume`, `chkAudioFade`, `chkAudioLoop`, and the labels
// `lblVolume`, `lblFade`, `lblLoop`.

#include <QString>

#include <functional>

class QComboBox;
class QWidget;

namespace authoring {

// Shows or hides the row's controls for its action; "Play Sound..." opens the sound picker and
// puts the chosen file in the row (or goes back to the row's file entry or "[No Action]" when the
// picker is cancelled); the column labels show while any row has an action.
void ComboAudioClicked(QWidget* dialog, int index);

// Runs ComboAudioClicked for the row on every change of the list's selection: the author's
// choice, and the program's own (the picked file's entry, the way back after a cancelled picker).
void WatchSoundRow(QWidget* dialog, QComboBox* list, int index);

// Fills a watched row's list with the sound actions, and the file's entry when file is not empty,
// and selects position selected (none when it is past the end), without running the handler:
// the caller runs it once the row's other controls hold their values.
void FillSoundRowQuietly(QComboBox& list, const QString& file, int selected);

// The picker the rows open (category, default) -> chosen name; the resource picker unless a test
// installs another (nullptr restores it).
using SoundFilePicker = std::function<QString(int category, const QString& sDefault)>;
void SetSoundFilePicker(SoundFilePicker picker);

} // namespace authoring

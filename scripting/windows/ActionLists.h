#pragma once
// The drop-down lists of the hotspot and frame property dialogs: sound actions and transitions.
class QComboBox;
class QString;

namespace scripting {

// "[No Action]" to "Change Volume", the first one selected.
void FillSoundActionsCombo(QComboBox& list);
// The same and "Play " followed by the file name, selected.
void FillSoundActionsComboWithFile(QComboBox& list, const QString& fileName);
// "Alphablending" to "Slide Down", none selected.
void FillTransitionsCombo(QComboBox& list);

} // namespace scripting

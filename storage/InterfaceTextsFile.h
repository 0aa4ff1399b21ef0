#pragma once
// The files that hold interface texts: the project's Config/Texts and the shared text presets
// (".pre"). Both end with a count N and N texts; the readers store text i as entry i of the table
// and fail at a 61st text. The writers refuse a text holding a double quote, which the quoted item
// form can't hold.
//
// Config/Texts: the set (0 program wording, 1 game wording, 2 the custom texts that follow), the
// editor version text, the preset name shown when it was saved, three empty texts, N, texts 1..N.
// Preset: its name, the editor version text, the date saved (mm/dd/yyyy), three empty texts, N,
// texts 1..N.
#include "storage/InterfaceTexts.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace platform { class SequentialReader; }

namespace storage {

// Reads item 1 of Config/Texts as a value of any type: 0, 1 or 2, or -1 for anything else.
int ReadTextsChoice(platform::SequentialReader& reader);

// Reads N and then N texts into entries 1..N; throws platform::FileError at a 61st text (the
// entries read before it stay) or at an item that can't be read.
void ReadCountedTexts(platform::SequentialReader& reader, InterfaceTextState& table);

// Writes Config/Texts with every text given (the dialog passes its 52 boxes whatever the set).
// Throws platform::FileError.
void WriteInterfaceTextsFile(const QString& path, int textsChoice, const QString& presetName,
                             const QStringList& texts);

// The preset file of a preset name in the presets folder; empty for a name that is not one plain
// file name.
QString TextPresetPath(const QString& presetsFolder, const QString& presetName);

// Reads a preset's texts into the table; items 1 to 6 are not looked at. Throws platform::FileError.
void ReadTextPreset(const QString& path, InterfaceTextState& table);

// Writes a preset. Throws platform::FileError.
void WriteTextPreset(const QString& path, const QString& presetName, const QStringList& texts,
                     const QDate& saved = QDate::currentDate());

} // namespace storage

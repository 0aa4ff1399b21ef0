#pragma once
// The font the frame editor proposes for the next text: primed from the settings store whenever a
// frame opens, replaced by the font of every text created, changed or moved, and stored back only
// when a text is created. Colours are RGB values with red in the low byte.
#include "storage/TextBoxFile.h"

#include <QColor>
#include <QString>

namespace frame_editor {

using TextFont = storage::TextFont;

// The font of the per-user settings ("Settings", section "A"); a missing key gives its default.
TextFont LoadTextFontSettings();
// Writes the seven keys; throws FileError when the store can't be written.
void SaveTextFontSettings(const TextFont& font);

// The font and colour of a text box's file, and back (caption and place stay as they are).
TextFont FontOfTextBox(const storage::TextBoxFile& text);
void ApplyFontToTextBox(const TextFont& font, storage::TextBoxFile& text);


// QColor for a stored colour and back.
QColor ToQColor(qint32 colour);
qint32 FromQColor(const QColor& colour);

} // namespace frame_editor

#pragma once
// The one way the editor's windows put a stored multi-line text into a box and read it back:
// the box shows line feeds, the file keeps CR LF, and a text the author left unchanged goes back
// to the file byte for byte (the box remembers what it was given).
#include <QString>

class QPlainTextEdit;

namespace kit {

// Shows the stored text in the box and remembers it.
void ShowStoredText(QPlainTextEdit* box, const QString& stored);

// The box's text as the file stores it (CR LF line breaks); the remembered text itself when the
// box still shows it.
QString StoredText(const QPlainTextEdit* box);

} // namespace kit

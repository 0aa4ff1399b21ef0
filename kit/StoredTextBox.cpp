/*
 * Converts a stored text for display and back, keeping the original as a dynamic property of the
 * box itself.
 */
#include "kit/StoredTextBox.h"

#include "platform/StoredLineBreaks.h"

#include <QPlainTextEdit>
#include <QVariant>

namespace kit {
namespace {

constexpr const char* StoredTextProperty = "vhStoredText";

} // namespace

void ShowStoredText(QPlainTextEdit* box, const QString& stored)
{
    box->setProperty(StoredTextProperty, stored);
    box->setPlainText(platform::TextForBox(stored));
}

QString StoredText(const QPlainTextEdit* box)
{
    // Without an earlier ShowStoredText the remembered text is empty.
    return platform::TextForFile(box->toPlainText(), box->property(StoredTextProperty).toString());
}

} // namespace kit

/*
 * Opens a preset's text for editing, through an installed function if there is one and otherwise
 * in a modal window built here. The window decodes the file, and Save encodes the text and
 * replaces the file atomically. The result tells whether reading and writing worked, not whether
 * the author saved.
 */
#include "project_settings/windows/PresetTextEditor.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/TextCodec.h"
#include "kit/StoredTextBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace project_settings {
namespace {

PresetTextEditor& Installed()
{
    // Created on first use and empty until a function is installed; empty selects the built-in
    // window.
    static PresetTextEditor editor;
    return editor;
}

bool ShowEditorWindow(const QString& path, QWidget* owner)
{
    QString text;
    try {
        text = platform::DecodeWindows1252(platform::ReadWholeFileBytes(path));
    } catch (const std::exception&) {
        return false;
    }
    QDialog window(owner);
    window.setObjectName(QStringLiteral("PresetTextEditor"));
    window.setWindowTitle(QFileInfo(path).fileName());
    window.resize(560, 480);
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new QPlainTextEdit(&window);
    kit::ShowStoredText(editor, text);
    editor->setObjectName(QStringLiteral("PresetText"));
    editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, &window);
    layout->addWidget(editor);
    layout->addWidget(buttons);
    // Starts as true, so closing without saving counts as success; only a failed write clears it.
    bool saved = true;
    // Capturing by reference works because exec() below does not return until the window is
    // closed, so the locals outlive the clicks.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, [&] {
        try {
            platform::WriteFileAtomically(path, platform::EncodeWindows1252(kit::StoredText(editor)));
            editor->document()->setModified(false);
        } catch (const std::exception&) {
            saved = false;
        }
        // The window closes after a failed write too, and the caller learns of it from the false
        // result.
        window.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    window.exec();
    return saved;
}

} // namespace

void SetPresetTextEditor(PresetTextEditor editor)
{
    Installed() = std::move(editor);
}

bool EditPresetText(const QString& path, QWidget* owner)
{
    return Installed() ? Installed()(path, owner) : ShowEditorWindow(path, owner);
}

} // namespace project_settings

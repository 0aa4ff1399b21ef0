#pragma once
// The plain-text editor in which "Edit with Notepad..." opens a text preset: a modal window over
// the file's text (Windows-1252), saved when the author clicks Save. Tests install their own.
#include <QString>
#include <functional>

class QWidget;

namespace project_settings {

// True once the editor has been shown and closed; false when the file could not be read or
// written.
bool EditPresetText(const QString& path, QWidget* owner);

using PresetTextEditor = std::function<bool(const QString& path, QWidget* owner)>;
// nullptr restores the editor window.
void SetPresetTextEditor(PresetTextEditor editor);

} // namespace project_settings

#pragma once
// The editor's plugin compiler: the encrypted copy that an author shares and the compiled copy
// (".cp") that a game carries, made item by item from a plugin file. Kept apart from the reader so
// that the game runtime does not link it.
#include <QString>

namespace scripting {

// The cipher treatment of the code fields for a copy: the compiled form (`compile` True) or the
// encrypted form (False) of a source whose flags are `compiled` and `encrypted`. A source that is
// already in the form asked for, or compiled, keeps its fields as they are.
int PluginCopyTreatment(bool compile, bool compiled, bool encrypted);

// Copies the plugin file `source` to `destination` (written whole, replacing it) at the source's
// format version: the two flags become the form asked for and the description and code fields
// pass through the treatment; every other item is copied as it stands. Throws
// platform::FileError for a short or garbled source or a destination that can't be written.
void CompilePluginFile(const QString& source, const QString& destination, bool compile);
// The same, reporting a failure in a message box ("Unable to compile plugins"); false after one.
bool CompilePlugin(const QString& source, const QString& destination, bool compile);

// The text of the plugin compiler's and plugin query's failure boxes: the sentence, a blank line,
// the advice to save the plugins again, a blank line and the error's description.
QString PluginFailureText(const QString& sentence, const QString& description);

} // namespace scripting

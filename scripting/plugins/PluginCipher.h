#pragma once
// The cipher levels that protect plugin code: level 0 leaves a text as it is, level 1 is the
// encrypted copy's offset and level 2 the compiled copy's, both over the program's text cipher
// in its form without double quotes (so enciphered code stays a quoted file item). Level 3
// (encipher only) turns an encrypted copy's text into a compiled copy's.
#include <QString>

namespace scripting {

inline constexpr int EncryptedPluginOffset = 173;
inline constexpr int CompiledPluginOffset = 619;

// Levels 0 to 2; any other level gives the empty text.
QString DecryptPluginText(const QString& text, int level);
// Levels 0 to 3; any other level gives the empty text. For the editor's plugin compiler.
QString EncryptPluginText(const QString& text, int level);

// The reading level of a plugin file's code from its two flags.
int PluginReadingLevel(bool compiled, bool encrypted);

} // namespace scripting

/*
 * Maps a cipher level to the text cipher's offset, and a plugin file's two flags to the level for
 * reading it.
 */
#include "scripting/plugins/PluginCipher.h"

#include "storage/TextCipher.h"

namespace scripting {

QString DecryptPluginText(const QString& text, int level)
{
    switch (level) {
    case 0:
        return text;
    case 1:
        return storage::DecryptText93(text, EncryptedPluginOffset);
    case 2:
        return storage::DecryptText93(text, CompiledPluginOffset);
    default:
        return QString();
    }
}

// Flags that are equal give level 0, so the text is taken as it stands.
int PluginReadingLevel(bool compiled, bool encrypted)
{
    if (!compiled && encrypted)
        return 1;
    if (compiled && !encrypted)
        return 2;
    return 0;
}

} // namespace scripting

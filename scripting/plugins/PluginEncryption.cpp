// The enciphering side of the plugin cipher, which only the editor's plugin compiler uses; kept
// apart so that the game runtime does not link it.
#include "scripting/plugins/PluginCipher.h"

#include "storage/TextCipher.h"

namespace scripting {

QString EncryptPluginText(const QString& text, int level)
{
    switch (level) {
    case 0:
        return text;
    case 1:
        return storage::EncryptText93(text, EncryptedPluginOffset);
    case 2:
        return storage::EncryptText93(text, CompiledPluginOffset);
    case 3:
        return storage::EncryptText93(storage::DecryptText93(text, EncryptedPluginOffset), CompiledPluginOffset);
    default:
        return QString();
    }
}

} // namespace scripting

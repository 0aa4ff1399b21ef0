#include "platform/media/SoundFont.h"

#include <QFileInfo>
#include <QStringList>

namespace platform::media {

QString GeneralMidiSoundFont()
{
    const QStringList candidates{QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
                                 QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
                                 QStringLiteral("/usr/share/soundfonts/default.sf2"),
                                 QStringLiteral("/usr/share/soundfonts/FluidR3_GM.sf2")};
    for (const QString& candidate : candidates) {
        const QFileInfo font(candidate);
        if (font.isFile() && font.isReadable())
            return font.canonicalFilePath();
    }
    return QString();
}

QString NoSoundFontError()
{
    return QStringLiteral("MIDI files do not play: no General MIDI sound font is installed "
                          "(the package fluid-soundfont-gm installs one).");
}

} // namespace platform::media

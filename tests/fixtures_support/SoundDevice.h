#pragma once
// A sound device for the end-to-end tests: ALSA's default device, in a program's home, as a
// device that writes what it plays to a file.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <algorithm>

namespace fixtures {

inline bool HasAlsaSink()
{
    const QString inspect = QStandardPaths::findExecutable(QStringLiteral("gst-inspect-1.0"));
    return !inspect.isEmpty() && QProcess::execute(inspect, {QStringLiteral("--exists"), QStringLiteral("alsasink")}) == 0;
}

// Makes ALSA's default device of a program whose home is `home` write what it plays to the file
// `played`, as raw samples or as a WAV file ("wav", which tells the samples' format). A program's
// players that open the device later take the new file.
inline bool WriteFileSoundDevice(const QString& home, const QString& played, const char* format = "raw")
{
    QFile rc(home + QStringLiteral("/.asoundrc"));
    if (!rc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + played.toLocal8Bit()
                            + "\"\n  format \"" + QByteArray(format) + "\"\n}\n";
    return rc.write(text) == text.size();
}

// Whether the file the sound device writes holds more than silence, which is zero bytes in every
// sample format. Each opening of the device starts the file again; a file removed is made again
// by the next player that opens the device, so removing it tells what is played from then on.
inline bool SoundReached(const QString& played)
{
    QFile file(played);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return std::count_if(bytes.cbegin(), bytes.cend(), [](char byte) { return byte != 0; }) > 4000;
}

} // namespace fixtures

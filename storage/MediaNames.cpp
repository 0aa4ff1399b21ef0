#include "storage/MediaNames.h"

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "storage/EngineStatus.h"
#include "storage/GameFolderConfinement.h"
#include "storage/InterfaceTexts.h"

#include <array>

namespace storage {
namespace {

struct CodedExtension {
    const char* extension;
    int code;
    bool media; // sound or video: coded only on request
};

// Codes are part of the distributed games' file names: never change or reuse one. The videos that
// GStreamer plays best came later and take codes above the 2 to 44 of the first list.
constexpr std::array<CodedExtension, 26> CodedExtensions{{
    {".ico", 2, false}, {".cur", 3, false}, {".bmp", 4, false}, {".jpg", 5, false},
    {".gif", 6, false}, {".wmf", 7, false}, {".emf", 8, false},
    {".wav", 9, true}, {".mid", 10, true}, {".mp3", 11, true}, {".avi", 12, true},
    {".wma", 13, true}, {".mpg", 14, true}, {".mpe", 15, true}, {".m1v", 16, true},
    {".wmv", 17, true}, {".ogg", 18, true}, {".snd", 19, true}, {".rmi", 20, true},
    {".mpa", 21, true}, {".mp2", 22, true}, {".asf", 23, true},
    {".ogv", 45, true}, {".webm", 46, true}, {".mp4", 47, true}, {".mkv", 48, true},
}};

QString FileNamePart(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return cut < 0 ? path : path.mid(cut + 1);
}

// The code-page value of a character after lower-casing it.
int LowerCaseCode(QChar c)
{
    const QByteArray byte = platform::EncodeWindows1252(QString(c.toLower()));
    return byte.isEmpty() ? 0 : int(quint8(byte[0]));
}

QString ReplaceAll(QString text, QChar from, QChar to)
{
    return text.replace(from, to);
}

// The warning about a media file that is missing at path.
platform::MessageRequest MissingMediaFileBox(const QString& path)
{
    return {InterfaceText(29), InterfaceText(33) + u'\n' + path + QStringLiteral("\n\n") + InterfaceText(34),
            platform::MessageIcon::Warning, platform::MessageButtons::Ok};
}

} // namespace

int CompiledExtensionCode(const QString& extension, bool mediaToo)
{
    const QString lower = extension.toLower();
    for (const CodedExtension& coded : CodedExtensions) {
        if (lower == QLatin1String(coded.extension) && (mediaToo || !coded.media))
            return coded.code;
    }
    return 0;
}

QString VideoFilePatterns()
{
    return QLatin1String(ClassicVideoPatterns) + u';' + QLatin1String(PlatformVideoPatterns);
}

QString GetCompiledFileName(const QString& path, bool plainCode, bool mediaToo)
{
    const QString name = FileNamePart(path);
    // The extension of three letters, or of four when it is ".webm"; a name must have more.
    const qsizetype extension = name.endsWith(QLatin1String(".webm"), Qt::CaseInsensitive) ? 5 : 4;
    if (name.size() <= extension)
        return path;
    const int code = CompiledExtensionCode(path.right(extension), mediaToo);
    if (code == 0)
        return path;
    qint16 number = qint16(code);
    if (!plainCode) {
        const int a1 = LowerCaseCode(name[0]);
        const int a2 = LowerCaseCode(name[1]);
        const int a3 = LowerCaseCode(name[2]);
        number = qint16(code + std::abs(a1 * (code % 3 + 1) - a2 + a3 * (code % 2 + 1)));
    }
    return path.left(path.size() - extension) + u'.' + QStringLiteral("%1").arg(int(number), 3, 10, QLatin1Char('0'));
}

MediaLookupSeams& MediaLookup()
{
    static MediaLookupSeams seams;
    return seams;
}

QString LocateFileOnCD(const QString& path)
{
    if (MediaLookup().locateFileOnCD)
        return MediaLookup().locateFileOnCD(path);
    return path;
}

QString ResolveMediaFilePath(const QString& path, platform::MessageRequests& problems)
{
    if (!IsInsideGameFolder(path)) {
        if (!EngineStatus().GameStopping)
            problems.append(MissingMediaFileBox(path));
        return QString();
    }
    // Each name is looked up once; what was found missing is not looked for again.
    if (QString found = platform::ExistingFilePath(path); !found.isEmpty())
        return found;
    QString candidate = path;
    if (!IsRunningFromEditor() && path.size() >= 5) {
        for (const QString& compiled : {GetCompiledFileName(path, false, false), GetCompiledFileName(path, false, true),
                                        GetCompiledFileName(path, true, false)}) {
            if (QString found = platform::ExistingFilePath(compiled); !found.isEmpty())
                return found;
        }
        candidate = LocateFileOnCD(path);
        if (QString found = platform::ExistingFilePath(candidate); !found.isEmpty())
            return found;
    }
    if (!EngineStatus().GameStopping)
        problems.append(MissingMediaFileBox(candidate));
    return candidate;
}

QString EncodeQuotes(const QString& text)
{
    return ReplaceAll(text, u'"', u'~');
}

QString DecodeQuotes(const QString& text)
{
    return ReplaceAll(ReplaceAll(text, QChar(0xFE), u'"'), u'~', u'"');
}

QString QuotesToBars(const QString& text)
{
    return ReplaceAll(text, u'"', u'|');
}

QString BarsToQuotes(const QString& text)
{
    return ReplaceAll(text, u'|', u'"');
}

} // namespace storage

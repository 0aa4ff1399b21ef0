/*
 * Loads and saves the project's script text and reads the script options kept beside it. Loading
 * and saving derive the same cipher offset from the project name, so the project settings must be
 * loaded before either runs. The "ProcEncr" value tells the loader whether the lines are
 * enciphered, and the save sets it along with writing enciphered text. File errors end as message
 * boxes, and the load marks set here let a later save refuse to replace a file that could not be
 * read.
 */
#include "storage/ProjectProcedures.h"

#include "platform/AtomicFile.h"
#include "platform/EngineText.h"
#include "platform/FileLookup.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/TextCipher.h"
#include "vbscript/VbNumbers.h"

#include <limits>

namespace storage {
namespace {

const QString ProceduresTitle = QStringLiteral("PROJECT PROCEDURES");
const QString ProceduresRule = QStringLiteral("------------------");

// Line-by-line reading as the language's Line Input does: a line ends at CR or CR LF; a lone LF
// stays in the line.
class LineReader {
public:
    LineReader(QString text, QString fileName) : text_(std::move(text)), fileName_(std::move(fileName)) {}
    bool atEnd() const { return position_ >= text_.size(); }
    QString readLine()
    {
        if (atEnd())
            throw platform::FileError(fileName_, QStringLiteral("Reading line %1").arg(lines_ + 1),
                                      QStringLiteral("Input past end of file"));
        // Without a further CR the rest of the text is the last line. In "a\r\nb" the first call
        // returns "a" and moves to position 3; the second returns "b" and leaves the position at
        // 5, one past the size of 4, which is why atEnd compares with >=.
        qsizetype cr = text_.indexOf(u'\r', position_);
        if (cr < 0)
            cr = text_.size();
        QString line = text_.mid(position_, cr - position_);
        position_ = cr + 1;
        // A line end that closes the text starts no new line: "a\r\n" holds one line, not two.
        if (position_ < text_.size() && text_[position_] == u'\n')
            ++position_;
        ++lines_;
        return line;
    }

private:
    QString text_;
    QString fileName_;
    qsizetype position_ = 0;
    int lines_ = 0;
};

} // namespace

qint32 GetTextChecksum(const QString& text)
{
    qint32 sum = 0;
    for (char byte : platform::EncodeWindows1252(text)) {
        // The cast through quint8 makes codes above 127 count as 128 to 255 even where char is
        // signed. "AB" gives 65 + 66 = 131.
        const qint32 code = qint32(quint8(byte));
        // The room left is compared before adding, so the sum itself can't overflow. Only the
        // addition that doesn't fit is skipped; a later, smaller code may still be added. The
        // result is the cipher key, so any change here makes existing procedures files unreadable.
        if (sum <= std::numeric_limits<qint32>::max() - code)
            sum += code;
    }
    return sum;
}

QString MoreFilePath()
{
    return platform::ResolveInFolder(ProjectPaths().ConfigPath, "More");
}

QString ReadMoreValue(const QString& key)
{
    // Without this test the file name would be resolved against an empty folder when no project is
    // open.
    if (ProjectPaths().ConfigPath.isEmpty())
        return QString();
    return platform::ReadINIValue(MoreFilePath(), QStringLiteral("General"), key);
}

std::optional<qint64> ScriptTimeOutMilliseconds()
{
    double seconds = 0;
    try {
        // Half to even means "2.5" gives 2 seconds and "3.5" gives 4, while "0.5" rounds to 0 and
        // so leaves the time-out alone.
        seconds = vb::RoundHalfEven(vb::Val(platform::View(ReadMoreValue(QStringLiteral("ScriptTimeOut")))));
    } catch (const vb::VbError&) {
        return std::nullopt; // a number too large to read leaves the time-out alone
    }
    // The limit keeps the result within a signed 32-bit number: 2147483 seconds make 2147483000
    // milliseconds, and one second more would pass 2147483647. Negative values inside the range
    // are passed on, so "-5" gives -5000.
    if (seconds == 0 || seconds > 2147483.0 || seconds < -2147483.0)
        return std::nullopt;
    return qint64(seconds) * 1000;
}

bool IsCreateObjectAllowed()
{
    return ReadMoreValue(QStringLiteral("AllowCreateObject")) == u"1";
}

bool IsSyntaxHighlightDisabled()
{
    return ReadMoreValue(QStringLiteral("DisableSyntaxHighlight")) == u"1";
}

QString LoadProjectProcedures(platform::MessageRequests& problems)
{
    // The offset must match the one used when saving: a project name with another checksum
    // deciphers the same file into different text.
    const qint32 offset = GetTextChecksum(ProjectSettings().ProjectName);
    double encipheredValue = 0;
    try {
        encipheredValue = vb::Val(platform::View(ReadMoreValue(QStringLiteral("ProcEncr"))));
    } catch (const vb::VbError&) {
        encipheredValue = 0; // a number too large to read is not 1
    }
    const bool enciphered = encipheredValue == 1;
    if (ProjectPaths().ConfigPath.isEmpty())
        return QString();
    const QString path = platform::ResolveInFolder(ProjectPaths().ConfigPath, "Procedures");
    if (!platform::FileExists(path))
        return QString();
    try {
        LineReader reader(platform::DecodeWindows1252(platform::ReadWholeFileBytes(path)), path);
        // The three heading lines are skipped without being compared with anything. If the file
        // ends within or right after them, the first readLine below throws, so a cut-off or empty
        // file is reported as a load failure rather than taken for empty procedures.
        for (int i = 0; i < 3 && !reader.atEnd(); ++i)
            reader.readLine();
        QString result;
        for (;;) {
            const QString line = reader.readLine();
            result += enciphered ? DecryptText94(line, offset) : line;
            if (reader.atEnd())
                break;
            // The separator is added only when another line follows, so the line end that closes
            // the file doesn't reach the result.
            result += QStringLiteral("\r\n");
        }
        // Reached only after the last line has been read; an error on the way goes to the catch,
        // which marks the file as failed instead and drops the partial text.
        MarkLoaded(path);
        return result;
    } catch (const platform::FileError& error) {
        MarkLoadFailed(path, error);
        problems.append({QStringLiteral("Error"), QStringLiteral("Error loading projet procedures. ") + error.message(),
                         platform::MessageIcon::Critical, platform::MessageButtons::Ok});
        return QString();
    }
}

QByteArray ProjectProceduresFileBytes(const QString& procedures, qint32 offset)
{
    // The closing CR LF gives the loader a fourth line to read even when there are no procedures;
    // otherwise its first readLine after the heading would throw.
    const QString text = ProceduresTitle + QStringLiteral("\r\n") + ProceduresRule + QStringLiteral("\r\n") +
                         EditorVersionText() + QStringLiteral("\r\n") + EncryptLines(procedures, offset) +
                         QStringLiteral("\r\n");
    return platform::EncodeWindows1252(text);
}

bool SaveProjectProcedures(const QString& procedures, platform::MessageRequests& problems)
{
    try {
        // Thrown inside the try so that a missing project is reported through the same box as a
        // failed write.
        if (ProjectPaths().ConfigPath.isEmpty())
            throw platform::FileError(QStringLiteral("Config/Procedures"), QStringLiteral("Saving"),
                                      QStringLiteral("no project is open"));
        const QString path = platform::ResolveInFolder(ProjectPaths().ConfigPath, "Procedures");
        // Stands before the change to More, so a refused save leaves "ProcEncr" as it was.
        RefuseIfFailedLoad(path);
        platform::IniFile more = platform::IniFile::Load(MoreFilePath());
        more.setValue(QStringLiteral("General"), QStringLiteral("ProcEncr"), QStringLiteral("1"));
        more.save();
        SaveProjectFile(path, ProjectProceduresFileBytes(procedures, GetTextChecksum(ProjectSettings().ProjectName)));
        return true;
    } catch (const platform::FileError& error) {
        problems.append({QStringLiteral("Error"), QStringLiteral("Error saving project procedures. ") + error.message(),
                         platform::MessageIcon::Critical, platform::MessageButtons::Ok});
        return false;
    }
}

} // namespace storage

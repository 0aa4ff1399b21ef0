/*
 * Compiles a setup script into an installer. The script's directives are checked and its sources
 * resolved before the output folder is made, so most script faults end the run before anything is
 * written. A SetupManifest is passed along and filled on the way: first from the script, then by
 * WriteData with files and chunks, last with the segments that DataSink noted. It can therefore be
 * written only after the data, and the trailer behind it records where it starts. The output files
 * are committed together at the end.
 */
#include "installer/SetupCompiler.h"

#include "installer/SetupPayload.h"
#include "installer/SetupScript.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/OrderedWork.h"
#include "platform/TextCodec.h"
#include "storage/KeptCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace installer {
namespace {

constexpr qint64 FloppySize = 1457664;

const QStringList Colours = {QStringLiteral("clBlue"), QStringLiteral("clGreen"), QStringLiteral("clRed"), QStringLiteral("clBlack"),
                             QStringLiteral("clWhite"), QStringLiteral("clMaroon"), QStringLiteral("clOlive"), QStringLiteral("clNavy"),
                             QStringLiteral("clPurple"), QStringLiteral("clTeal"), QStringLiteral("clGray"), QStringLiteral("clSilver"),
                             QStringLiteral("clLime"), QStringLiteral("clYellow"), QStringLiteral("clFuchsia"), QStringLiteral("clAqua")};

const QString WritingStep = QStringLiteral("Writing");
// The output is made again after a failure, so it is not flushed to the disk file by file.
constexpr auto Unsynced = platform::AtomicFileWriter::Durability::Unsynced;
// The installer and its parts in the order they are put in place.
using OutputFiles = std::vector<std::unique_ptr<platform::AtomicFileWriter>>;

// Pairs the path a file is read from with its manifest entry. ResolveFiles fills the entry except
// for the hash, which WriteData adds once it has read the bytes.
struct SourceFile {
    QString source;
    SetupManifestFile entry;
};

[[noreturn]] void Fail(const SetupScript& script, int line, const QString& what)
{
    throw SetupScriptError(script.path, line, what);
}

int LineOf(const SetupScript& script, const char* directive)
{
    return script.setupLines.value(QString::fromLatin1(directive).toLower(), 1);
}

// Joins the two as they are, so sourceDir must end with '/', which SourceFolder sees to: "/game/"
// and "pics/a.png" give "/game/pics/a.png".
QString AbsoluteSource(const QString& sourceDir, const QString& source)
{
    return source.startsWith(u'/') ? source : sourceDir + source;
}

// A text file named by a [Setup] directive, read now so the installer carries it.
QString ReadTextDirective(const SetupScript& script, const QString& sourceDir, const char* directive)
{
    const QString value = script.value(directive);
    if (value.isEmpty())
        return QString();
    // Backslashes are turned round for the lookup only; the error messages keep the script's own
    // spelling.
    const QString path = platform::ResolvePath(AbsoluteSource(sourceDir, QString(value).replace(u'\\', u'/')));
    if (!platform::FileExists(path))
        Fail(script, LineOf(script, directive), QStringLiteral("the file \"%1\" of %2 was not found").arg(value, QString::fromLatin1(directive)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(script, LineOf(script, directive), QStringLiteral("the file \"%1\" cannot be read: %2").arg(value, file.errorString()));
    return platform::DecodeWindows1252(file.readAll());
}

// Answers the files in the order of the script's lines, one entry for each destination path.
// WriteData packs them in this order.
QList<SourceFile> ResolveFiles(const SetupScript& script, const QString& sourceDir)
{
    QList<SourceFile> files;
    // Holds positions in the list, not pointers, because appending may move the entries.
    QHash<QString, qsizetype> byDestination;
    for (const SetupScriptFile& line : script.files) {
        const QString source = AbsoluteSource(sourceDir, line.source);
        const qsizetype slash = source.lastIndexOf(u'/');
        const QString folder = source.left(slash + 1);
        const QString name = source.mid(slash + 1);
        QStringList sources;
        if (name.contains(u'*') || name.contains(u'?')) {
            // All matches would get the same destination, and each would replace the one before.
            if (!line.destName.isEmpty())
                Fail(script, line.line, QStringLiteral("DestName cannot go with a wildcard"));
            const QString resolved = platform::ResolvePath(folder);
            if (!platform::FolderExists(resolved))
                Fail(script, line.line, QStringLiteral("the source folder \"%1\" was not found").arg(folder));
            // By Windows custom "*.*" means every file, also one without a dot, which the literal
            // pattern would miss.
            const QString pattern = name == QStringLiteral("*.*") ? QStringLiteral("*") : name;
            for (const QString& file : platform::VisibleFiles(resolved, pattern)) {
                // Links are not followed; the editor's kept copies of damaged files are the
                // author's, not the players' (the script's writer names those it leaves out).
                if (QFileInfo(resolved + u'/' + file).isSymLink() || storage::IsKeptCopy(resolved + u'/' + file))
                    continue;
                sources << QDir(resolved).filePath(file);
            }
            // Also reached when the pattern matched nothing but links and kept copies, since those
            // were skipped above.
            if (sources.isEmpty())
                Fail(script, line.line, QStringLiteral("no source file matches \"%1\"").arg(line.source));
        } else {
            const QString resolved = platform::ResolvePath(source);
            const QFileInfo info(resolved);
            // A link named in full is an error here, whereas a wildcard passes over it silently.
            if (!platform::FileExists(resolved) || !info.isFile() || info.isSymLink())
                Fail(script, line.line, QStringLiteral("the source file \"%1\" was not found").arg(line.source));
            sources << resolved;
        }
        for (const QString& path : sources) {
            const QFileInfo info(path);
            SourceFile file;
            file.source = path;
            const QString fileName = line.destName.isEmpty() ? info.fileName() : line.destName;
            file.entry.path = line.destDir.isEmpty() ? fileName : line.destDir + u'/' + fileName;
            file.entry.flags = line.flags;
            // Only the owner's execute bit is carried over; the other permissions are replaced by
            // one of two fixed modes.
            file.entry.mode = (info.permissions() & QFileDevice::ExeOwner) ? 0755 : 0644;
            // WriteData reads exactly this many bytes, so the size noted here is binding.
            file.entry.size = info.size();
            // A later line for the same destination replaces the earlier one, as installing it would.
            const auto found = byDestination.constFind(file.entry.path);
            if (found != byDestination.constEnd()) {
                // The new entry takes the old one's place in the order: lines for A, B and A again
                // leave the second A first, then B.
                files[*found] = file;
            } else {
                byDestination.insert(file.entry.path, files.size());
                files.append(file);
            }
        }
    }
    return files;
}

// Where the deflated data goes: after the program in one file, or into parts of a fixed size,
// each written beside its name and put in place with the installer at the end.
class DataSink {
public:
    // The writers belong to the caller's list, which must outlive the sink; the sink keeps plain
    // pointers to them.
    DataSink(const QString& outputFolder, qint64 partSize, const QByteArray& payloadId, OutputFiles& files)
        : folder_(outputFolder), partSize_(partSize), payloadId_(payloadId), files_(files) {}

    // The single file: the data follows what is already in it.
    void useSingleFile(platform::AtomicFileWriter* file)
    {
        single_ = file;
        // The file's present size becomes the start of the data, so the program must already be
        // written. The segment with the empty name is the one inside the installer itself.
        startSegment(QString(), file->size());
    }

    // Spreads the bytes over as many parts as they need, so a chunk may begin in one part and end
    // in the next. With parts of 4096 bytes and 4000 already used, a chunk of 300 puts 96 bytes
    // here and 204 after the header of a new part. With a single file the loop runs once.
    void write(const char* data, qint64 size)
    {
        while (size > 0) {
            platform::AtomicFileWriter* target = single_;
            qint64 room = size;
            if (!single_) {
                // A part is opened when there are bytes for it, so no part is left holding just a
                // header.
                if (!part_ || part_->size() >= partSize_)
                    openPart();
                target = part_;
                // The part's size includes its header, so the whole file keeps to the limit, not
                // just its data.
                room = qMin(size, partSize_ - part_->size());
            }
            target->write(data, room);
            segments_.last().length += room;
            data += room;
            size -= room;
        }
    }

    QList<SetupSegment> finish() { return segments_; }

private:
    void startSegment(const QString& name, qint64 offset) { segments_.append(SetupSegment{name, offset, 0}); }
    void openPart()
    {
        const QString name = QStringLiteral("SETUP.%1").arg(++parts_);
        // The list holds pointers, so its growth does not move the writers that part_ and
        // WriteInstaller's reference point to.
        part_ = files_.emplace_back(std::make_unique<platform::AtomicFileWriter>(folder_ + name, WritingStep, Unsynced)).get();
        part_->write(SetupPartHeaderBytes(quint32(parts_), payloadId_));
        // The data starts behind the header, so the header bytes must be exactly
        // SetupPartHeaderSize long. The length starts at 0 and grows in write().
        startSegment(name, SetupPartHeaderSize);
    }

    QString folder_;
    qint64 partSize_;
    QByteArray payloadId_;
    OutputFiles& files_;
    platform::AtomicFileWriter* single_ = nullptr;
    platform::AtomicFileWriter* part_ = nullptr;
    int parts_ = 0;
    QList<SetupSegment> segments_;
};

// Reads the files in order and cuts their bytes into chunks, which are deflated and hashed on
// several threads while the next ones are read; the finished chunks are written in order.
void WriteData(QList<SourceFile>& files, SetupManifest& manifest, DataSink& sink, const SetupCompileOptions& options,
               const SetupScript& script)
{
    // hardware_concurrency() may answer 0 when the number of cores is unknown, hence the minimum
    // of 1.
    const int threads = options.threads > 0 ? options.threads : int(qMax(1u, std::thread::hardware_concurrency()));
    qint64 total = 0;
    for (const SourceFile& f : files)
        total += f.entry.size;
    qint64 done = 0;

    struct Chunk {
        QByteArray raw; // freed once deflated
        qsizetype rawSize = 0;
        QByteArray packed;
        QByteArray sha256;
    };
    // The first function runs on several threads at once and so touches nothing but its own chunk.
    // The second changes the manifest, the sink and the byte count without a lock, and relies on
    // getting the chunks one at a time and in order.
    platform::OrderedWork<Chunk> deflater(
        threads, std::size_t(threads) * 3,
        [](Chunk& chunk) {
            // Noted before the raw bytes are freed, because the manifest and the progress still
            // need it.
            chunk.rawSize = chunk.raw.size();
            // qCompress puts the unpacked length in four bytes ahead of the zlib stream; they
            // count in the packed size and in the hash.
            chunk.packed = qCompress(chunk.raw, 6);
            chunk.raw = QByteArray();
            chunk.sha256 = SetupSha256(chunk.packed);
        },
        [&](Chunk& chunk) {
            manifest.chunks.append(SetupChunk{quint32(chunk.rawSize), quint32(chunk.packed.size()), chunk.sha256});
            sink.write(chunk.packed.constData(), chunk.packed.size());
            done += chunk.rawSize;
            // Progress counts unpacked bytes, the same measure as the total, so the last chunk
            // brings it to 100.
            if (options.progress && total > 0)
                options.progress(int(done * 100 / total));
        });

    // One buffer runs on across file borders, so small files share a chunk. With chunks of 100
    // bytes, files of 70 and 50 would make one chunk of 100, holding 70 and 30, and one of 20. The
    // order and sizes in the manifest tell where each file lies.
    QByteArray current(SetupChunkSize, Qt::Uninitialized);
    qint64 filled = 0;
    for (SourceFile& f : files) {
        QFile in(f.source);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw platform::FileError(f.source, QStringLiteral("Reading"), in.errorString());
        SetupSha256Hasher hash;
        qint64 left = f.entry.size;
        // An empty file skips the loop but still gets a hash and a manifest entry.
        while (left > 0) {
            // Never asks for more than the noted size, so bytes added to the file since then are
            // left out. A file that became shorter ends early and fails below, as does a read
            // error.
            const qint64 got = in.read(current.data() + filled, qMin(left, SetupChunkSize - filled));
            if (got <= 0)
                Fail(script, 0, QStringLiteral("the source file \"%1\" changed while it was read").arg(f.source));
            hash.addData(current.constData() + filled, got);
            filled += got;
            left -= got;
            if (filled == SetupChunkSize) {
                deflater.push(Chunk{std::move(current), 0, {}, {}});
                // The full buffer now belongs to the chunk, so reading goes on in a new one.
                current = QByteArray(SetupChunkSize, Qt::Uninitialized);
                filled = 0;
            }
        }
        f.entry.sha256 = hash.result();
        // Appended after hashing, since the manifest takes its own copy of the entry.
        manifest.files.append(f.entry);
    }
    if (filled > 0) {
        // Cuts off the unused rest of the buffer, which was never initialised and would otherwise
        // be packed too.
        current.truncate(filled);
        deflater.push(Chunk{std::move(current), 0, {}, {}});
    }
    // Has to come before the caller asks the sink for its segments, whose lengths grow until the
    // last chunk is written.
    deflater.finish();
}

// The source folder: SourceDir, else the script's folder; with a trailing '/'.
QString SourceFolder(const SetupScript& script, const QString& scriptPath)
{
    QString sourceDir = QFileInfo(scriptPath).absolutePath() + u'/';
    if (!script.value("SourceDir").isEmpty()) {
        sourceDir = platform::ResolvePath(QString(script.value("SourceDir")).replace(u'\\', u'/'));
        // AbsoluteSource joins without adding a slash of its own.
        if (!sourceDir.endsWith(u'/'))
            sourceDir += u'/';
        if (!platform::FolderExists(sourceDir))
            Fail(script, LineOf(script, "SourceDir"), QStringLiteral("the source folder \"%1\" was not found").arg(sourceDir));
    }
    return sourceDir;
}

// Compares exactly, so callers lower the case first. Anything else, an empty value included,
// counts as no.
bool IsYes(const QString& value)
{
    return value == QStringLiteral("1") || value == QStringLiteral("yes") || value == QStringLiteral("true");
}

// The [Setup] directives that the installer carries; AddTextsAndSections adds the texts of the
// files they name and the other sections.
SetupManifest ManifestOf(const SetupScript& script)
{
    SetupManifest manifest;
    manifest.appName = script.value("AppName");
    if (manifest.appName.isEmpty())
        Fail(script, 1, QStringLiteral("[Setup] must give AppName"));
    manifest.appVerName = script.value("AppVerName");
    manifest.appCopyright = script.value("AppCopyright");
    manifest.defaultGroupName = script.value("DefaultGroupName");
    if (manifest.defaultGroupName.isEmpty())
        manifest.defaultGroupName = manifest.appName;
    const QString dir = script.value("DefaultDirName");
    // Tested before the slashes are unified, so both spellings are accepted; "{pf}\Game" is then
    // stored as "{pf}/Game".
    if (!dir.startsWith(QStringLiteral("{pf}\\"), Qt::CaseInsensitive) && !dir.startsWith(QStringLiteral("{pf}/"), Qt::CaseInsensitive))
        Fail(script, LineOf(script, "DefaultDirName"), QStringLiteral("DefaultDirName must lie in \"{pf}\""));
    manifest.defaultDirName = QString(dir).replace(u'\\', u'/');
    // Comes after the replacement, so one test covers both kinds of slash: "{pf}\..\Game" has
    // become "{pf}/../Game" and is refused. A folder name that merely begins with two dots is
    // refused too.
    if (manifest.defaultDirName.contains(QStringLiteral("/..")))
        Fail(script, LineOf(script, "DefaultDirName"), QStringLiteral("\"..\" is not allowed in DefaultDirName"));
    const QString colour = script.value("BackColor");
    if (!colour.isEmpty() && !Colours.contains(colour, Qt::CaseInsensitive))
        Fail(script, LineOf(script, "BackColor"), QStringLiteral("unknown colour \"%1\"").arg(colour));
    manifest.backColor = colour;
    // Unlike DiskSpanning, an unknown word here is no error and means no.
    manifest.alwaysCreateUninstallIcon = IsYes(script.value("AlwaysCreateUninstallIcon").toLower());
    return manifest;
}

// DiskSpanning and DiskSize: whether the data goes into parts, and their size.
struct Spanning {
    bool span = false;
    qint64 diskSize = FloppySize;
};

// An absent DiskSpanning means no parts, but a misspelt value is an error rather than a silent no.
Spanning SpanningOf(const SetupScript& script)
{
    Spanning spanning;
    const QString value = script.value("DiskSpanning").toLower();
    if (IsYes(value))
        spanning.span = true;
    else if (!value.isEmpty() && value != QStringLiteral("0") && value != QStringLiteral("no") && value != QStringLiteral("false"))
        Fail(script, LineOf(script, "DiskSpanning"), QStringLiteral("DiskSpanning must be 1 or 0"));
    // Checked even when the data is not split, so a bad number always fails the script.
    if (!script.value("DiskSize").isEmpty()) {
        bool ok = false;
        spanning.diskSize = script.value("DiskSize").toLongLong(&ok);
        if (!ok || spanning.diskSize < 4096)
            Fail(script, LineOf(script, "DiskSize"), QStringLiteral("DiskSize must be a number of bytes of at least 4096"));
    }
    return spanning;
}

void AddTextsAndSections(SetupManifest& manifest, const SetupScript& script, const QString& sourceDir)
{
    manifest.licenseText = ReadTextDirective(script, sourceDir, "LicenseFile");
    manifest.infoBeforeText = ReadTextDirective(script, sourceDir, "InfoBeforeFile");
    manifest.infoAfterText = ReadTextDirective(script, sourceDir, "InfoAfterFile");
    manifest.messagesText = ReadTextDirective(script, sourceDir, "MessagesFile");
    for (const auto& [line, folder] : script.dirs) {
        // Folders are listed once, at their first mention; the icons, programs and deletions below
        // are taken over line by line, repeats included.
        if (!folder.isEmpty() && !manifest.dirs.contains(folder))
            manifest.dirs << folder;
    }
    for (const SetupScriptIcon& icon : script.icons)
        manifest.icons.append(SetupManifestIcon{icon.name, icon.filename, icon.workingDir, icon.iconFilename});
    for (const auto& [line, program] : script.run)
        manifest.run << program;
    for (const SetupScriptUninstallDelete& entry : script.uninstallDelete)
        manifest.uninstallDelete.append(SetupManifestDelete{entry.dirIfEmpty, entry.name});
}

QByteArray ReadInstallerProgram(const QString& path)
{
    QFile programFile(path);
    if (!programFile.open(QIODevice::ReadOnly))
        throw platform::FileError(path, QStringLiteral("Reading"), QStringLiteral("The installer program cannot be read: ") + programFile.errorString());
    return programFile.readAll();
}

// Writes the installer into the output folder: the program, the data (after it or in parts), the
// manifest and the trailer; every file is put in place only once all are written. Answers them.
QStringList WriteInstaller(const SetupScript& script, QList<SourceFile>& files, SetupManifest& manifest, const QByteArray& program,
                           const Spanning& spanning, const QString& output, const SetupCompileOptions& options)
{
    const QString setupName = spanning.span ? QStringLiteral("SETUP") : QStringLiteral("Setup");
    OutputFiles written;
    platform::AtomicFileWriter& setup =
        *written.emplace_back(std::make_unique<platform::AtomicFileWriter>(output + setupName, WritingStep, Unsynced));
    // The program goes in first because useSingleFile takes the file's size as the start of the
    // data.
    setup.write(program);
    DataSink sink(output, spanning.diskSize, manifest.payloadId, written);
    if (!spanning.span)
        sink.useSingleFile(&setup);
    WriteData(files, manifest, sink, options, script);
    // The segments must be in the manifest before it is turned into bytes on the next line.
    manifest.segments = sink.finish();
    const QByteArray manifestBytes = SetupManifestBytes(manifest);
    SetupTrailer trailer;
    trailer.programSize = program.size();
    // Read before the manifest is written, while the file's size is still the manifest's start.
    // With a program of 1000 bytes and 5000 of packed data this is 6000 in a single file, but 1000
    // when the data went into parts.
    trailer.manifestOffset = setup.size();
    trailer.manifestLength = manifestBytes.size();
    trailer.manifestSha256 = SetupSha256(manifestBytes);
    setup.write(manifestBytes);
    setup.write(SetupTrailerBytes(trailer));
    // The final size is known only now, trailer included. Nothing has been committed yet, so
    // failing here puts no output file in place.
    if (spanning.span && setup.size() > spanning.diskSize)
        Fail(script, LineOf(script, "DiskSize"), QStringLiteral("the installer program and its list of files (%1 bytes) do not fit DiskSize=%2")
                                                     .arg(setup.size()).arg(spanning.diskSize));
    setup.addExecuteBits();
    QStringList finals;
    // The installer was added first, so it is committed and listed ahead of its parts.
    for (const auto& file : written) {
        file->commit();
        finals << file->target();
    }
    return finals;
}

} // namespace

QStringList CompileSetupScript(const QString& scriptPath, const SetupCompileOptions& options)
{
    const SetupScript script = ReadSetupScript(scriptPath);
    const QString sourceDir = SourceFolder(script, scriptPath);
    SetupManifest manifest = ManifestOf(script);
    const Spanning spanning = SpanningOf(script);
    AddTextsAndSections(manifest, script, sourceDir);
    QList<SourceFile> files = ResolveFiles(script, sourceDir);

    const QByteArray program = ReadInstallerProgram(options.installerProgram);
    manifest.programSha256 = SetupSha256(program);
    // Sixteen random bytes, filled as four 32-bit numbers and new on each run. They go into the
    // header of every part, which ties the parts to this one payload.
    manifest.payloadId.resize(16);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(manifest.payloadId.data()), 4);

    const QString output = QFileInfo(scriptPath).absolutePath() + QStringLiteral("/Output/");
    if (!QDir().mkpath(output))
        throw platform::FileError(output, QStringLiteral("Writing"), QStringLiteral("The output folder cannot be created"));
    return WriteInstaller(script, files, manifest, program, spanning, output, options);
}

// Answers 0 on success, 2 for wrong arguments and 1 when compiling failed.
int SetupCompilerMain(const QStringList& arguments, const QString& installerProgram)
{
    // The program's own name counts as the first argument, hence three.
    if (arguments.size() != 3 || arguments[1].compare(QStringLiteral("/cc"), Qt::CaseInsensitive) != 0) {
        std::fprintf(stderr, "usage: setup-compiler /cc <script>\n");
        return 2;
    }
    try {
        SetupCompileOptions options;
        options.installerProgram = installerProgram;
        int shown = -1;
        options.progress = [&shown](int percent) {
            // Many chunks can fall on the same percentage, which is printed once. Starting from -1
            // lets 0 be printed too.
            if (percent == shown)
                return;
            shown = percent;
            std::printf("progress %d\n", percent);
            // Output to a pipe is buffered, so without this a program reading it would get the
            // progress late.
            std::fflush(stdout);
        };
        const QStringList written = CompileSetupScript(arguments[2], options);
        for (const QString& file : written)
            std::printf("%s\n", qPrintable(file));
        return 0;
    } catch (const SetupScriptError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
    } catch (const SetupPayloadError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
    } catch (const platform::FileError& error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(error.file()), qPrintable(error.message()));
    }
    // Reached only after one of the handlers above has printed its error.
    return 1;
}

} // namespace installer

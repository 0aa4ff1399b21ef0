#pragma once
// The payload that the setup compiler appends to the installer program, and its reader.
//
// Single file ("Setup"):  installer program | data | manifest | trailer
// Split ("SETUP"):        installer program | manifest | trailer
//       ("SETUP.n"):      part header | data continued
//
// The data is every installed file's bytes one after the other, cut into chunks of at most
// 1 MB, each deflated on its own (qCompress). The manifest lists what the installer does, the
// SHA-256 of every file, of the installer program and of every deflated chunk, and where the data
// lies; the trailer (the last 64 bytes of "Setup") holds the manifest's place and SHA-256. So a
// cut or changed byte anywhere is found before a file is written, and the chunks are checked on
// several threads. Integers are little-endian; texts are a 32-bit length and UTF-8.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

class QIODevice;

namespace installer {

class SetupPayloadError : public std::runtime_error {
public:
    SetupPayloadError(QString file, QString what)
        : std::runtime_error((file + QStringLiteral(": ") + what).toStdString()), file_(std::move(file)), what_(std::move(what)) {}
    const QString& file() const { return file_; }
    const QString& description() const { return what_; }
    QString message() const { return QString::fromStdString(std::runtime_error::what()); }

private:
    QString file_;
    QString what_;
};

constexpr qint64 SetupChunkSize = 1024 * 1024;

// SHA-256 as the payload's writer and reader compute it: through libcrypto, which uses the
// processor's SHA instructions where it has them.
QByteArray SetupSha256(const QByteArray& bytes);
class SetupSha256Hasher {
public:
    SetupSha256Hasher();
    ~SetupSha256Hasher();
    SetupSha256Hasher(const SetupSha256Hasher&) = delete;
    SetupSha256Hasher& operator=(const SetupSha256Hasher&) = delete;
    void addData(const char* data, qint64 size);
    QByteArray result();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};
constexpr qint64 SetupTrailerSize = 64;
constexpr qint64 SetupPartHeaderSize = 32;

struct SetupManifestFile {
    QString path;       // relative to the game folder, '/'-separated
    quint32 mode = 0644;
    quint32 flags = 0;  // SetupFileFlag
    qint64 size = 0;
    QByteArray sha256;
};
struct SetupManifestIcon {
    QString name, filename, workingDir, iconFilename;
};
struct SetupManifestDelete {
    bool dirIfEmpty = false;
    QString name;
};
struct SetupChunk {
    quint32 rawSize = 0;
    quint32 packedSize = 0;
    QByteArray sha256; // of the packed bytes
};
struct SetupSegment {
    QString fileName; // empty: the installer file itself
    qint64 offset = 0;
    qint64 length = 0;
};

struct SetupManifest {
    QString appName, appVerName, appCopyright, defaultDirName, defaultGroupName, backColor;
    QString licenseText, infoBeforeText, infoAfterText, messagesText;
    bool alwaysCreateUninstallIcon = false;
    QStringList dirs;
    QList<SetupManifestFile> files;
    QList<SetupManifestIcon> icons;
    QStringList run;
    QList<SetupManifestDelete> uninstallDelete;
    QByteArray programSha256; // of the installer program's bytes
    QList<SetupChunk> chunks;
    QList<SetupSegment> segments;
    QByteArray payloadId;     // 16 bytes, the same in every part header
};

QByteArray SetupManifestBytes(const SetupManifest& manifest);
// Throws SetupPayloadError naming file for anything that does not fit: lengths past the end,
// counts that the bytes cannot hold, unsafe paths, sizes that do not add up.
SetupManifest ReadSetupManifest(const QByteArray& bytes, const QString& file);

struct SetupTrailer {
    qint64 programSize = 0;
    qint64 manifestOffset = 0;
    qint64 manifestLength = 0;
    QByteArray manifestSha256;
};
QByteArray SetupTrailerBytes(const SetupTrailer& trailer);
SetupTrailer ReadSetupTrailer(const QByteArray& last64, qint64 fileSize, const QString& file);

QByteArray SetupPartHeaderBytes(quint32 partNumber, const QByteArray& payloadId);
void CheckSetupPartHeader(const QByteArray& header, quint32 partNumber, const QByteArray& payloadId, const QString& file);

// An installer opened and checked whole: the trailer, the manifest, the installer program's
// hash, every data segment (size and part header) and every chunk's SHA-256. findPart answers the path of a
// part file by name, or an empty text when it cannot be found (the installer asks the user).
struct OpenedSetup {
    QString path;
    SetupTrailer trailer;
    SetupManifest manifest;
    QStringList segmentPaths; // the file of each segment
};
OpenedSetup OpenSetup(const QString& setupPath, const std::function<QString(const QString& partName)>& findPart);

// Reads the manifest and checks the segments of a payload held in memory as one file; what the
// fuzz target drives. Throws SetupPayloadError.
SetupManifest CheckSetupBytes(const QByteArray& setupBytes);

// Reads the chunks of the data one after another across the segments, checking each chunk's
// sizes and SHA-256, and hands out the raw bytes in order.
class SetupDataReader {
public:
    explicit SetupDataReader(const OpenedSetup& setup);
    ~SetupDataReader();
    // Checks every chunk without inflating it; throws SetupPayloadError on the first bad one.
    void verifyAll();
    // Appends exactly count raw bytes to out; throws SetupPayloadError when the data ends early
    // or a chunk does not inflate to its size.
    void read(qint64 count, QByteArray& out);

private:
    QByteArray readPacked(qint64 count);
    void nextChunk();
    // Reads the chunks from chunk_ to the end, checks (and inflates) them on several threads
    // while the next ones are read, and hands each to deliver in order; throws on the first bad
    // one.
    void forEachChunk(bool inflate, const std::function<void(QByteArray&)>& deliver);

    static constexpr std::size_t ReadyChunks = 8; // inflated ahead of the caller

    const OpenedSetup& setup_;
    // Touched only by the thread that runs forEachChunk.
    int segment_ = -1;
    qint64 segmentLeft_ = 0;
    std::unique_ptr<QIODevice> device_;
    qsizetype chunk_ = 0;
    // The caller's chunk.
    QByteArray current_;
    qint64 used_ = 0;
    // Inflated chunks that the producer thread hands to read().
    std::thread producer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QByteArray> ready_;
    std::exception_ptr failure_;
    bool ended_ = false;
    bool cancelled_ = false;
};

} // namespace installer

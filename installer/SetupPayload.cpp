/*
 * Encodes, decodes and checks the installer format: the program in front, then packed data, the
 * manifest and a fixed-size trailer at the very end. OpenSetup works backwards from the trailer to
 * the manifest, then checks the program, the segments and every chunk before it returns.
 * SetupDataReader turns the chunks, which may be spread over several part files, into one
 * continuous stream of raw bytes, prepared on a producer thread and handed over through a bounded
 * queue. The writing and reading functions mirror each other field by field and must be changed
 * together.
 */
#include "installer/SetupPayload.h"

#include "platform/OrderedWork.h"
#include "platform/SafeFolderWriter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <openssl/evp.h>
#include <atomic>
#include <dlfcn.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <thread>
#include <vector>

namespace installer {
namespace {

const QByteArray ManifestMagic("VHMANIF1");
const QByteArray TrailerMagic("VHSETUPT");
const QByteArray PartMagic("VHSPART1");
// The reader accepts exactly this number, so a change to the manifest's layout needs a new one.
constexpr quint32 ManifestVersion = 1;
// Deflate never grows a chunk by more than this (zlib's bound plus qCompress's length prefix).
qint64 MaxPacked(qint64 raw) { return raw + raw / 1000 + 64; }

// Numbers are little-endian, and a text is its UTF-8 byte count in 32 bits followed by the bytes:
// "é" becomes 2, 0, 0, 0, C3, A9.
class ByteWriter {
public:
    void u8(quint8 v) { bytes_.append(char(v)); }
    void u32(quint32 v) { char b[4]; qToLittleEndian(v, b); bytes_.append(b, 4); }
    void u64(quint64 v) { char b[8]; qToLittleEndian(v, b); bytes_.append(b, 8); }
    void text(const QString& s) { const QByteArray utf8 = s.toUtf8(); u32(quint32(utf8.size())); bytes_.append(utf8); }
    void raw(const QByteArray& b) { bytes_.append(b); }
    // A digest of any other length is written as 32 zero bytes, so the fields behind it keep their
    // places.
    void hash(const QByteArray& b) { raw(b.size() == 32 ? b : QByteArray(32, '\0')); }
    void texts(const QStringList& list) { u32(quint32(list.size())); for (const QString& s : list) text(s); }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Walks over the bytes with a position that need() keeps within them. It holds references to the
// array and the file name, so both must outlive the reader.
class ByteReader {
public:
    ByteReader(const QByteArray& bytes, const QString& file) : bytes_(bytes), file_(file) {}
    [[noreturn]] void fail(const QString& what) const { throw SetupPayloadError(file_, QStringLiteral("The installer is damaged: ") + what); }
    void need(qint64 n) const
    {
        // Compares with what is left instead of adding n to the position, so a huge n cannot
        // overflow the sum.
        if (n < 0 || n > bytes_.size() - at_)
            fail(QStringLiteral("the list of files ends early"));
    }
    quint8 u8() { need(1); return quint8(bytes_[at_++]); }
    quint32 u32() { need(4); const quint32 v = qFromLittleEndian<quint32>(bytes_.constData() + at_); at_ += 4; return v; }
    quint64 u64() { need(8); const quint64 v = qFromLittleEndian<quint64>(bytes_.constData() + at_); at_ += 8; return v; }
    qint64 size()
    {
        const quint64 v = u64();
        // The limit of 2^50 lets the value fit a signed number and keeps an offset plus a length
        // far from overflowing.
        if (v > quint64(1) << 50)
            fail(QStringLiteral("a size is out of range"));
        return qint64(v);
    }
    QByteArray raw(qint64 n) { need(n); const QByteArray b = bytes_.mid(at_, n); at_ += n; return b; }
    QString text() { const quint32 n = u32(); return QString::fromUtf8(raw(n)); }
    // A count of records of at least minimumSize bytes each.
    quint32 count(qint64 minimumSize)
    {
        const quint32 n = u32();
        // Refuses an absurd count before the caller loops over it: with 10 bytes left and records
        // of at least 4, a count of 3 needs 12 and fails. The product is taken in 64 bits, so it
        // does not wrap.
        if (qint64(n) * minimumSize > bytes_.size() - at_)
            fail(QStringLiteral("a count is larger than the list can hold"));
        return n;
    }
    // The 4 is the length prefix, which is all that an empty text takes up.
    QStringList texts() { QStringList list; for (quint32 i = 0, n = count(4); i < n; ++i) list << text(); return list; }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const QByteArray& bytes_;
    const QString& file_;
    qint64 at_ = 0;
};

QString ConfinedOrEmptyPath(ByteReader& reader, const QString& path, bool allowEmpty)
{
    if (allowEmpty && path.isEmpty())
        return path;
    QString refusal;
    // A path must come back from the check unchanged. One that would first have to be tidied up is
    // refused too, so later code can use the stored text as it stands.
    if (platform::ConfinedRelativePath(path, &refusal) != path || path.contains(u'\\'))
        reader.fail(QStringLiteral("the path \"%1\" was refused: %2").arg(path, refusal.isEmpty() ? QStringLiteral("not in its plain form") : refusal));
    return path;
}

// libcrypto's SHA-256 uses the processor's SHA instructions. It is loaded when the first digest is
// made, so that a program that never hashes (the editor at its start) does not load it; Qt's hash
// stands in where it cannot be loaded.
struct LibCrypto {
    // The pointer types are taken from the OpenSSL headers, so calls through them are checked by
    // the compiler like direct ones.
    decltype(&EVP_MD_CTX_new) MD_CTX_new = nullptr;
    decltype(&EVP_MD_CTX_free) MD_CTX_free = nullptr;
    decltype(&EVP_DigestInit_ex) DigestInit_ex = nullptr;
    decltype(&EVP_DigestUpdate) DigestUpdate = nullptr;
    decltype(&EVP_DigestFinal_ex) DigestFinal_ex = nullptr;
    decltype(&EVP_Digest) Digest = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
};

// The library's functions, or nullptr when it or one of them is missing. It stays loaded.
const LibCrypto* Crypto()
{
    // A local static is initialised once even when several worker threads ask for it together, and
    // a failed load is remembered as well, so it is not tried again.
    static const std::optional<LibCrypto> crypto = []() -> std::optional<LibCrypto> {
        // The major version comes from the headers this was built with, so the library's functions
        // match the declared types.
        void* library = dlopen("libcrypto.so." QT_STRINGIFY(OPENSSL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return std::nullopt;
        LibCrypto functions;
        bool complete = true;
        const auto resolve = [library, &complete](auto& function, const char* name) {
            // The pointer is cast to the type of the field it goes into. A single name that is not
            // found clears complete, and the whole library is then given up.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            complete = complete && function;
        };
        resolve(functions.MD_CTX_new, "EVP_MD_CTX_new");
        resolve(functions.MD_CTX_free, "EVP_MD_CTX_free");
        resolve(functions.DigestInit_ex, "EVP_DigestInit_ex");
        resolve(functions.DigestUpdate, "EVP_DigestUpdate");
        resolve(functions.DigestFinal_ex, "EVP_DigestFinal_ex");
        resolve(functions.Digest, "EVP_Digest");
        resolve(functions.sha256, "EVP_sha256");
        if (!complete) {
            dlclose(library);
            return std::nullopt;
        }
        return functions;
    }();
    return crypto ? &*crypto : nullptr;
}

struct DigestContextFree {
    // Crypto() needs no null test here: unique_ptr does not call its deleter for a null pointer,
    // and a context can exist only if the library was loaded.
    void operator()(EVP_MD_CTX* context) const { Crypto()->MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

QByteArray Sha256(const QByteArray& bytes)
{
    return SetupSha256(bytes);
}

// The SHA-256 of length bytes of a file from offset; empty when the file is shorter.
QByteArray HashFileRange(QIODevice& file, qint64 offset, qint64 length)
{
    if (!file.seek(offset))
        return {};
    // The buffer is as large as the range, but at least 1 byte and at most four chunks. A length
    // of 0 skips the loop and gives the digest of no data.
    QByteArray buffer(qMin<qint64>(qMax<qint64>(length, 1), 4 * SetupChunkSize), Qt::Uninitialized);
    try {
        SetupSha256Hasher hash;
        while (length > 0) {
            const qint64 got = file.read(buffer.data(), qMin<qint64>(length, buffer.size()));
            // Both a read error and an early end give an empty result, which cannot equal the 32
            // bytes stored in the manifest.
            if (got <= 0)
                return {};
            hash.addData(buffer.constData(), got);
            length -= got;
        }
        return hash.result();
    } catch (const std::runtime_error&) {
        return {};
    }
}

} // namespace

QByteArray SetupSha256(const QByteArray& bytes)
{
    const LibCrypto* crypto = Crypto();
    QByteArray digest(32, '\0');
    unsigned int length = 0;
    // A missing library or any failure of it leads to Qt's hash. That is possible here because all
    // the bytes are at hand and can be hashed again from the start.
    if (!crypto
        || crypto->Digest(bytes.constData(), size_t(bytes.size()), reinterpret_cast<unsigned char*>(digest.data()), &length,
                          crypto->sha256(), nullptr) != 1
        || length != 32)
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return digest;
}

// libcrypto's context, or Qt's hash where libcrypto cannot give one.
struct SetupSha256Hasher::Context {
    // After the constructor exactly one of the two is set, and the methods choose by testing
    // fallback.
    DigestContext digest;
    std::unique_ptr<QCryptographicHash> fallback;
};

SetupSha256Hasher::SetupSha256Hasher() : context_(std::make_unique<Context>())
{
    const LibCrypto* crypto = Crypto();
    if (crypto)
        context_->digest.reset(crypto->MD_CTX_new());
    // Without the library the digest is still null, so the first test keeps crypto from being
    // dereferenced. A context that cannot be initialised is released, and Qt's hash takes over
    // before any data has been added.
    if (!context_->digest || crypto->DigestInit_ex(context_->digest.get(), crypto->sha256(), nullptr) != 1) {
        context_->digest.reset();
        context_->fallback = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
    }
}

SetupSha256Hasher::~SetupSha256Hasher() = default;

// A failure throws instead of changing over to Qt's hash, because the data added earlier is no
// longer available to feed to it.
void SetupSha256Hasher::addData(const char* data, qint64 size)
{
    if (context_->fallback)
        context_->fallback->addData(QByteArrayView(data, size));
    else if (Crypto()->DigestUpdate(context_->digest.get(), data, size_t(size)) != 1)
        throw std::runtime_error("SHA-256 failed");
}

// Finishing closes the OpenSSL context, so call this once and add no data afterwards.
QByteArray SetupSha256Hasher::result()
{
    if (context_->fallback)
        return context_->fallback->result();
    QByteArray digest(32, '\0');
    unsigned int length = 0;
    if (Crypto()->DigestFinal_ex(context_->digest.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1 || length != 32)
        throw std::runtime_error("SHA-256 failed");
    return digest;
}

// The order of the writes is the file format: ReadSetupManifest reads the same fields in the same
// order, and nothing in the bytes names them.
QByteArray SetupManifestBytes(const SetupManifest& m)
{
    ByteWriter w;
    w.raw(ManifestMagic);
    w.u32(ManifestVersion);
    for (const QString* s : {&m.appName, &m.appVerName, &m.appCopyright, &m.defaultDirName, &m.defaultGroupName, &m.backColor,
                             &m.licenseText, &m.infoBeforeText, &m.infoAfterText, &m.messagesText})
        w.text(*s);
    w.u8(m.alwaysCreateUninstallIcon ? 1 : 0);
    w.texts(m.dirs);
    w.u32(quint32(m.files.size()));
    for (const SetupManifestFile& f : m.files) {
        w.text(f.path);
        w.u32(f.mode);
        w.u32(f.flags);
        w.u64(quint64(f.size));
        w.hash(f.sha256);
    }
    w.u32(quint32(m.icons.size()));
    for (const SetupManifestIcon& i : m.icons) {
        w.text(i.name);
        w.text(i.filename);
        w.text(i.workingDir);
        w.text(i.iconFilename);
    }
    w.texts(m.run);
    w.u32(quint32(m.uninstallDelete.size()));
    for (const SetupManifestDelete& d : m.uninstallDelete) {
        w.u8(d.dirIfEmpty ? 1 : 0);
        w.text(d.name);
    }
    w.hash(m.programSha256);
    w.u32(quint32(m.chunks.size()));
    for (const SetupChunk& c : m.chunks) {
        w.u32(c.rawSize);
        w.u32(c.packedSize);
        w.hash(c.sha256);
    }
    w.u32(quint32(m.segments.size()));
    for (const SetupSegment& s : m.segments) {
        w.text(s.fileName);
        w.u64(quint64(s.offset));
        w.u64(quint64(s.length));
    }
    // Always 16 bytes, because the reader takes a fixed 16 here and then expects the end.
    w.raw(m.payloadId.size() == 16 ? m.payloadId : QByteArray(16, '\0'));
    return w.bytes();
}

// Beyond decoding, this enforces what later code takes for granted: confined paths, possible chunk
// sizes and totals that agree. Any breach throws SetupPayloadError, so a caller gets a complete
// manifest or none.
SetupManifest ReadSetupManifest(const QByteArray& bytes, const QString& file)
{
    ByteReader r(bytes, file);
    SetupManifest m;
    if (r.raw(8) != ManifestMagic)
        r.fail(QStringLiteral("the list of files is not there"));
    if (r.u32() != ManifestVersion)
        r.fail(QStringLiteral("it was made by a newer setup compiler"));
    for (QString* s : {&m.appName, &m.appVerName, &m.appCopyright, &m.defaultDirName, &m.defaultGroupName, &m.backColor,
                       &m.licenseText, &m.infoBeforeText, &m.infoAfterText, &m.messagesText})
        *s = r.text();
    m.alwaysCreateUninstallIcon = r.u8() != 0;
    for (const QString& dir : r.texts())
        m.dirs << ConfinedOrEmptyPath(r, dir, false);
    qint64 totalRaw = 0;
    // The smallest file record is 52 bytes: the path's length prefix, mode, flags, size and
    // digest.
    for (quint32 i = 0, n = r.count(4 + 4 + 4 + 8 + 32); i < n; ++i) {
        SetupManifestFile f;
        f.path = ConfinedOrEmptyPath(r, r.text(), false);
        // Keeps the nine read, write and execute bits and drops special ones such as set-user-ID.
        f.mode = r.u32() & 0777;
        f.flags = r.u32();
        f.size = r.size();
        f.sha256 = r.raw(32);
        totalRaw += f.size;
        m.files.append(f);
    }
    // Four texts of at least 4 bytes each make 16.
    for (quint32 i = 0, n = r.count(16); i < n; ++i) {
        SetupManifestIcon icon;
        icon.name = r.text();
        // The name becomes part of a desktop entry's file name, so it may not contain a slash.
        if (icon.name.isEmpty() || icon.name.contains(u'/') || platform::ConfinedRelativePath(icon.name).isEmpty())
            r.fail(QStringLiteral("the shortcut name \"%1\" was refused").arg(icon.name));
        icon.filename = ConfinedOrEmptyPath(r, r.text(), false);
        icon.workingDir = ConfinedOrEmptyPath(r, r.text(), true);
        icon.iconFilename = ConfinedOrEmptyPath(r, r.text(), true);
        m.icons.append(icon);
    }
    for (const QString& program : r.texts())
        m.run << ConfinedOrEmptyPath(r, program, false);
    for (quint32 i = 0, n = r.count(5); i < n; ++i) {
        SetupManifestDelete d;
        d.dirIfEmpty = r.u8() != 0;
        // An empty name is allowed only with dirIfEmpty, where UninstallGame takes it as the game
        // folder itself.
        d.name = ConfinedOrEmptyPath(r, r.text(), d.dirIfEmpty);
        m.uninstallDelete.append(d);
    }
    m.programSha256 = r.raw(32);
    qint64 chunkRaw = 0;
    qint64 chunkPacked = 0;
    for (quint32 i = 0, n = r.count(8 + 32); i < n; ++i) {
        SetupChunk c;
        c.rawSize = r.u32();
        c.packedSize = r.u32();
        c.sha256 = r.raw(32);
        // Packed data begins with qCompress's 4-byte size, which forEachChunk reads without a
        // length test of its own, hence the minimum of 4. The upper bound for a raw size of 100000
        // is 100000 + 100 + 64 = 100164.
        if (c.rawSize == 0 || c.rawSize > SetupChunkSize || c.packedSize < 4 || c.packedSize > MaxPacked(c.rawSize))
            r.fail(QStringLiteral("chunk %1 has impossible sizes").arg(i));
        chunkRaw += c.rawSize;
        chunkPacked += c.packedSize;
        m.chunks.append(c);
    }
    qint64 segmentBytes = 0;
    for (quint32 i = 0, n = r.count(4 + 16); i < n; ++i) {
        SetupSegment s;
        s.fileName = r.text();
        // An empty name means that the segment lies in the installer itself; any other names a
        // separate part file, given without a folder.
        if (!s.fileName.isEmpty() && (s.fileName.contains(u'/') || platform::ConfinedRelativePath(s.fileName).isEmpty()))
            r.fail(QStringLiteral("the part name \"%1\" was refused").arg(s.fileName));
        s.offset = r.size();
        s.length = r.size();
        segmentBytes += s.length;
        m.segments.append(s);
    }
    m.payloadId = r.raw(16);
    if (!r.atEnd())
        r.fail(QStringLiteral("the list of files is followed by stray bytes"));
    // With equal totals, installing the files in order uses up exactly the raw bytes of the
    // chunks, and the chunks exactly the bytes of the segments. Files of 300 and 200 bytes need
    // chunks that add up to 500.
    if (chunkRaw != totalRaw || chunkPacked != segmentBytes)
        r.fail(QStringLiteral("the sizes of the files and of the data do not add up"));
    return m;
}

// The layout is 8 bytes of magic, three 8-byte numbers and a 32-byte digest, 64 in all. The fixed
// size is what lets a reader find it from the end of the file.
QByteArray SetupTrailerBytes(const SetupTrailer& t)
{
    ByteWriter w;
    w.raw(TrailerMagic);
    w.u64(quint64(t.programSize));
    w.u64(quint64(t.manifestOffset));
    w.u64(quint64(t.manifestLength));
    w.hash(t.manifestSha256);
    return w.bytes();
}

SetupTrailer ReadSetupTrailer(const QByteArray& last64, qint64 fileSize, const QString& file)
{
    ByteReader r(last64, file);
    // The length is tested first, so a short input gets this message and not the one about the
    // list of files.
    if (last64.size() != SetupTrailerSize || r.raw(8) != TrailerMagic)
        throw SetupPayloadError(file, QStringLiteral("The installer is damaged or incomplete: its end is missing."));
    SetupTrailer t;
    t.programSize = r.size();
    t.manifestOffset = r.size();
    t.manifestLength = r.size();
    t.manifestSha256 = r.raw(32);
    const qint64 payloadEnd = fileSize - SetupTrailerSize;
    // The manifest must end exactly where the trailer begins. In a file of 1064 bytes the payload
    // ends at 1000, so a manifest of 200 bytes has to start at 800, and the program may take up at
    // most those 800.
    if (t.programSize > t.manifestOffset || t.manifestLength > payloadEnd || t.manifestOffset != payloadEnd - t.manifestLength)
        r.fail(QStringLiteral("its end does not match its size"));
    return t;
}

QByteArray SetupPartHeaderBytes(quint32 partNumber, const QByteArray& payloadId)
{
    ByteWriter w;
    w.raw(PartMagic);
    w.u32(partNumber);
    w.u32(0);
    w.raw(payloadId.size() == 16 ? payloadId : QByteArray(16, '\0'));
    return w.bytes();
}

void CheckSetupPartHeader(const QByteArray& header, quint32 partNumber, const QByteArray& payloadId, const QString& file)
{
    // Builds the expected header and compares all of it, so a wrong magic, part number or payload
    // id gives the same refusal.
    if (header != SetupPartHeaderBytes(partNumber, payloadId))
        throw SetupPayloadError(file, QStringLiteral("This is not part %1 of this installer.").arg(partNumber));
}

// Each step rests on the one before: the trailer locates the manifest, the manifest's digest is
// compared before it is parsed, and the parsed manifest then supplies the digests for the program
// and the data. FindPart turns a part's name into a path; an empty function or an empty result
// counts as not found.
OpenedSetup OpenSetup(const QString& setupPath, const std::function<QString(const QString&)>& findPart)
{
    OpenedSetup opened;
    opened.path = setupPath;
    QFile file(setupPath);
    if (!file.open(QIODevice::ReadOnly))
        throw SetupPayloadError(setupPath, QStringLiteral("The installer cannot be read: ") + file.errorString());
    const qint64 size = file.size();
    if (size < SetupTrailerSize || !file.seek(size - SetupTrailerSize))
        throw SetupPayloadError(setupPath, QStringLiteral("The installer is damaged or incomplete: its end is missing."));
    opened.trailer = ReadSetupTrailer(file.read(SetupTrailerSize), size, setupPath);
    if (!file.seek(opened.trailer.manifestOffset))
        throw SetupPayloadError(setupPath, QStringLiteral("The installer cannot be read."));
    const QByteArray manifestBytes = file.read(opened.trailer.manifestLength);
    if (manifestBytes.size() != opened.trailer.manifestLength || Sha256(manifestBytes) != opened.trailer.manifestSha256)
        throw SetupPayloadError(setupPath, QStringLiteral("The installer is damaged: its list of files does not match its checksum."));
    opened.manifest = ReadSetupManifest(manifestBytes, setupPath);
    if (HashFileRange(file, 0, opened.trailer.programSize) != opened.manifest.programSha256)
        throw SetupPayloadError(setupPath, QStringLiteral("The installer is damaged: its program does not match its checksum."));
    // Counts only the segments in files of their own, from 1: for segments "", "a" and "b", a is
    // part 1 and b is part 2.
    quint32 partNumber = 0;
    for (const SetupSegment& segment : opened.manifest.segments) {
        if (segment.fileName.isEmpty()) {
            if (segment.offset < opened.trailer.programSize || segment.offset + segment.length > opened.trailer.manifestOffset)
                throw SetupPayloadError(setupPath, QStringLiteral("The installer is damaged: its data lies outside it."));
            // One path is added per segment, in the same order, because readPacked uses one index
            // for both lists.
            opened.segmentPaths << setupPath;
            continue;
        }
        ++partNumber;
        const QString partPath = findPart ? findPart(segment.fileName) : QString();
        if (partPath.isEmpty())
            throw SetupPayloadError(segment.fileName, QStringLiteral("The installer part \"%1\" was not found.").arg(segment.fileName));
        QFile part(partPath);
        if (!part.open(QIODevice::ReadOnly))
            throw SetupPayloadError(partPath, QStringLiteral("The installer part cannot be read: ") + part.errorString());
        // A part holds its header and one segment, nothing else, so the data must start right
        // after the header and run to the end of the file.
        if (segment.offset != SetupPartHeaderSize || part.size() != segment.offset + segment.length)
            throw SetupPayloadError(partPath, QStringLiteral("The installer part is damaged or incomplete: it should hold %1 bytes but holds %2.")
                                                  .arg(segment.offset + segment.length).arg(part.size()));
        CheckSetupPartHeader(part.read(SetupPartHeaderSize), partNumber, opened.manifest.payloadId, partPath);
        opened.segmentPaths << partPath;
    }
    // Uses a reader of its own, since verifying consumes the stream. The install later starts a
    // new one from the first chunk.
    SetupDataReader(opened).verifyAll();
    return opened;
}

// Keeps a reference, so the opened setup must outlive the reader and its thread.
SetupDataReader::SetupDataReader(const OpenedSetup& setup) : setup_(setup) {}

SetupDataReader::~SetupDataReader()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a producer about to wait cannot miss it. The thread must
        // then be joined, because it uses this object's members and destroying a joinable
        // std::thread ends the program.
        cancelled_ = true;
    }
    changed_.notify_all();
    if (producer_.joinable())
        producer_.join();
}

// Collects exactly count bytes, across segment borders where needed: for 100 bytes with 30 left in
// the current segment, 30 come from it and 70 from the next.
QByteArray SetupDataReader::readPacked(qint64 count)
{
    QByteArray packed;
    while (packed.size() < count) {
        // A loop and not a single test, so that segments of length 0 are passed over.
        while (segmentLeft_ == 0) {
            ++segment_;
            if (segment_ >= setup_.manifest.segments.size())
                throw SetupPayloadError(setup_.path, QStringLiteral("The installer's data ends early."));
            const SetupSegment& s = setup_.manifest.segments[segment_];
            auto file = std::make_unique<QFile>(setup_.segmentPaths[segment_]);
            if (!file->open(QIODevice::ReadOnly) || !file->seek(s.offset))
                throw SetupPayloadError(setup_.segmentPaths[segment_], QStringLiteral("The installer part cannot be read."));
            device_ = std::move(file);
            segmentLeft_ = s.length;
        }
        const QByteArray piece = device_->read(qMin(segmentLeft_, count - packed.size()));
        if (piece.isEmpty())
            throw SetupPayloadError(setup_.segmentPaths[segment_], QStringLiteral("The installer part ends early."));
        packed += piece;
        segmentLeft_ -= piece.size();
    }
    return packed;
}

namespace {
struct ReadChunk {
    qsizetype index = 0;
    QByteArray packed;
    QByteArray raw;
    bool good = false;
};
// Thrown on the producer thread when the reader is destroyed before the end of the data.
struct ReadingCancelled {};
} // namespace

void SetupDataReader::forEachChunk(bool inflate, const std::function<void(QByteArray&)>& deliver)
{
    // hardware_concurrency may return 0 when the number is unknown, so at least one thread is
    // asked for.
    const int threads = int(qMax(1u, std::thread::hardware_concurrency()));
    const QList<SetupChunk>& chunks = setup_.manifest.chunks;
    platform::OrderedWork<ReadChunk> work(
        threads, std::size_t(threads) * 3,
        [&chunks, inflate](ReadChunk& chunk) {
            const SetupChunk& c = chunks[chunk.index];
            // The digest covers the packed bytes, so damage is found before anything is inflated.
            // The first four bytes are the raw size as qCompress stores it, big-endian unlike the
            // rest of the format.
            if (Sha256(chunk.packed) != c.sha256 || qFromBigEndian<quint32>(chunk.packed.constData()) != c.rawSize)
                return;
            if (inflate) {
                chunk.raw = qUncompress(chunk.packed);
                // qUncompress returns an empty array for data it cannot inflate, which this
                // comparison catches as well.
                if (chunk.raw.size() != qsizetype(c.rawSize))
                    return;
            }
            // Frees the packed copy early, since the chunk may still have to wait for its turn to
            // be delivered.
            chunk.packed = QByteArray();
            chunk.good = true;
        },
        [this, &deliver](ReadChunk& chunk) {
            // The worker step merely leaves good unset; the error is raised here, where the chunk
            // is handed on, with its number counted from 1.
            if (!chunk.good)
                throw SetupPayloadError(setup_.path, QStringLiteral("The installer is damaged: its data does not match its checksum (chunk %1).")
                                                         .arg(chunk.index + 1));
            deliver(chunk.raw);
        });
    // The files are read one chunk after another on the calling thread, as readPacked moves a
    // shared position forward. Only checking and inflating are given to the workers.
    for (; chunk_ < chunks.size(); ++chunk_)
        work.push(ReadChunk{chunk_, readPacked(chunks[chunk_].packedSize), {}, false});
    work.finish();
}

void SetupDataReader::verifyAll()
{
    // Without inflating, deliver receives empty arrays, so only the digests and size prefixes are
    // compared. Afterwards chunk_ stands at the end, and this reader has nothing more to give.
    forEachChunk(false, [](QByteArray&) {});
}

void SetupDataReader::nextChunk()
{
    // The thread starts with the first request. It stays joinable until the destructor joins it,
    // even after it has finished, so it is not started twice.
    if (!producer_.joinable()) {
        // Reads, checks and inflates the chunks on other threads while the caller writes.
        producer_ = std::thread([this] {
            // An exception leaving a thread's function would end the program, so it is kept here
            // and thrown again on the thread that calls read().
            std::exception_ptr failure;
            try {
                forEachChunk(true, [this](QByteArray& raw) {
                    std::unique_lock lock(mutex_);
                    // Holds the producer back once ReadyChunks chunks are waiting, which bounds
                    // the memory used when the disk is slower than inflating. Cancelling wakes it
                    // too.
                    changed_.wait(lock, [this] { return cancelled_ || ready_.size() < ReadyChunks; });
                    if (cancelled_)
                        throw ReadingCancelled{};
                    ready_.push_back(std::move(raw));
                    changed_.notify_all();
                });
            } catch (const ReadingCancelled&) {
            } catch (...) {
                failure = std::current_exception();
            }
            // The failure and the end are published under one lock, so a consumer that sees ended_
            // also sees the reason.
            std::lock_guard lock(mutex_);
            failure_ = failure;
            ended_ = true;
            changed_.notify_all();
        });
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || ended_; });
    // The queue is looked at before the failure, so chunks that passed their checks ahead of a
    // damaged one are still handed out.
    if (ready_.empty()) {
        if (failure_)
            std::rethrow_exception(failure_); // what the checks found wrong
        throw SetupPayloadError(setup_.path, QStringLiteral("The installer's data ends early."));
    }
    current_ = std::move(ready_.front());
    ready_.pop_front();
    // The producer may be waiting for the room just made. Both sides wait on this one condition
    // variable, each with its own test.
    changed_.notify_all();
    used_ = 0;
}

void SetupDataReader::read(qint64 count, QByteArray& out)
{
    while (count > 0) {
        // True on the first call as well, when no chunk has been taken yet. A request may cross
        // chunks: with 30 bytes left, a count of 50 takes 30, then 20 from the next.
        if (used_ >= current_.size())
            nextChunk();
        const qint64 take = qMin(count, qint64(current_.size()) - used_);
        // Appends to out without clearing it, so a caller that reuses its buffer has to empty it
        // first.
        out.append(current_.constData() + used_, take);
        used_ += take;
        count -= take;
    }
}

// Checks an installer held in memory, which therefore must carry all its data itself: a segment
// with a part name is refused. It covers the trailer, the manifest and the segment ranges;
// comparing the program and the chunks with their digests is done by OpenSetup.
SetupManifest CheckSetupBytes(const QByteArray& setupBytes)
{
    const QString name = QStringLiteral("Setup");
    const qint64 size = setupBytes.size();
    if (size < SetupTrailerSize)
        throw SetupPayloadError(name, QStringLiteral("The installer is damaged or incomplete: its end is missing."));
    const SetupTrailer t = ReadSetupTrailer(setupBytes.right(SetupTrailerSize), size, name);
    const QByteArray manifestBytes = setupBytes.mid(t.manifestOffset, t.manifestLength);
    if (Sha256(manifestBytes) != t.manifestSha256)
        throw SetupPayloadError(name, QStringLiteral("The installer is damaged: its list of files does not match its checksum."));
    SetupManifest m = ReadSetupManifest(manifestBytes, name);
    for (const SetupSegment& s : m.segments) {
        if (!s.fileName.isEmpty() || s.offset < t.programSize || s.offset + s.length > t.manifestOffset)
            throw SetupPayloadError(name, QStringLiteral("The installer is damaged: its data lies outside it."));
    }
    return m;
}

} // namespace installer

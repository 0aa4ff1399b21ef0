/*
 * Keeps the list of frame pairs and builds merged packs from it. Reading gives the pairs together
 * with the error that ended it, so a damaged list still serves up to the damage. When a frame is
 * given, the list is searched for it on both sides and each matching pair has its merged packs
 * rebuilt from the two frames' current packs. Failures while merging become message boxes in the
 * caller's list, whereas saving the list throws.
 */
#include "storage/FrameMerging.h"

#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "storage/FileHelpers.h"
#include "storage/FramePacks.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"

namespace storage {
namespace {

using platform::MessageIcon;

// Title, hyphens, version, two integers, two texts, two booleans and one integer: 3 + 2 + 2 + 2 +
// 1 = 10. SaveMergeList must write the same number, or reading would start in the middle of a
// pair.
constexpr int MergeListHeaderItems = 10;

} // namespace

QString MergeListPath()
{
    return platform::ResolveInFolder(ProjectPaths().ConfigPath, QStringLiteral("Merge"));
}

MergeList ReadMergeList(const QString& path)
{
    // Only the opening of the file can end in this catch with no pairs; errors in the items are
    // caught by ParseMergeList, which keeps the pairs it has.
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        return ParseMergeList(reader);
    } catch (const platform::FileError& error) {
        return {{}, error};
    }
}

MergeList ParseMergeList(platform::SequentialReader& reader)
{
    MergeList list;
    try {
        reader.skipItems(MergeListHeaderItems);
        while (!reader.atEnd()) {
            MergePair pair;
            pair.frame = reader.readString();
            // The integer between the two names is passed over whatever its value, but it must be
            // there to keep the names in step.
            reader.readItem();
            pair.partner = reader.readString();
            // Reached only once the three items are read, so a list cut after a frame name doesn't
            // yield half a pair.
            list.pairs.append(pair);
        }
    } catch (const platform::FileError& error) {
        list.problem = error;
    }
    return list;
}

void SaveMergeList(const QString& path, const QList<MergePair>& pairs)
{
    platform::SequentialWriter writer;
    writer.writeString(QStringLiteral("RUNTIME FRAMES MERGING")).writeString(QString(22, u'-'));
    writer.writeString(EditorVersionText()).writeInteger(0).writeInteger(0);
    writer.writeString(QString()).writeString(QString()).writeBoolean(false).writeBoolean(false).writeInteger(1);
    for (const MergePair& pair : pairs) {
        if (pair.partner.isEmpty() || pair.partner == u"-- No Frame --")
            continue;
        writer.writeString(pair.frame).writeInteger(1).writeString(pair.partner);
    }
    SaveProjectFile(path, writer.bytes());
}

bool MergeFrames(const QString& frame, const QString& partner, platform::MessageRequests& problems)
{
    if (frame.isEmpty() || partner.isEmpty())
        return false;
    try {
        // The names become parts of file names in the FramesData folder, so separators and dot
        // names are refused before a file is touched. The throw lands in the catch below and gives
        // the same box as other errors.
        for (const QString& name : {frame, partner}) {
            if (name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
                throw platform::FileError(MergeListPath(), QStringLiteral("Merging"),
                                          QStringLiteral("\"%1\" is not a frame name.").arg(name));
        }
        // Each kind is finished before the next begins: if the second fails, the first merged pack
        // is already the new one and the third is still the old one.
        for (int kind = TextPack; kind <= ClickPack; ++kind) {
            const QString old = MergedPackPath(frame, kind);
            DeleteFileIfExists(old);
            // Deletion is judged by whether the file is still there. Going on would leave a stale
            // merged pack in use.
            if (platform::FileExists(old)) {
                problems.append({QStringLiteral("Error Merging Frames"),
                                 QStringLiteral("Unable to delete the following file:\n") + old
                                     + QStringLiteral("\n\nMake sure that both the file and the directory in which it "
                                                      "is located are not read-only. The process of merging frames "
                                                      "will be aborted. Go to the \"Runtime Frames Merging\" window "
                                                      "and click \"OK\" to resume it."),
                                 MessageIcon::Critical, platform::MessageButtons::Ok});
                return false;
            }
            const QString partnerPack = FramePackPath(partner, kind);
            // A partner without a pack of this kind adds nothing, so no merged pack is written;
            // the old one is already gone.
            if (!platform::FileExists(partnerPack))
                continue;
            QByteArray bytes;
            const QString ownPack = FramePackPath(frame, kind);
            if (platform::FileExists(ownPack)) {
                bytes = platform::ReadWholeFileBytes(ownPack);
                // Either line-end character is enough, and an empty own pack gets no line break,
                // so the result then starts directly with the partner's records.
                if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
                    bytes += "\r\n"; // keeps the partner's first record on a line of its own
            }
            bytes += platform::ReadWholeFileBytes(partnerPack);
            platform::WriteFileAtomically(ProjectPaths().FramesDataPath + frame + QStringLiteral(".mr%1").arg(kind),
                                          bytes);
        }
    } catch (const platform::FileError& error) {
        problems.append(platform::ErrorBox(QStringLiteral("An error has occurred while merging the frame \"") + partner
                                               + QStringLiteral("\" with the frame \"") + frame + QStringLiteral("\". "),
                                           error));
        return false;
    }
    return true;
}

void MergeFrameWithAssociatedFrames(const QString& frame, platform::MessageRequests& problems)
{
    const QString path = MergeListPath();
    // An empty name must stop here, since it would otherwise match pairs that have an empty side.
    if (frame.isEmpty() || !platform::FileExists(path))
        return;
    const QString name = frame.toLower();
    const MergeList list = ReadMergeList(path);
    for (const MergePair& pair : list.pairs) {
        // The frame counts on either side, in any letter case, because a merged pack holds copies
        // of both frames' records. With the pairs (Hall, Cellar) and (Attic, Hall), a change to
        // "hall" rebuilds the packs of Hall and of Attic. The result of MergeFrames is ignored, so
        // one failing pair doesn't hold up the rest.
        if ((!pair.frame.isEmpty() && name == pair.partner.toLower())
            || (!pair.partner.isEmpty() && name == pair.frame.toLower()))
            MergeFrames(pair.frame, pair.partner, problems);
    }
    // Reported last, after the pairs read before the damage have been merged.
    if (list.problem)
        problems.append(platform::ErrorBox(QStringLiteral("An error has occurred while merging the frame \"") + name
                                               + QStringLiteral("\" with the associated frame(s). "),
                                           *list.problem));
}

void DeleteMergedPacks(const QString& frame)
{
    // Covers the same kinds that MergeFrames writes; a file that resists deletion is not reported
    // here.
    for (int kind = TextPack; kind <= ClickPack; ++kind)
        DeleteFileIfExists(MergedPackPath(frame, kind));
}

} // namespace storage

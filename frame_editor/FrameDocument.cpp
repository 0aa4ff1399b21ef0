/*
 * Reads, saves, copies and renumbers the hotspot and text files of one frame's working folder.
 * Reads pass through two stores of parsed records, and a record is reused while the stamps of its
 * files are unchanged; saves, moves and removals drop or refresh the records they affect. Hotspots
 * are numbered from 1 to the count without gaps, so adding, removing and restacking go through the
 * count known in count_. Files that belong together are staged and committed as one, and
 * renumbering is left to a plan that is worked out before it runs.
 */
#include "frame_editor/FrameDocument.h"

#include "frame_editor/AreaRenumbering.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/SequentialFile.h"
#include "storage/FileHelpers.h"
#include "storage/FolderHelpers.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/ScreenUnits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace frame_editor {

// The inverse of PixelsOf for whole pixels; rectangles are stored in these units, not in twips.
double FrameDocument::StoredOf(int pixels)
{
    return double(pixels) * StoredUnitsPerPixel;
}

int FrameDocument::PixelsOf(double stored)
{
    // The stored value is first scaled to twips, so the rounding is that of the shared twips
    // conversion.
    return storage::TwipsToPixels(stored * storage::TwipsPerPixel / StoredUnitsPerPixel);
}

// Several methods append a file name directly to the folder, so it must end with a separator.
FrameDocument::FrameDocument(QString folder, QString frame) : folder_(std::move(folder)), frame_(std::move(frame))
{
}

// ---- names --------------------------------------------------------------------------------------

QString FrameDocument::HotspotFileName(const QString& number, char letter)
{
    return number + QLatin1Char(letter) + QStringLiteral(".dat");
}

QString FrameDocument::HotspotFileName(int number, char letter)
{
    return HotspotFileName(QString::number(number), letter);
}

QString FrameDocument::ItemDropFileName(const QString& number, const QString& item, bool channels)
{
    // Hotspot 3 and item "Key" give "3_Key.drg", or "3_Key.chn" with channels set.
    return number + u'_' + item + (channels ? QStringLiteral(".chn") : QStringLiteral(".drg"));
}

QString FrameDocument::HotspotFile(int number, char letter) const
{
    return platform::ResolveInFolder(folder_, HotspotFileName(number, letter));
}

QStringList FrameDocument::TextNames() const
{
    return platform::VisibleFiles(folder_, QStringLiteral("*.lbl"));
}

QString FrameDocument::NewTextFile() const
{
    return folder_ + storage::TextBoxFileName(storage::NextFreeTextBoxNumber(folder_));
}

// ---- hotspots -----------------------------------------------------------------------------------

int FrameDocument::ReadHotspotCount(platform::MessageRequests& problems) const
{
    // Remembering the count is what makes AddHotspot possible and lets SaveHotspot check its
    // number; both work from count_ and don't read the file again.
    count_ = storage::ReadWorkingHotspotsCount(frame_, problems);
    countKnown_ = true;
    return count_;
}

void FrameDocument::SaveHotspotCount(int count, platform::MessageRequests& problems) const
{
    count_ = count;
    countKnown_ = true;
    // The count is stored in 16 bits, so it has to fit a qint16.
    storage::SaveWorkingHotspotsCount(frame_, qint16(count), problems);
    // Hotspots above the count are gone: a later hotspot of such a number is read afresh.
    while (!hotspots_.isEmpty() && hotspots_.lastKey() > count)
        hotspots_.erase(std::prev(hotspots_.end()));
}

void FrameDocument::ForgetHotspot(int number) const
{
    hotspots_.remove(number);
}

// Drops the parsed records alone; the remembered count stays as it is.
void FrameDocument::ForgetRecords() const
{
    hotspots_.clear();
    texts_.clear();
}

storage::HotspotAppearance FrameDocument::ReadHotspot(int number, const storage::UnpackedWorkingFiles* unpacked) const
{
    // The stamps are taken before the files are read. If a file is replaced during the read, the
    // record is kept with the old stamp and the next call reads it again.
    const auto appearance = platform::RegularFileStamp(HotspotFile(number, 'a'));
    const auto older = platform::RegularFileStamp(HotspotFile(number, 'c'));
    if (!unpacked) {
        const auto kept = hotspots_.constFind(number);
        // The "c" file takes part because it may supply the GIF speed; two missing "c" files
        // compare as equal. Without a stamp for the "a" file nothing is reused.
        if (kept != hotspots_.cend() && appearance && kept->appearance == appearance && kept->older == older)
            return kept->look;
    }
    // Removed before reading, so a read that throws leaves no outdated record behind.
    hotspots_.remove(number);
    const storage::HotspotAppearance look = ReadHotspotFiles(number, unpacked);
    // Counts reads of the files or of unpacked bytes, not answers from the kept records.
    ++recordsRead_;
    if (appearance)
        hotspots_.insert(number, {look, appearance, older});
    return look;
}

storage::HotspotAppearance FrameDocument::ReadHotspotFiles(int number, const storage::UnpackedWorkingFiles* unpacked) const
{
    // A file just unpacked is taken as it was written, under the name it was written as; any
    // other is looked up in the folder.
    const auto unpackedFile = [&](char letter, QString* path) -> const QByteArray* {
        const QString name = HotspotFileName(number, letter);
        const auto found = unpacked ? unpacked->constFind(name) : storage::UnpackedWorkingFiles::const_iterator();
        // The null test comes first because the iterator is a mere default without unpacked. Both
        // branches set the path, which the loaders need either way.
        if (!unpacked || found == unpacked->cend()) {
            *path = HotspotFile(number, letter);
            return nullptr;
        }
        *path = folder_ + (folder_.endsWith(u'/') ? QString() : QStringLiteral("/")) + name;
        return &*found;
    };
    QString path;
    const QByteArray* bytes = unpackedFile('a', &path);
    storage::HotspotAppearance look
        = bytes ? storage::LoadHotspotAppearanceFile(path, *bytes) : storage::LoadHotspotAppearanceFile(path);
    if (look.hasGifSpeed)
        return look;
    // A file of an older version ends after its two variable lists: the GIF speed is the fifth
    // item of the older "<n>c.dat", else 50. Nothing carries over from one hotspot to the next.
    look.GifSpeed = 50;
    QString older;
    const QByteArray* olderBytes = unpackedFile('c', &older);
    if (!olderBytes && !platform::FileExists(older))
        return look;
    try {
        platform::SequentialReader reader = olderBytes ? platform::SequentialReader(*olderBytes, older)
                                                       : platform::SequentialReader::fromFile(older);
        // Stops early in a file of fewer than five items, which leaves the speed at 50.
        for (int skipped = 0; skipped < 4 && !reader.atEnd(); ++skipped)
            reader.readItem();
        if (!reader.atEnd())
            look.GifSpeed = reader.readLong();
    } catch (const platform::FileError&) {
        // A damaged older file gives no speed; the hotspot itself loads.
        look.GifSpeed = 50;
    }
    return look;
}

QRectF FrameDocument::HotspotStoredRect(int number) const
{
    const storage::HotspotAppearance look = ReadHotspot(number);
    return QRectF(look.Left, look.Top, look.Width, look.Height);
}

QRect FrameDocument::HotspotPixels(int number) const
{
    const QRectF stored = HotspotStoredRect(number);
    // Position and size are converted one by one, so the right and bottom edges follow from the
    // rounded width and height and are not rounded themselves.
    return QRect(PixelsOf(stored.x()), PixelsOf(stored.y()), PixelsOf(stored.width()), PixelsOf(stored.height()));
}

namespace {

QByteArray AppearanceBytes(const storage::HotspotAppearance& look)
{
    // The record is built in memory, so the complete bytes can be staged together with the other
    // files of the hotspot.
    platform::SequentialWriter writer;
    storage::WriteHotspotAppearance(writer, look);
    return writer.bytes();
}

QByteArray ActionBytes(const storage::HotspotAction& action)
{
    platform::SequentialWriter writer;
    storage::WriteHotspotAction(writer, action);
    return writer.bytes();
}

// An older companion file is removed with the files that replace it when it is a file; anything
// else of its name (a folder) is left, as a failure to remove it always was.
void StageRemovalOfFile(platform::StagedFiles& staged, const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() || info.isSymLink())
        staged.stageRemoval(path);
}

} // namespace

QString FrameDocument::ConfinedFile(const QString& part, const QString& name, const QString& step) const
{
    const QString path = folder_ + name;
    // The part is tested as well as the whole name, because an item of ".." would be hidden inside
    // "3_...drg". A separator would lead to another folder, and a leading dot would make a hidden
    // name.
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") || name.contains(u'/')
        || name.contains(u'\\') || name.startsWith(u'.'))
        throw platform::FileError(path, step, QStringLiteral("The item's name can't name a file in the Temp folder."));
    return platform::ResolveInFolder(folder_, name);
}

void FrameDocument::WriteHotspot(int number, const storage::HotspotAppearance& look, const storage::HotspotAction& action,
                                 bool adding) const
{
    // The kept record goes first, so whatever the commit does, the next ReadHotspot looks at the
    // files.
    hotspots_.remove(number);
    storage::MakeFolder(folder_);
    platform::StagedFiles staged;
    staged.stage(HotspotFile(number, 'a'), AppearanceBytes(look));
    staged.stage(HotspotFile(number, 'b'), ActionBytes(action));
    // The older "c" and "d" files leave in the same commit that brings the new "a" and "b", so
    // they can't be read alongside records they no longer match.
    StageRemovalOfFile(staged, HotspotFile(number, 'c'));
    StageRemovalOfFile(staged, HotspotFile(number, 'd'));
    // An added hotspot's count goes in with its files: a count left behind would give the next
    // drawing this number, over the files saved here.
    if (adding)
        staged.stage(storage::WorkingHotspotCountPath(frame_), storage::HotspotsCountBytes(qint16(number)));
    staged.commit();
    // The counts in memory follow only after the commit has returned; an exception leaves them at
    // the old number.
    if (adding) {
        count_ = number;
        storage::CurrentFrame().FrameHotspotCount = qint16(number);
    }
}

void FrameDocument::AddHotspot(int number, const storage::HotspotAppearance& look, const storage::HotspotAction& action) const
{
    // ReadHotspotCount or SaveHotspotCount must have run before. With a count of 3 the only number
    // accepted is 4, which keeps the numbering free of gaps and of overwritten hotspots.
    if (!countKnown_)
        throw platform::Error(QStringLiteral("Hotspot %1 can't be added: the frame's number of hotspots is not known.").arg(number));
    if (number != count_ + 1)
        throw platform::Error(
            QStringLiteral("Hotspot %1 can't be added: the frame's next hotspot is number %2.").arg(number).arg(count_ + 1));
    WriteHotspot(number, look, action, true);
}

void FrameDocument::SaveHotspot(int number, const storage::HotspotAppearance& look, const storage::HotspotAction& action) const
{
    // Files above the count would belong to no hotspot, and the next one drawn would take them over.
    if (countKnown_ && (number < 1 || number > count_))
        throw platform::Error(QStringLiteral("The frame has no hotspot number %1.").arg(number));
    WriteHotspot(number, look, action, false);
}

void FrameDocument::SaveItemDrop(int number, const QString& item, const storage::HotspotAction& action) const
{
    const QString step = QStringLiteral("Saving item information");
    // Both names are checked before the folder is made or anything is staged, so a refused item
    // name changes nothing on the disk.
    const QString drop = ConfinedFile(item, ItemDropFileName(QString::number(number), item), step);
    const QString channels = ConfinedFile(item, ItemDropFileName(QString::number(number), item, true), step);
    storage::MakeFolder(folder_);
    platform::StagedFiles staged;
    staged.stage(drop, ActionBytes(action));
    StageRemovalOfFile(staged, channels);
    staged.commit();
}

void FrameDocument::RemoveItemDrop(const QString& entry) const
{
    // The entry is the file name without its extension, such as "3_Key", and not the bare item
    // name that SaveItemDrop takes.
    const QString step = QStringLiteral("Removing");
    const QString drop = ConfinedFile(entry, entry + QStringLiteral(".drg"), step);
    const QString channels = ConfinedFile(entry, entry + QStringLiteral(".chn"), step);
    platform::StagedFiles staged(step);
    staged.stageRemoval(drop);
    // The ".drg" removal is staged unconditionally, but the ".chn" is optional and is staged only
    // if it is there.
    StageRemovalOfFile(staged, channels);
    staged.commit();
}

void FrameDocument::SaveHotspotRect(int number, const QRect& pixels, std::optional<bool> stretch) const
{
    // Without a value for stretch, the kept record's StretchPicture stays as it is.
    const std::optional<qint16> stretchItem = stretch ? std::optional<qint16>(*stretch ? 1 : 0) : std::nullopt;
    try {
        storage::RewriteHotspotRectangle(HotspotFile(number, 'a'), StoredOf(pixels.x()), StoredOf(pixels.y()),
                                         StoredOf(pixels.width()), StoredOf(pixels.height()), stretchItem);
    } catch (...) {
        // After a failure the file's contents are uncertain, so the record is dropped and the next
        // read decides.
        hotspots_.remove(number);
        throw;
    }
    const auto kept = hotspots_.find(number);
    if (kept == hotspots_.end())
        return;
    // The kept record is brought in line with the file and given its new stamp, so repeated moves
    // of a hotspot don't cause it to be parsed again. Leaving the old stamp would merely force a
    // fresh read.
    kept->look.Left = StoredOf(pixels.x());
    kept->look.Top = StoredOf(pixels.y());
    kept->look.Width = StoredOf(pixels.width());
    kept->look.Height = StoredOf(pixels.height());
    if (stretchItem)
        kept->look.StretchPicture = *stretchItem;
    kept->appearance = platform::RegularFileStamp(HotspotFile(number, 'a'));
}

int FrameDocument::DuplicateHotspot(int source, const QRect& sourcePixels, platform::MessageRequests& problems) const
{
    const int count = storage::ReadWorkingHotspotsCount(frame_, problems);
    // The higher of the stored and the remembered count is used: 4 in the file and 5 in memory
    // make the copy number 6.
    const int copy = std::max<int>(count, count_) + 1;
    const QString number = QString::number(copy);
    hotspots_.remove(copy);
    // A file left under the new number would become part of the copy: nothing is overwritten.
    if (!storage::GetExistingFileName(folder_ + HotspotFileName(copy, 'a')).isEmpty())
        throw platform::Error(QStringLiteral("The file \"%1a.dat\" is already in the working folder.").arg(copy));
    for (const char letter : {'a', 'b', 'c', 'd'})
        storage::CopyFileIfMissing(HotspotFile(source, letter), folder_ + HotspotFileName(copy, letter));
    // The item drops of hotspot source: "<source>_<item>.drg" and ".chn" (never those of 1<source>).
    const QRegularExpression drops(QStringLiteral("^%1(_.*\\.(?:drg|chn))$").arg(source),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : QDir(folder_).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = drops.match(name);
        if (match.hasMatch())
            storage::CopyFileIfMissing(folder_ + name, folder_ + number + match.captured(1));
    }
    // The copy is shifted 20 pixels right and down so that it doesn't cover its source exactly.
    // Only the copy's "a" file is rewritten.
    const QRect moved = sourcePixels.translated(20, 20);
    storage::RewriteHotspotRectangle(folder_ + HotspotFileName(copy, 'a'), StoredOf(moved.x()), StoredOf(moved.y()),
                                     StoredOf(moved.width()), StoredOf(moved.height()));
    // The count is raised last, so an exception in any copy or in the rectangle leaves the new
    // number outside the frame's hotspots.
    SaveHotspotCount(copy, problems);
    return copy;
}

HotspotFilesChange FrameDocument::RemoveHotspot(int number) const
{
    HotspotFilesChange change;
    const int count = ReadHotspotCount(change.boxes);
    // A number outside the range returns with changed still false and no problem text.
    if (number < 1 || number > count)
        return change;
    QMap<int, int> moves;
    // Only one hotspot changes its number: removing 2 of 5 turns 5 into 2 and leaves 1, 3 and 4
    // alone. Removing the top one needs no move.
    if (number < count)
        moves.insert(count, number); // the top hotspot takes the free number
    const AreaRenumberOutcome outcome = RunAreaRenumberPlan(folder_, PlanAreaRenumbering(folder_, moves, {number}));
    hotspots_.clear(); // the hotspots' files have moved
    change.critical = true;
    // Removed files that could not be deleted after a complete renumbering leave the numbering sound.
    if (!outcome.problem.isEmpty())
        change.problem = QStringLiteral("Unable to completely remove the selected hotspot.\n\n") + outcome.problem;
    // The count goes down only when the renames have happened. A problem text can accompany a
    // successful removal, so callers have to look at changed and not just at problem.
    if (!outcome.renamed)
        return change;
    SaveHotspotCount(count - 1, change.boxes);
    change.changed = true;
    return change;
}

// The numbers a and b serve the message alone; what is renamed is decided by moves.
HotspotFilesChange FrameDocument::Renumber(const QMap<int, int>& moves, int a, int b) const
{
    const AreaRenumberOutcome outcome = RunAreaRenumberPlan(folder_, PlanAreaRenumbering(folder_, moves));
    hotspots_.clear(); // the hotspots' files have moved
    HotspotFilesChange change;
    change.changed = outcome.renamed;
    // A refusal or failure is shown as the swap of a and b failing.
    if (!outcome.problem.isEmpty())
        change.problem = QStringLiteral("Unable to swap the hotspot number %1 and the hotspot number %2.\n\n").arg(a).arg(b)
                         + outcome.problem;
    return change;
}

HotspotFilesChange FrameDocument::SwapHotspots(int a, int b) const
{
    // Kept apart from change because the result of Renumber replaces that object as a whole; the
    // boxes are handed over at the end.
    platform::MessageRequests boxes;
    const int count = ReadHotspotCount(boxes);
    HotspotFilesChange change;
    // Both numbers must exist, as the planner would otherwise rename one hotspot's files and leave
    // a gap. Equal numbers within the range pass as a change that does nothing.
    if (a < 1 || b < 1 || a > count || b > count) {
        change.problem = QStringLiteral("Unable to swap the hotspot number %1 and the hotspot number %2 because at "
                                        "least one of the two hotspots does not exist.")
                             .arg(a)
                             .arg(b);
    } else if (a != b) {
        change = Renumber(SwapMoves(a, b), a, b);
    }
    change.boxes = std::move(boxes); // renumbering gives no box of its own
    return change;
}

HotspotFilesChange FrameDocument::RestackHotspot(Restack command, int number) const
{
    switch (command) {
    // Forward on the top hotspot and Backward on the first ask for a number out of range, so they
    // return the problem text of SwapHotspots.
    case Restack::Forward:
        return SwapHotspots(number, number + 1);
    case Restack::Backward:
        return SwapHotspots(number - 1, number);
    case Restack::ToFront: {
        platform::MessageRequests boxes;
        const int count = ReadHotspotCount(boxes);
        const QMap<int, int> moves = ToFrontMoves(number, count);
        // An empty map means that the hotspot is already on top or its number is below 1; unlike
        // Forward, that gives no problem text.
        HotspotFilesChange change = moves.isEmpty() ? HotspotFilesChange() : Renumber(moves, number, count);
        change.boxes = std::move(boxes); // renumbering gives no box of its own
        return change;
    }
    case Restack::ToBack: {
        platform::MessageRequests boxes;
        const int count = ReadHotspotCount(boxes);
        const QMap<int, int> moves = ToBackMoves(number);
        HotspotFilesChange change =
            number > count || moves.isEmpty() ? HotspotFilesChange() : Renumber(moves, 1, number);
        change.boxes = std::move(boxes); // renumbering gives no box of its own
        return change;
    }
    }
    return {};
}

// ---- texts --------------------------------------------------------------------------------------

storage::TextBoxFile FrameDocument::ReadText(const QString& path, const storage::UnpackedWorkingFiles* unpacked) const
{
    // Taken before the read, as in ReadHotspot, so a change during the read shows up as a
    // differing stamp next time.
    const std::optional<platform::FileStamp> stamp = platform::RegularFileStamp(path);
    // Unpacked bytes take precedence over a kept record, and the text read is kept for later
    // calls. They are looked up by bare file name, whereas the records use the full path.
    if (!unpacked) {
        const auto kept = texts_.constFind(path);
        if (kept != texts_.cend() && stamp && kept->stamp == stamp)
            return kept->text;
    }
    texts_.remove(path);
    const QByteArray* written = nullptr;
    if (unpacked) {
        const auto found = unpacked->constFind(QFileInfo(path).fileName());
        if (found != unpacked->cend())
            written = &*found;
    }
    const storage::TextBoxFile text = written ? storage::LoadTextBoxFile(path, *written) : storage::LoadTextBoxFile(path);
    ++recordsRead_;
    if (stamp)
        texts_.insert(path, {text, stamp});
    return text;
}

void FrameDocument::SaveText(const QString& path, const storage::TextBoxFile& text) const
{
    // Dropped before writing, so a save that throws can't leave the earlier text as the kept one.
    texts_.remove(path);
    storage::MakeFolder(folder_);
    const QByteArray bytes = storage::SaveTextBoxFile(path, text);
    // Kept as a read of the file would give it (the file holds cp1252 and stored numbers).
    try {
        // The bytes are parsed again instead of keeping the caller's object, because characters or
        // numbers may change when stored. The stamp is taken after the write, so the next ReadText
        // finds a match.
        texts_.insert(path, {storage::LoadTextBoxFile(path, bytes), platform::RegularFileStamp(path)});
    } catch (const platform::FileError&) {
        // What cannot be read back is not kept: the next read meets it in the file.
    }
}

bool FrameDocument::RemoveText(const QString& path) const
{
    // A file that was already missing counts as removed. If it stays on the disk, its record is
    // kept and the caller gets false.
    const bool gone = QFile::remove(path) || !QFileInfo::exists(path);
    if (gone)
        texts_.remove(path);
    return gone;
}

} // namespace frame_editor

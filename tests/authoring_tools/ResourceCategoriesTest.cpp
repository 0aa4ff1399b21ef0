/*
 * Checks how an authoring tool sorts resource files into numbered categories, lists them from
 * project and shared folders, and decides how to preview them. Tests that reach folders or view
 * settings construct a ResourceProjectFixture first, because the library takes its paths from the
 * shared storage::ProjectPaths() rather than from arguments. Files are then created through the
 * fixture, listed by category and compared by name, order and derived columns. Failures come back
 * through a MessageRequests list that the caller passes in, so the tests read that list instead of
 * expecting message boxes.
 */
#include "ResourceProjectFixture.h"
#include "authoring_tools/ResourceCategories.h"
#include "authoring_tools/ResourceListing.h"
#include "authoring_tools/MediaPreviewRules.h"

#include <gtest/gtest.h>

using namespace authoring;

namespace {

// Keeps the order of the entries, so comparing the result checks the sorting as well as which
// files were found.
QStringList Names(const QList<ResourceEntry>& entries)
{
    QStringList names;
    for (const ResourceEntry& entry : entries)
        names.append(entry.name);
    return names;
}

} // namespace

TEST(ResourceCategories, CaptionsFoldersAndPatternsOfTheTable)
{
    ResourceProjectFixture project;
    const QString root = project.folder("Project/");
    // One expected table line. A null patterns pointer means that the category must share the
    // pattern list of category 0.
    struct Row {
        int category;
        const char* caption;
        QString folder;
        const char* patterns;
    };
    // Several categories share a folder and differ only in their patterns: 2, 4 and 6 all use
    // Frames, 1 and 5 use Areas, 11 and 14 use Shared/Messages. The two "all" categories, 0 and
    // 10, have no folder of their own because they gather several.
    const QList<Row> rows{
        {0, "Project Resource Files (all but icons)", "", "*.jpg;*.bmp;*.gif;*.wmf;*.emf;*.ico;*.cur;*.avi;*.mpg;*.mpeg;*.mpe;*.m1v;*.wmv;*.ogv;*.webm;*.mp4;*.mkv;*.mp3;*.wav;*.wma;*.mid;*.midi;*.ogg;*.au;*.snd;*.rmi;*.mpa;*.mp2;*.wm;*.asf;*.txt;*.isl;*.rwm;*.ocx;*.exe;*.com"},
        {1, "Hotspot Graphic Files", root + "Areas/", "*.jpg;*.bmp;*.gif;*.wmf;*.emf;*.ico;*.cur"},
        {2, "Frame Backgrounds", root + "Frames/", "*.jpg;*.bmp;*.gif;*.wmf;*.emf"},
        {3, "Icons and Cursors", root + "Icons/", "*.ico;*.cur"},
        {4, "Video Files", root + "Frames/", "*.avi;*.wmv;*.mpg;*.mpeg;*.mpe;*.m1v;*.wm;*.asf;*.ogv;*.webm;*.mp4;*.mkv"},
        {5, "Sound Files", root + "Areas/", "*.wav;*.mp3;*.wma;*.ogg;*.mid;*.midi;*.au;*.snd;*.rmi;*.mpa;*.mp2;*.wm;*.asf"},
        {6, "Rippling Water Masks", root + "Frames/", "*.rwm"},
        {7, "External Files", root + "External/", "*.*"},
        {8, "Root Files", root + "Root/", "*.*"},
        {9, "Custom ActiveX Components", root + "Components/", "*.ocx"},
        {10, "Shared Resource Files (All)", "", nullptr},
        {11, "Text Documents", project.folder("Shared/Messages/"), "*.txt"},
        {12, "Inventory Graphics", project.folder("Shared/Inventory/"), "*.jpg;*.bmp;*.gif"},
        {13, "Software Icons", project.folder("Shared/SoftwareIcons/"), "*.ico"},
        {14, "Installation Wizard Languages", project.folder("Shared/Messages/"), "*.isl"},
        {15, "Plugins OCX Files", project.folder("Shared/Plugins/"), "*.ocx"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.category);
        EXPECT_EQ(CategoryCaption(row.category), QString::fromLatin1(row.caption));
        EXPECT_EQ(CategoryFolder(row.category), row.folder);
        EXPECT_EQ(CategoryPatterns(row.category), row.patterns ? QString::fromLatin1(row.patterns) : CategoryPatterns(0));
    }
    // 7 picture and icon endings, 10 video, 13 sound and 6 others make 36. The endings wm and asf
    // belong to both the video and the sound category but are counted once here.
    EXPECT_EQ(CategoryPatterns(0).split(';').size(), 36);
    // Each description names its patterns in their order.
    EXPECT_TRUE(CategoryFilter(0).startsWith("All Supported File Types (jpg,bmp,gif,wmf,emf,ico,cur,avi,mpg,mpeg,mpe,m1v,wmv,"
                                             "ogv,webm,mp4,mkv,mp3,wav,"));
    // A filter is a description, a bar and the pattern list. Category 0 describes bare endings
    // such as "jpg", while the other categories checked below keep the "*." in front.
    EXPECT_TRUE(CategoryFilter(0).endsWith(",rwm,ocx,exe,com)|" + CategoryPatterns(0)));
    EXPECT_EQ(CategoryFilter(4), "Video Files (*.avi,*.wmv,*.mpg,*.mpeg,*.mpe,*.m1v,*.wm,*.asf,*.ogv,*.webm,*.mp4,*.mkv)|"
                                 + CategoryPatterns(4));
    EXPECT_EQ(CategoryFilter(3), "Icons and Cursors (*.ico,*.cur)|*.ico;*.cur");
    // Valid numbers run from 0 to 15, so 16 and -1 are the nearest values outside; they give empty
    // text instead of reading past the table.
    EXPECT_TRUE(CategoryCaption(16).isEmpty());
    EXPECT_TRUE(CategoryFolder(-1).isEmpty());
}

TEST(ResourceCategories, TreeNodeKeysAreFixedForTheRootsAndTheCaptionElsewhere)
{
    EXPECT_EQ(CategoryNodeKey(ProjectRootCategory), "rootnode");
    EXPECT_EQ(CategoryNodeKey(SharedRootCategory), "sharedrootnode");
    // Outside the two roots the caption itself is the key, so changing a caption also changes its
    // tree node key.
    EXPECT_EQ(CategoryNodeKey(IconsCategory), CategoryCaption(IconsCategory));
    EXPECT_TRUE(CategoryNodeKey(-1).isEmpty());
    EXPECT_TRUE(CategoryNodeKey(16).isEmpty());
}

TEST(ResourceCategories, CategoryNumberIgnoresCaseAndFallsBackToTheProjectRoot)
{
    // A result of 0 is ambiguous: it stands for the project root's own caption and also for text
    // that matches no caption. The trailing space in "Sound Files " is enough to miss category 5,
    // so captions are not trimmed.
    const QList<std::pair<QString, int>> cases{
        {"hotspot graphic files", 1},
        {"SHARED RESOURCE FILES (ALL)", 10},
        {"Project Resource Files (all but icons)", 0},
        {"Plugins OCX Files", 15},
        {"", 0},
        {"door.wav", 0},
        {"Sound Files ", 0},
    };
    for (const auto& [caption, expected] : cases)
        EXPECT_EQ(GetCategoryNumber(caption), expected) << caption.toStdString();
}

TEST(ResourceCategories, ListingFoldersOfTheRootsNeverIncludeIcons)
{
    ResourceProjectFixture project;
    const auto& paths = storage::ProjectPaths();
    // The order of these folders matters, since a category 0 listing shows its files folder by
    // folder in this order.
    const QList<ListedFolder> root = CategoryListingFolders(0);
    ASSERT_EQ(root.size(), 5);
    EXPECT_EQ(root[0].folder, paths.AreasPath);
    EXPECT_EQ(root[1].folder, paths.FramesPath);
    EXPECT_EQ(root[1].patterns, CategoryPatterns(0));
    // External and Root take files of every ending, so category 0 can list files there that its
    // own pattern list does not name.
    EXPECT_EQ(root[2].folder, paths.ExternalPath);
    EXPECT_EQ(root[2].patterns, "*.*");
    EXPECT_EQ(root[3].folder, paths.RootPath);
    EXPECT_EQ(root[3].patterns, "*.*");
    EXPECT_EQ(root[4].folder, paths.ComponentsPath);
    EXPECT_EQ(root[4].patterns, "*.ocx");
    for (const ListedFolder& listed : root)
        EXPECT_NE(listed.folder, paths.IconsPath);
    const QList<ListedFolder> shared = CategoryListingFolders(10);
    ASSERT_EQ(shared.size(), 5);
    // The shared root expands to categories 11 to 15 in number order, so index 3 is category 14.
    // Shared/Messages therefore occurs twice, once for *.txt and once for *.isl.
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(shared[index].folder, CategoryFolder(11 + index));
        EXPECT_EQ(shared[index].patterns, CategoryPatterns(11 + index));
    }
}

TEST(ResourceCategories, SharedFoldersListByPatternAndAcrossCategories)
{
    ResourceProjectFixture project;
    platform::MessageRequests problems;
    // The upper-case ending checks that patterns ignore case, which a case-sensitive file system
    // would not do by itself.
    project.project("Frames/Intro.MPEG");
    // A sound placed in Frames: category 5 looks only in Areas and misses it, while category 0
    // searches both folders and finds it.
    project.project("Frames/wind.wav");
    project.project("Areas/key.ico");
    project.project("Areas/notes.doc");
    // The ending fits the video patterns, yet the leading dot must keep this file out of the
    // results.
    project.project("Frames/.hidden.mpeg");
    project.project("Frames/walk.webm");
    // Category 0 puts key.ico before Intro.MPEG because Areas is listed before Frames; names are
    // sorted within a folder, not across the whole list. Category 3 is empty because the icon lies
    // in Areas and not in Icons.
    const QList<std::pair<int, QStringList>> cases{
        {0, {"key.ico", "Intro.MPEG", "walk.webm", "wind.wav"}},
        {1, {"key.ico"}},
        {3, {}},
        {4, {"Intro.MPEG", "walk.webm"}},
        {5, {}},
    };
    for (const auto& [category, names] : cases)
        EXPECT_EQ(Names(ListCategoryFiles(category, problems)), names) << category;
    // Finding no matching file is an ordinary empty result and leaves no message.
    EXPECT_TRUE(problems.isEmpty());
}

TEST(ResourceCategories, ExtensionsMatchAsSuffixes)
{
    ResourceProjectFixture project;
    struct Case {
        const char* name;
        int category;
        bool valid;
    };
    // Categories 0 and 10 accept "odd.xyz" although no pattern names that ending, just as the *.*
    // categories 7 and 8 accept anything. Elsewhere the whole ending must match without regard to
    // case: "photo.jpeg" fails against *.jpg. A name that is nothing but an ending, such as
    // ".webm", is refused.
    const QList<Case> cases{
        {"song.midi", 5, true}, {"rain.WM", 5, true}, {"photo.jpeg", 1, false}, {"a.gf", 1, false},
        {"clip.mp3", 4, false}, {"anything.xyz", 7, true}, {"noext", 8, true}, {"odd.xyz", 0, true},
        {"odd.xyz", 10, true},  {"key.CUR", 3, true},
        // Videos as Linux tools make them, in the video category and in the all-supported list.
        {"intro.ogv", 4, true}, {"intro.WebM", 4, true}, {"intro.mp4", 4, true}, {"intro.mkv", 4, true},
        {"intro.ogv", 2, false}, {"intro.m4v", 4, false}, {".webm", 4, false},
    };
    for (const Case& test : cases) {
        // A fresh list for each case makes the count below belong to a single call: one message
        // for a refusal, none otherwise.
        platform::MessageRequests problems;
        EXPECT_EQ(IsExtensionValid(test.name, test.category, problems), test.valid) << test.name << " " << test.category;
        EXPECT_EQ(problems.size(), test.valid ? 0 : 1);
    }
    // This list is kept across the following calls, so accepted names must add nothing and the
    // refused pdf must land at index 1.
    platform::MessageRequests problems;
    EXPECT_FALSE(IsExtensionValid("photo.jpeg", 1, problems));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Invalid File Type");
    EXPECT_EQ(problems[0].text,
              "You must select a file of the following types:\n\n*.jpg;*.bmp;*.gif;*.wmf;*.emf;*.ico;*.cur\n\n");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Information);
    // This check takes no category and is stricter than IsExtensionValid with category 0, which
    // lets unknown endings through.
    EXPECT_TRUE(IsExtensionSupported("tune.ogg", problems));
    for (const char* video : {"a.ogv", "a.webm", "a.mp4", "a.MKV"})
        EXPECT_TRUE(IsExtensionSupported(video, problems)) << video;
    EXPECT_FALSE(IsExtensionSupported("paper.pdf", problems));
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[1].title, "Invalid File Extension");
    EXPECT_TRUE(project.boxes.shown().isEmpty()) << "the library shows no box";
}

TEST(ResourceListing, ColumnsKeysAndPaddedKilobytes)
{
    ResourceProjectFixture project;
    platform::MessageRequests problems;
    // The three sizes probe rounding: 500 bytes is below one kilobyte, 2000000 bytes is not a
    // whole number of them, and 20 * 1024 is exactly 20.
    project.project("Areas/small.wav", QByteArray(500, 'a'));
    project.project("Areas/big.wav", QByteArray(2000000, 'b'));
    project.project("Areas/12.wav", QByteArray(20 * 1024, 'c'));
    project.project("Frames/Small.WAV", QByteArray(10, 'd'));
    const QList<ResourceEntry> entries = ListCategoryFiles(0, problems);
    ASSERT_EQ(Names(entries), (QStringList{"12.wav", "big.wav", "small.wav", "Small.WAV"}));
    EXPECT_EQ(entries[0].key, "12.wav");
    // 2000000 / 1024 is 1953.125 KB. The text divides that by 1000, not 1024, to reach 1.95MB,
    // while sizeKB drops the fraction.
    EXPECT_EQ(entries[1].sizeText, "1.95MB");
    EXPECT_EQ(entries[1].sizeKB, 1953);
    EXPECT_EQ(entries[1].paddedKB, "1953");
    // Padding with zeros makes text order agree with size order: "0020" sorts before "1953",
    // whereas "20" would sort after it.
    EXPECT_EQ(entries[0].paddedKB, "0020");
    // A small file shows as 1KB rather than 0KB, but its numeric size stays 0, so the shown text
    // must not be used for sums or sorting.
    EXPECT_EQ(entries[2].sizeText, "1KB");
    EXPECT_EQ(entries[2].sizeKB, 0);
    EXPECT_EQ(entries[2].paddedKB, "0000");
    EXPECT_EQ(entries[2].type, "wav");
    EXPECT_EQ(entries[2].key, "small.wav");
    EXPECT_EQ(entries[2].folder, storage::ProjectPaths().AreasPath);
    // Keys are compared without case, so Small.WAV collides with small.wav from Areas. The entry
    // stays in the list with an empty key, and code looking entries up by key has to allow for
    // that.
    EXPECT_EQ(entries[3].key, "") << "the second file of that name in category 0 gets no key";
    EXPECT_EQ(entries[3].folder, storage::ProjectPaths().FramesPath);
    // The image key is the ending in lower case, so WAV and wav files share one image.
    EXPECT_EQ(entries[3].imageKey, "wav");
}

TEST(ResourceListing, IconsShowThemselves)
{
    ResourceProjectFixture project;
    platform::MessageRequests problems;
    const QString icon = project.project("Areas/key.ico");
    project.project("Icons/arrow.cur");
    // Icons and cursors use their full path as image key instead of the ending. Calling value(0)
    // on an empty list yields a default entry, so a failed listing fails the comparison rather
    // than indexing out of range.
    EXPECT_EQ(ListCategoryFiles(1, problems).value(0).imageKey, icon);
    EXPECT_EQ(ListCategoryFiles(3, problems).value(0).imageKey, storage::ProjectPaths().IconsPath + "arrow.cur");
}

TEST(ResourceListing, HandheldProjectsListOnlyIconsWithAPngCompanion)
{
    ResourceProjectFixture project;
    platform::MessageRequests problems;
    project.project("Icons/key.ico");
    project.project("Icons/key.png");
    project.project("Icons/hand.cur");
    project.project("Icons/gem.ICO");
    // Differs from gem.ICO in case, to check that the companion is found without regard to case.
    project.project("Icons/GEM.png");
    EXPECT_EQ(Names(ListCategoryFiles(3, problems)), (QStringList{"gem.ICO", "hand.cur", "key.ico"}));
    // Switched only after the first listing, so the same files are listed under both settings.
    // hand.cur drops out because it has no hand.png.
    storage::ProjectSettings().TargetPlatform = 1;
    EXPECT_EQ(Names(ListCategoryFiles(3, problems)), (QStringList{"gem.ICO", "key.ico"}));
}

TEST(ResourceListing, FolderSizeRoundsUpToATenthOfAMegabyte)
{
    // The expected values fit whole hundreds of kilobytes plus one, divided by ten: 2345 gives 23
    // + 1, so 2.4. An exact hundred also moves up, 100 to 0.2, and an empty list gives 0.1. Sizes
    // are added before rounding; rounding 1000 and 1345 separately would give 1.1 + 1.4 = 2.5.
    const QList<std::pair<QList<qint64>, double>> cases{
        {{}, 0.1}, {{2345}, 2.4}, {{1000, 1345}, 2.4}, {{99}, 0.1}, {{100}, 0.2}, {{1953}, 2.0},
    };
    for (const auto& [sizes, megabytes] : cases) {
        QList<ResourceEntry> entries;
        for (qint64 size : sizes) {
            ResourceEntry entry;
            entry.sizeKB = size;
            entries.append(entry);
        }
        EXPECT_DOUBLE_EQ(GetFolderSize(entries), megabytes);
    }
    EXPECT_EQ(FolderSizeText(2.4), "Folder size (uncompressed): 2.4MB");
    EXPECT_EQ(FolderSizeText(0.1), "Folder size (uncompressed): 0.1MB");
}

TEST(ResourceListing, MissingFolderIsReportedAndTheListingGoesOn)
{
    ResourceProjectFixture project;
    platform::MessageRequests problems;
    project.project("Frames/a.bmp");
    // Areas is the first folder category 0 visits, so finding a.bmp in Frames proves that the
    // listing continues after the failure.
    QDir(project.folder("Project/Areas")).removeRecursively();
    EXPECT_EQ(Names(ListCategoryFiles(0, problems)), QStringList{"a.bmp"});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].text, "Error displaying files list.\n\nPath not found: " + storage::ProjectPaths().AreasPath);
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(project.boxes.shown().isEmpty()) << "the library shows no box";
}

TEST(ResourceListing, ColumnClicksSortSizeLargestFirstThenToggle)
{
    SortState sort; // by name, ascending
    // A click on the size column selects the padded column instead, because texts such as "1KB"
    // and "1.95MB" do not sort by size. The true flag means descending, so the largest files come
    // first.
    sort = NextSort(sort, SizeColumn);
    EXPECT_EQ(sort, (SortState{PaddedSizeColumn, true}));
    sort = NextSort(sort, SizeColumn);
    EXPECT_EQ(sort, (SortState{PaddedSizeColumn, false}));
    // Moving to another column starts ascending; only a repeated click on the same column flips
    // the direction.
    sort = NextSort(sort, NameColumn);
    EXPECT_EQ(sort, (SortState{NameColumn, false}));
    sort = NextSort(sort, NameColumn);
    EXPECT_EQ(sort, (SortState{NameColumn, true}));
    sort = NextSort(sort, 3);
    EXPECT_EQ(sort, (SortState{3, false}));
    EXPECT_EQ(NextSort({PaddedSizeColumn, false}, 2), (SortState{2, false}));
}

TEST(ResourceListing, ViewKeysOfEachKindWithTheirDefaults)
{
    ResourceProjectFixture project;
    // Four flags, with defaults that depend on the category: the fourth is set for sounds, the
    // third for icons and none for the project root.
    EXPECT_EQ(ReadViewStyle(5), (QList<bool>{false, false, false, true}));
    EXPECT_EQ(ReadViewStyle(3), (QList<bool>{false, false, true, false}));
    EXPECT_EQ(ReadViewStyle(0), (QList<bool>{false, false, false, false}));
    SaveViewStyle(3, {true, false, false, false});
    // Saving the root's style must not leak into the file categories: category 5 keeps its
    // defaults and FileSelect_View2 stays unwritten below.
    SaveViewStyle(0, {false, true, false, false});
    EXPECT_EQ(ReadViewStyle(3), (QList<bool>{true, false, false, false}));
    EXPECT_EQ(ReadViewStyle(5), (QList<bool>{false, false, false, true}));
    const platform::SettingsStore store;
    EXPECT_EQ(store.GetSetting("Settings", "A", "IconSelect_View1"), "True");
    EXPECT_FALSE(store.ReadString("Settings", "A", "FileSelect_View2").has_value());
    // Flags are written as "True" but read without regard to case. The numbering in the key starts
    // at 1, so FileSelect_View1 is flag 0.
    platform::SettingsStore().SaveSetting("Settings", "A", "FileSelect_View1", "TRUE");
    EXPECT_TRUE(ReadViewStyle(7)[0]);
}

TEST(MediaPreviewRules, KindsByEndingAndPicturePlacement)
{
    // Preview support is narrower than the category patterns: clip.mpg and key.ico are valid
    // resources but have no preview kind. The ending wm, listed for both video and sound, counts
    // as sound here.
    const QList<std::pair<QString, PreviewKind>> kinds{
        {"a.BMP", PreviewKind::Picture}, {"photo.jpeg", PreviewKind::None}, {"key.ico", PreviewKind::None},
        {"tune.mid", PreviewKind::Sound}, {"tune.MIDI", PreviewKind::Sound}, {"rain.wm", PreviewKind::Sound},
        {"x.ogg", PreviewKind::Sound}, {"clip.avi", PreviewKind::VideoNote}, {"pond.rwm", PreviewKind::MaskNote},
        {"clip.mpg", PreviewKind::None}, {".wav", PreviewKind::None},
    };
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(PreviewKindOf(name), kind) << name.toStdString();
    // A 10 x 10 picture fills the usable width of a tall pane and the usable height of a low one.
    EXPECT_EQ(PicturePreviewRect({3000, 4000}, {10, 10}), QRect(150, 150, 2700, 2700));
    // A margin of 150 on each side leaves 5700 x 1700, so the square becomes 1700 wide and is
    // centred at (6000 - 1700) / 2 = 2150.
    EXPECT_EQ(PicturePreviewRect({6000, 2000}, {10, 10}), QRect(2150, 150, 1700, 1700));
    // The width limits this one: 2700 wide gives 1350 high. The picture stays at the top margin
    // and is not centred vertically.
    EXPECT_EQ(PicturePreviewRect({3000, 4000}, {200, 100}), QRect(150, 150, 2700, 1350));
    EXPECT_EQ(PicturePreviewRect({6000, 2000}, {100, 200}), QRect(2575, 150, 850, 1700));
    // The two margins use up the whole width of 300, and the next case has a picture without
    // width; both must give an empty rectangle.
    EXPECT_TRUE(PicturePreviewRect({300, 2000}, {10, 10}).isEmpty());
    EXPECT_TRUE(PicturePreviewRect({3000, 2000}, {0, 10}).isEmpty());
}

namespace {

// MPEG 1 layer III frames at 128 kbit/s and 44.1 kHz: 417 bytes each.
QByteArray MpegFrames(int count)
{
    // 144 * 128000 / 44100 is 417.96, cut to 417 because the header's padding bit is clear.
    // Repeated frames therefore place each header exactly where the previous one says it will be.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    return frame.repeated(count);
}

} // namespace

TEST(MediaPreviewRules, SoundsAreKnownByTheirContentNotTheirName)
{
    const QByteArray wave = ResourceProjectFixture::FillerFor("a.wav");
    // Rows with an explicit length keep their zero bytes; plain literals end at the first zero, so
    // the Ogg row is just "OggS" and that alone must suffice. A lone MP3 frame counts because it
    // ends exactly at the end of the data, and the junk row requires a search beyond the first
    // byte.
    const QList<std::pair<const char*, QByteArray>> sounds{
        {"wave", wave},
        {"RIFF MIDI", QByteArray("RIFF\x10\0\0\0RMIDdata", 16)},
        {"MIDI", QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14)},
        {"Ogg", "OggS\0\x02"},
        {"Sun audio", ".snd\0\0\0\x18"},
        {"ASF", QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C") + QByteArray(8, '\0')},
        {"tagged MP3", "ID3\x04\0\0\0\0\0\0"},
        {"two MP3 frames", MpegFrames(2)},
        {"one MP3 frame, the whole file", MpegFrames(1)},
        {"MP3 frames after some junk", QByteArray(100, 'j') + MpegFrames(2)},
    };
    for (const auto& [name, bytes] : sounds)
        EXPECT_TRUE(LooksLikeSound(bytes)) << name;
    // The header promises another one 417 bytes on, but only junk is there, so a single header
    // must not be taken as proof of sound.
    QByteArray longJunkThenOneHeader = MpegFrames(1).left(4) + QByteArray(SoundProbeBytes, 'j');
    // Near misses of the accepted rows. The RIFF video differs from RIFF MIDI in its form type,
    // and the reserved-version frame is also 4 + 413 = 417 bytes long, so only its version bits
    // can rule it out. The 300-byte frame neither reaches a second header nor ends where its own
    // header says.
    const QList<std::pair<const char*, QByteArray>> others{
        {"empty", QByteArray()},
        {"one byte", "x"},
        {"text", "This is not a sound at all.\r\n"},
        {"cut short wave", wave.left(10)},
        {"RIFF video", QByteArray("RIFF\x10\0\0\0AVI LIST", 16)},
        {"a bitmap", "BM6\x01"},
        {"a frame header with junk after it", longJunkThenOneHeader},
        {"a frame header of a reserved version", QByteArray("\xFF\xEB\x90\0", 4) + QByteArray(413, '\0')},
        {"a cut MP3 frame", MpegFrames(1).left(300)},
    };
    for (const auto& [name, bytes] : others)
        EXPECT_FALSE(LooksLikeSound(bytes)) << name;
}

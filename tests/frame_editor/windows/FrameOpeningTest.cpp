/*
 * Opens frames in the editor window and checks what reaches the surface, the message boxes and the
 * files on disk. Opening unpacks a frame's packs into numbered working files in the temp folder,
 * and the window builds its controls from those. Opening another frame or going back to the menu
 * packs the working files again under the open frame's name. Many tests therefore change a working
 * file or a pack between two of these steps and look at which side won. Slot 0 of Area and Text is
 * no control, so their sizes are one more than the number of hotspots or texts.
 */
#include "FrameEditorFixture.h"
#include "../../kit/BoxFit.h"

#include "frame_editor/FrameEditorState.h"
#include "frame_editor/windows/FrameLoader.h"
#include "shell/MainMenuState.h"
#include "kit/ScrollingViewPort.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <QLabel>
#include <QScrollBar>

using namespace frame_editor;

TEST_F(FrameEditorTest, AnEmptyNameChangesNothingNotEvenThePanel)
{
    colourFrame("Hall");
    OpenFrameInEditor("Hall");
    ASSERT_TRUE(window().PanelOpen());
    // A frame is open on purpose: the empty name must neither close it nor clear its name.
    OpenFrameInEditor("");
    EXPECT_TRUE(window().PanelOpen());
    EXPECT_EQ(shell::MainMenu().CurrentFrameName, "Hall");
}

TEST_F(FrameEditorTest, AColourFrameSizesTheWindowToTheProject)
{
    colourFrame("Hall", {}, {}, 0x0000FF); // red
    OpenFrameInEditor("Hall");
    EXPECT_EQ(window().ScrollingViewPort1->y(), 21);
    // A colour frame's surface is one pixel smaller each way than the 640 x 480 project. The
    // window adds that pixel and the strip of 21 above: 479 + 21 + 1 = 501.
    EXPECT_EQ(window().picBack->size(), QSize(639, 479));
    EXPECT_EQ(window().size(), QSize(640, 501));
    const QImage pixels = surfacePixels();
    EXPECT_EQ(pixels.pixelColor(0, 0), QColor(Qt::red));
    // The last pixel of the surface, so the colour reaches the far corner.
    EXPECT_EQ(pixels.pixelColor(638, 478), QColor(Qt::red));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The title names the frame before the pointer has moved over it.
    EXPECT_TRUE(window().lblCoordinates->text().endsWith("Editing \"Hall\"")) << window().lblCoordinates->text().toStdString();
    // The title strip is drawn along its whole width: no block of the window's grey under the
    // readout, whose text fits.
    const QImage strip = window().grab(QRect(0, 0, window().width(), 21)).toImage();
    for (int x = 0; x < strip.width(); x += 4)
        ASSERT_NE(strip.pixelColor(x, 2), QColor(0xC0, 0xC0, 0xC0)) << "grey at " << x;
    EXPECT_EQ(kit_test::WindowProblems(&window(), "frame-editor-title").join('\n').toStdString(), "");
}

TEST_F(FrameEditorTest, PictureBackgroundsScrollLieTopLeftOrTileFromTheCorner)
{
    QImage big(800, 600, QImage::Format_RGB32);
    big.fill(Qt::blue);
    writePicture("Frames/big.png", big);
    QImage small(320, 240, QImage::Format_RGB32);
    small.fill(Qt::yellow);
    writePicture("Frames/small.png", small);
    QImage tile(100, 100, QImage::Format_RGB32);
    // Only the corner pixel of the tile is green, which makes the start of each repeat visible.
    tile.fill(Qt::white);
    tile.setPixelColor(0, 0, Qt::green);
    writePicture("Frames/tile.png", tile);
    pictureFrame("Big", "big.png");
    pictureFrame("Small", "small.png");
    pictureFrame("Tiled", "tile.png", true);

    OpenFrameInEditor("Big");
    // A picture larger than the project gives the surface its own size, so the window has to
    // scroll.
    EXPECT_EQ(window().picBack->size(), QSize(800, 600));
    // Must be shown first: a child of a hidden window never counts as visible, so the scroll bar
    // check would fail.
    window().show();
    window().ScrollingViewPort1->FormatControl();
    EXPECT_TRUE(window().ScrollingViewPort1->HScroll->isVisible());

    OpenFrameInEditor("Small");
    // A smaller picture leaves the surface at the full project size. It covers x 0 to 319 and y 0
    // to 239, and from (320, 240) on the surface is black.
    EXPECT_EQ(window().picBack->size(), QSize(640, 480));
    QImage pixels = surfacePixels();
    EXPECT_EQ(pixels.pixelColor(319, 239), QColor(Qt::yellow));
    EXPECT_EQ(pixels.pixelColor(320, 240), QColor(Qt::black));

    OpenFrameInEditor("Tiled");
    EXPECT_EQ(window().picBack->size(), QSize(639, 479));
    pixels = surfacePixels();
    // All these points are multiples of 100 and so fall on a tile's green corner. (601, 401) lies
    // one pixel inside its tile and is white.
    for (const QPoint corner : {QPoint(0, 0), QPoint(100, 0), QPoint(600, 400), QPoint(300, 200)})
        EXPECT_EQ(pixels.pixelColor(corner), QColor(Qt::green)) << corner.x() << "," << corner.y();
    EXPECT_EQ(pixels.pixelColor(601, 401), QColor(Qt::white));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FrameEditorTest, AMissingOrUnreadableBackgroundWarnsOnceAndTheFrameOpensBlack)
{
    for (bool tiled : {false, true}) {
        // Cleared in each round, so that the count of one holds for the plain and the tiled
        // background alike.
        boxes.clear();
        WriteNewFrame(*project, "Gone", 1, "gone.jpg", tiled);
        // The hotspot shows that opening goes on after the warning: Area then holds slot 0 and
        // this one.
        WriteFramePacks(*project, "Gone", {{HotspotRect(10, 10, 50, 50), {}, {}}});
        OpenFrameInEditor("Gone");
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, "Missing File");
        EXPECT_TRUE(boxes.shown()[0].text.startsWith("The following file is missing: gone.jpg\n\n"));
        EXPECT_EQ(surfacePixels().pixelColor(5, 5), QColor(Qt::black));
        ASSERT_EQ(window().Area.size(), 2u);
        EXPECT_TRUE(window().PanelOpen());
    }
    // This file exists but cannot be read as a picture. It gets one box as well, naming the file,
    // and the frame still opens black.
    project->writeFile("Frames/drawing.wmf", "\xd7\xcd\xc6\x9a not a picture Qt shows");
    pictureFrame("Metafile", "drawing.wmf");
    boxes.clear();
    OpenFrameInEditor("Metafile");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains("drawing.wmf"));
    EXPECT_TRUE(window().PanelOpen());
    EXPECT_EQ(surfacePixels().pixelColor(5, 5), QColor(Qt::black));
}

TEST_F(FrameEditorTest, AnOtherStyleLeavesTheSurfaceAsItWas)
{
    colourFrame("Red", {}, {}, 0x0000FF);
    // The first item is the background style, and 2 is neither colour nor picture. Nothing is
    // drawn for it, so the red of the frame before stays.
    project->writeLines("Frames/Odd.fme", {"2", "\"whatever\"", "#FALSE#", "#FALSE#", "\"\"", "#FALSE#", "4", "\"\"",
                                           "\"\"", "#TRUE#"});
    OpenFrameInEditor("Red");
    OpenFrameInEditor("Odd");
    EXPECT_EQ(surfacePixels().pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(FrameEditorTest, OpeningAnotherFramePacksTheOpenOneUnderItsOwnName)
{
    colourFrame("A", {{HotspotRect(10, 10, 50, 50), {}, {}}});
    colourFrame("B", {{HotspotRect(100, 100, 20, 20), {}, {}}, {HotspotRect(200, 200, 20, 20), {}, {}}});
    OpenFrameInEditor("A");
    // The change goes straight into the working file, past the window. Finding it in A's pack
    // later shows that packing reads the working files and not the controls.
    storage::HotspotAppearance look = storage::LoadHotspotAppearanceFile(temp("1a.dat"));
    // Positions are stored at 15 units a pixel, so 300 pixels become the 4500 looked for in the
    // pack below.
    look.Left = 300 * 15;
    storage::SaveHotspotAppearanceFile(temp("1a.dat"), look);

    OpenFrameInEditor("B");
    EXPECT_EQ(shell::MainMenu().CurrentFrameName, "B");
    EXPECT_EQ(frame_editor::frmMain::Instance().Document().HotspotCount(), 2);
    EXPECT_EQ(frame_editor::frmMain::Instance().Document().Frame(), "B");
    // A keeps its single record although B has two, so B's working files did not end up in A's
    // pack.
    const storage::FramePack packA = storage::FramePack::read(project->file("FramesData/A.fm2"));
    ASSERT_EQ(packA.records().size(), 1);
    EXPECT_TRUE(project->readFile("FramesData/A.fm2").contains("4500"));
    EXPECT_EQ(window().Area.size(), 3u);
    EXPECT_TRUE(QFileInfo::exists(temp("2a.dat")));
    // Hotspot 1 now comes from B. A's file had the same name, 1a.dat, and must not show through.
    EXPECT_EQ(window().Area[1]->geometry(), QRect(100, 100, 20, 20));
}

TEST_F(FrameEditorTest, OpeningAndLeavingAnUnchangedFrameKeepsItsPacksByteForByte)
{
    storage::TextBoxFile text;
    text.Caption = "Two\r\nlines";
    text.X = 150;
    text.Y = 300;
    text.FontName = "Arial";
    text.FontSize = 12;
    // Uses a hotspot with a click action and an item action plus a text of two lines, so that each
    // kind of record goes through unpacking and packing.
    colourFrame("Hall", {{HotspotRect(10, 10, 50, 50), GoToAction("Yard"), {{"Key", GoToAction("Yard")}}}}, {text});
    QMap<QString, QByteArray> before;
    for (const QString& name : QDir(project->file("FramesData")).entryList(QDir::Files))
        before[name] = project->readFile("FramesData/" + name);
    // The .lks file lies in Frames and not in FramesData, so the listing above misses it. The loop
    // at the end picks its folder the same way.
    before["Hall.lks"] = project->readFile("Frames/Hall.lks");

    OpenFrameInEditor("Hall");
    ASSERT_EQ(window().Text.size(), 2u);
    EXPECT_EQ(window().Text[1]->text(), "Two\r\nlines");
    // Leaving packs the frame, closes the panel and empties the temp folder.
    window().GoBackToMenuScreen(0);
    EXPECT_FALSE(window().PanelOpen());
    EXPECT_TRUE(QDir(storage::ProjectPaths().ProjectTempPath).entryList(QDir::Files).isEmpty());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QString path = it.key() == "Hall.lks" ? "Frames/Hall.lks" : "FramesData/" + it.key();
        EXPECT_EQ(project->readFile(path), it.value()) << it.key().toStdString();
    }
}

TEST_F(FrameEditorTest, AFailedUnpackEndsTheOpeningWithThePanelClosed)
{
    colourFrame("Good", {{HotspotRect(10, 10, 50, 50), {}, {}}});
    WriteNewFrame(*project, "Bad", 0, "0");
    // The frame file itself is good; only this record, whose name is no hotspot number, makes the
    // unpacking fail.
    project->writeFile("FramesData/Bad.fm2", storage::PackRecordBytes("oops", "1\r\n"));
    OpenFrameInEditor("Bad");
    EXPECT_FALSE(window().PanelOpen());
    const QByteArray goodPack = project->readFile("FramesData/Good.fm2");
    // Leaving now packs nothing over the bad frame's packs.
    window().GoBackToMenuScreen(0);
    EXPECT_EQ(project->readFile("FramesData/Bad.fm2"), storage::PackRecordBytes("oops", "1\r\n"));
    EXPECT_EQ(project->readFile("FramesData/Good.fm2"), goodPack);
}

TEST_F(FrameEditorTest, ReloadShowsAChangedWorkingFileAndPacksNothing)
{
    colourFrame("Hall", {{HotspotRect(10, 10, 50, 50), {}, {}}});
    OpenFrameInEditor("Hall");
    // Taken before the change, to show that reloading writes nothing back into the pack.
    const QByteArray pack = project->readFile("FramesData/Hall.fm2");
    storage::HotspotAppearance look = storage::LoadHotspotAppearanceFile(temp("1a.dat"));
    look.Top = 77 * 15;
    storage::SaveHotspotAppearanceFile(temp("1a.dat"), look);
    // Set beforehand to show that a reload leaves the request to reopen the browser alone.
    shell::MainMenu().ReopenBrowser = true;

    ReloadCurrentFrame();
    // The stored 77 * 15 comes back as 77 pixels, so the reload read the working file and did not
    // unpack the old position over it.
    EXPECT_EQ(window().Area[1]->y(), 77);
    EXPECT_TRUE(shell::MainMenu().ReopenBrowser);
    // The working files survive the reload, yet the flag must be off again afterwards, or a later
    // leaving could keep them too.
    EXPECT_FALSE(shell::MainMenu().KeepTempFiles);
    EXPECT_EQ(project->readFile("FramesData/Hall.fm2"), pack);
    EXPECT_TRUE(QFileInfo::exists(temp("1a.dat")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FrameEditorTest, AnUnreadableSettingsFileOpensWithTheUsualBackgroundAndNamesFileAndItem)
{
    // Opened first so that its red would give away a background carried over from the frame
    // before.
    colourFrame("Red", {}, {}, 0x0000FF);
    WriteNewFrame(*project, "Garbled", 0, "0");
    project->writeFile("Frames/Garbled.fme", QByteArray("0\r\n\x01\x02\x7f\"\r\n", 9));
    // Ends after the first item, so reading runs out of data, while Garbled has unreadable bytes
    // in its second line.
    project->writeFile("Frames/Cut.fme", "0\r\n");
    WriteFramePacks(*project, "Cut", {});
    OpenFrameInEditor("Red");
    ASSERT_EQ(surfacePixels().pixelColor(10, 10), QColor(Qt::red));

    for (const char* frame : {"Garbled", "Cut"}) {
        SCOPED_TRACE(frame);
        boxes.clear();
        OpenFrameInEditor(frame);
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString text = boxes.shown()[0].text;
        EXPECT_TRUE(text.contains(QString("Frames/") + frame + ".fme")) << qPrintable(text);
        EXPECT_TRUE(text.contains("Item: ")) << qPrintable(text);
        EXPECT_FALSE(text.contains("Ctrl+Q")) << qPrintable(text);
        // Bytes quoted from the damaged file must arrive escaped; line breaks are the only control
        // characters allowed in the box.
        for (const QChar c : text)
            EXPECT_TRUE(c == u'\n' || c.isPrint()) << "an unescaped character " << int(c.unicode());
        EXPECT_EQ(kit_test::PlainBoxProblems(boxes.shown()[0], QString("load-error-fme-") + frame).join('\n').toStdString(), "");
        // The previous frame's red is gone: the header is the empty one.
        EXPECT_EQ(storage::CurrentFrame().FrameBackground, "");
        EXPECT_NE(surfacePixels().pixelColor(10, 10), QColor(Qt::red));
        EXPECT_TRUE(window().PanelOpen());
    }
}

TEST_F(FrameEditorTest, ADamagedRecordIsReportedOnOpeningAndItsPackIsKeptBeforeLeavingRewritesIt)
{
    colourFrame("Hall", {{HotspotRect(10, 10, 50, 50), GoToAction("Yard"), {}}});
    // The click record loses its items after the first: the reader stops inside group A.
    const QByteArray damaged = storage::PackRecordBytes("1", "0\r\n\"\"\r\n#FALSE#\r\n\x01garbage\x02\r\n");
    project->writeFile("FramesData/Hall.fm3", damaged);

    OpenFrameInEditor("Hall");
    ASSERT_TRUE(window().PanelOpen());
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString text = boxes.shown()[0].text;
    EXPECT_TRUE(text.contains("Hall.fm3")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Item: ")) << qPrintable(text);
    // The control characters around the word appear as written-out escapes and not as raw bytes.
    EXPECT_TRUE(text.contains("\\x01garbage\\x02")) << qPrintable(text);
    // The copy has to exist as soon as the frame is open, because leaving will write over the
    // damaged pack.
    EXPECT_EQ(project->readFile("FramesData/Hall.fm3.damaged"), damaged);
    EXPECT_EQ(kit_test::PlainBoxProblems(boxes.shown()[0], "load-error-record").join('\n').toStdString(), "");

    // Leaving packs the working files over the pack; the copy stays as it was, and opening the
    // frame again and again keeps no further copy of bytes already kept.
    const QDir framesData(project->file("FramesData"));
    // The star after the name also catches copies with a longer name, which a check for the one
    // file would miss.
    const auto copies = [&] { return framesData.entryList({"Hall.fm3.damaged*"}, QDir::Files); };
    window().GoBackToMenuScreen(0);
    OpenFrameInEditor("Hall");
    window().GoBackToMenuScreen(0);
    // Taken after the frame has been left twice, by when the pack has been rewritten. One more
    // round must then give the same list, and the first copy must still hold the damaged bytes.
    const QStringList kept = copies();
    OpenFrameInEditor("Hall");
    window().GoBackToMenuScreen(0);
    EXPECT_EQ(copies(), kept);
    EXPECT_EQ(project->readFile("FramesData/Hall.fm3.damaged"), damaged);
}

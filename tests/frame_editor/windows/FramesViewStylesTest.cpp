// The Frames window's view styles: the five choices and how they are kept, the thumbnails shown as
// the rows' pictures, single-frame updates and "Recreate Thumbnails", and the commands of the list
// in its icon views.
#include "FrameFixtures.h"
#include "FramesWindowFixture.h"
#include "frame_editor/windows/NewFrames.h"
#include "frame_editor/windows/ThumbnailDrawing.h"
#include "storage/ProjectSettings.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QTest>

using frame_editor::frmFrames;

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;

// A stored colour number (red in the low byte).
QString Stored(QRgb colour)
{
    return QString::number(qRed(colour) | (qGreen(colour) << 8) | (qBlue(colour) << 16));
}

class FramesViewStyles : public FramesWindowTest {
protected:
    void SetUp() override
    {
        FramesWindowTest::SetUp();
        storage::WriteProjectSetting(storage::ProjectSectionKey::View4, "0"); // no style chosen yet
        storage::ProjectSettings().ProjectWidth = 640;
        storage::ProjectSettings().ProjectHeight = 480;
    }
    // The picture a row shows, as large as a thumbnail.
    QImage rowPicture(const QString& frame) const
    {
        return row(frame)->icon(0).pixmap(frame_editor::ThumbnailWidth, frame_editor::ThumbnailHeight).toImage();
    }
    QString pictureKey(const QString& frame) const { return row(frame)->data(0, frmFrames::IconKeyRole).toString(); }
    QByteArray thumbnail(const QString& frame) const { return project.readFile("Thumbnails/" + frame + ".bmp"); }
};

} // namespace

TEST_F(FramesViewStyles, EachStyleShowsTheRowsItsOwnWayAndIsKeptForTheNextShowing)
{
    WriteNewFrame(project, "Hall", 0, Stored(Red));
    frmFrames& frames = open();
    // Nothing saved: "Thumbnails".
    EXPECT_EQ(frames.CheckedViewStyle(), frmFrames::Thumbnails);

    struct Case {
        int style;
        bool details;
        QListView::ViewMode mode;
        QSize icon;
    };
    const Case cases[] = {{frmFrames::LargeIcons, false, QListView::IconMode, QSize(32, 32)},
                          {frmFrames::SmallIcons, false, QListView::ListMode, QSize(16, 16)},
                          {frmFrames::List, false, QListView::ListMode, QSize(16, 16)},
                          {frmFrames::Details, true, QListView::ListMode, QSize()},
                          {frmFrames::Thumbnails, false, QListView::IconMode, QSize(114, 84)}};
    for (const Case& c : cases) {
        window->mnuView[c.style]->trigger();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(window->mnuView[i]->isChecked(), i == c.style) << c.style;
        window->Config_Save();

        shell::MainMenu().FramesListLoaded = false;
        open();
        EXPECT_EQ(window->CheckedViewStyle(), c.style);
        EXPECT_EQ(window->LView->isVisible(), c.details) << c.style;
        EXPECT_EQ(window->LIcons->isVisible(), !c.details) << c.style;
        EXPECT_EQ(window->ListView(), c.details ? static_cast<QAbstractItemView*>(window->LView)
                                                : static_cast<QAbstractItemView*>(window->LIcons));
        if (!c.details) {
            EXPECT_EQ(window->LIcons->viewMode(), c.mode) << c.style;
            EXPECT_EQ(window->LIcons->iconSize(), c.icon) << c.style;
        }
        // Both views show the same rows and the same selection.
        EXPECT_EQ(window->LIcons->model()->rowCount(), 1);
        EXPECT_TRUE(window->LIcons->selectionModel()->isRowSelected(0, {}));
        EXPECT_EQ(pictureKey("Hall"), c.style == frmFrames::Thumbnails ? "Hall" : "1") << c.style;
    }
    // The "List" style flows down, "Small Icons" across.
    window->mnuView_Click(frmFrames::List);
    EXPECT_EQ(window->LIcons->flow(), QListView::TopToBottom);
    window->mnuView_Click(frmFrames::SmallIcons);
    EXPECT_EQ(window->LIcons->flow(), QListView::LeftToRight);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FramesViewStyles, ThumbnailsAreMadeForTheListedFramesAndShownAsTheirPictures)
{
    WriteNewFrame(project, "Sky", 0, Stored(Red));
    makeFrames({"Hall", "12"}); // settings that cannot be read: the empty card
    project.writeFile("Thumbnails/Gone.bmp", "stale");
    frmFrames& frames = open();

    for (const char* frame : {"Sky", "Hall", "12"})
        EXPECT_EQ(QImage(project.file(QString("Thumbnails/%1.bmp").arg(frame))).size(), QSize(114, 84)) << frame;
    EXPECT_FALSE(exists("Thumbnails/Gone.bmp"));
    EXPECT_TRUE(exists("Thumbnails/Version"));
    EXPECT_EQ(QSet<QString>(frames.ImgListThumbs.keyBegin(), frames.ImgListThumbs.keyEnd()),
              (QSet<QString>{"Sky", "Hall", "12numeric"}));
    EXPECT_EQ(pictureKey("Sky"), "Sky");
    EXPECT_EQ(pictureKey("12"), "12numeric");
    EXPECT_EQ(rowPicture("Sky").pixel(55, 40), Red);
    const QImage empty = rowPicture("Hall");
    EXPECT_EQ(empty.pixel(30, 15), 0xFFFFFFFF);
    EXPECT_LT(qGray(empty.pixel(55, 40)), 240); // the card's cross
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A display only makes what is missing; another style gives every row the frame icon.
    const QByteArray sky = thumbnail("Sky");
    WriteNewFrame(project, "Sky", 0, Stored(Blue));
    frames.RefreshFramesWindow();
    EXPECT_EQ(thumbnail("Sky"), sky);
    frames.mnuView_Click(frmFrames::Details);
    for (const char* frame : {"Sky", "Hall", "12"})
        EXPECT_EQ(pictureKey(frame), "1") << frame;
    EXPECT_NE(rowPicture("Sky").pixel(55, 40), Red);
}

TEST_F(FramesViewStyles, SingleFrameUpdatesMakeTheThumbnailAgainUnderANewKey)
{
    WriteNewFrame(project, "Sky", 0, Stored(Red));
    WriteNewFrame(project, "Attic", 0, Stored(Red));
    storage::SaveFrameFolders({"Upstairs"});
    storage::WriteFrameAssignments({{"Attic", "Upstairs"}});
    frmFrames& frames = open();
    clickNode("Default Folder");

    WriteNewFrame(project, "Sky", 0, Stored(Blue));
    frames.UpdateOneThumbnail("Sky");
    frames.UpdateOneThumbnail("SKY");
    EXPECT_TRUE(frames.ImgListThumbs.contains("Sky update #1"));
    EXPECT_TRUE(frames.ImgListThumbs.contains("SKY update #2"));
    EXPECT_EQ(pictureKey("Sky"), "SKY update #2");
    EXPECT_EQ(rowPicture("Sky").pixel(55, 40), Blue);
    EXPECT_EQ(QImage(project.file("Thumbnails/Sky.bmp")).pixel(55, 40), Blue);

    // A frame the folder does not list loses its thumbnail until the next display.
    frames.UpdateOneThumbnail("Attic");
    EXPECT_FALSE(exists("Thumbnails/Attic.bmp"));
    EXPECT_EQ(frames.ThumbnailUpdateCount, 2);
    clickNode("Upstairs");
    EXPECT_TRUE(exists("Thumbnails/Attic.bmp"));

    // In another style the thumbnail is only deleted and the row shows the frame icon.
    frames.mnuView_Click(frmFrames::LargeIcons);
    frames.UpdateOneThumbnail("Attic");
    EXPECT_FALSE(exists("Thumbnails/Attic.bmp"));
    EXPECT_EQ(pictureKey("Attic"), "1");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FramesViewStyles, RecreateThumbnailsAsksFirstAndIsRefusedOutsideTheThumbnailsStyle)
{
    WriteNewFrame(project, "Sky", 0, Stored(Red));
    WriteNewFrame(project, "Hall", 0, Stored(Red));
    frmFrames& frames = open();
    WriteNewFrame(project, "Sky", 0, Stored(Blue));
    project.writeFile("Thumbnails/Version", "old");

    frames.mnuView_Click(frmFrames::LargeIcons);
    frames.mnuRecreateThumbnails_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "You must first click \"Thumbnails\" from the \"View Style\" menu.");
    EXPECT_TRUE(exists("Thumbnails/Sky.bmp"));

    frames.mnuView_Click(frmFrames::Thumbnails);
    boxes.clear();
    boxes.queueAnswer(platform::AnswerCancel);
    frames.mnuRecreateThumbnails_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Warning");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_EQ(QImage(project.file("Thumbnails/Sky.bmp")).pixel(55, 40), Red);

    frames.mnuRecreateThumbnails_Click(); // OK
    EXPECT_EQ(QImage(project.file("Thumbnails/Sky.bmp")).pixel(55, 40), Blue);
    EXPECT_TRUE(exists("Thumbnails/Hall.bmp"));
    EXPECT_NE(project.readFile("Thumbnails/Version"), "old");
    EXPECT_EQ(rowPicture("Sky").pixel(55, 40), Blue);
}

TEST_F(FramesViewStyles, TheIconViewsTakeTheListsKeysClicksAndRenames)
{
    WriteNewFrame(project, "Sky", 0, Stored(Red));
    WriteNewFrame(project, "Hall", 0, Stored(Red));
    frmFrames& frames = open();
    ASSERT_EQ(frames.ListView(), frames.LIcons);
    select({"Sky"});
    QTest::keyClick(frames.LIcons, Qt::Key_Return);
    EXPECT_EQ(later.calls, QStringList{"OpenFrameInEditor|Sky"});

    // A double click on a picture opens its frame; on empty space nothing.
    const QModelIndex hall = frames.LIcons->model()->index(0, 0);
    const QPoint centre = frames.LIcons->visualRect(hall).center();
    QTest::mouseClick(frames.LIcons->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(frames.LIcons->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(later.calls.last(), "OpenFrameInEditor|Hall");
    const int opened = int(later.calls.size());
    const QPoint empty(frames.LIcons->viewport()->width() - 5, frames.LIcons->viewport()->height() - 5);
    QTest::mouseClick(frames.LIcons->viewport(), Qt::LeftButton, {}, empty);
    QTest::mouseDClick(frames.LIcons->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(later.calls.size(), opened);

    // F2 edits the name in the picture view; the files and the thumbnail take it, and the Return
    // that ends the edit opens nothing.
    later.calls.clear();
    select({"Sky"});
    QTest::keyClick(frames.LIcons, Qt::Key_F2);
    auto* editor = frames.LIcons->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Sunset");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!frames.bEditingLabel); // the view commits after the key
    EXPECT_TRUE(exists("Frames/Sunset.fme"));
    EXPECT_TRUE(exists("Thumbnails/Sunset.bmp"));
    EXPECT_TRUE(row("Sunset"));
    EXPECT_TRUE(later.calls.isEmpty());
}

TEST_F(FramesViewStyles, ARowGivenItsThumbnailAfterItWasLaidOutShowsItWhole)
{
    frmFrames& frames = open();
    // A new frame's row is laid out with the frame icon, then gets its thumbnail.
    WriteNewFrame(project, "Sky", 0, Stored(Red));
    frame_editor::FramesList().addSelectedRow("Sky", "Default Folder");
    QApplication::processEvents();
    frames.LIcons->viewport()->repaint();
    frames.UpdateOneThumbnail("Sky");
    QApplication::processEvents();
    const QRect item = frames.LIcons->visualRect(frames.LIcons->model()->index(0, 0));
    EXPECT_GE(item.width(), frame_editor::ThumbnailWidth);
    EXPECT_GE(item.height(), frame_editor::ThumbnailHeight);
    EXPECT_EQ(pictureKey("Sky"), "Sky update #1");
}

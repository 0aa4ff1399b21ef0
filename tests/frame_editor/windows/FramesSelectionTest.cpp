// The highlighted frame is the selected frame, for every command: after "Create New Frames..." and
// after the list is loaded, in each view style, a real double click on the highlighted row and
// "Edit Selected Frame..." open the frame that shows highlighted.
#include "FramesWindowFixture.h"
#include "frame_editor/windows/NewFrames.h"
#include "kit/cpvButton.h"
#include "storage/ProjectSettings.h"
#include "windows/ScriptedDialogs.h"

#include <QImage>
#include <QListView>
#include <QTest>

using frame_editor::frmFrames;

namespace {

struct ViewCase {
    const char* name;
    const char* key; // the view style's setting: "1" for it, "0" for the others
};

class FramesSelection : public FramesWindowTest, public ::testing::WithParamInterface<ViewCase> {
protected:
    void SetUp() override
    {
        FramesWindowTest::SetUp();
        using namespace storage::ProjectSectionKey;
        for (const QString& key : {Thumbnails, View1, View2, View3, View4})
            storage::WriteProjectSetting(key, key == QLatin1String(GetParam().key) ? "1" : "0");
        storage::ProjectSettings().ProjectWidth = 320;
        storage::ProjectSettings().ProjectHeight = 240;
    }

    // The rows that the view paints highlighted, by their frame names.
    QStringList highlighted() const
    {
        QStringList names;
        for (const QModelIndex& index : window->ListView()->selectionModel()->selectedRows())
            names << index.data().toString();
        return names;
    }

    // A user's double click on the row that shows highlighted: press, release, the second press
    // and its release.
    void doubleClickHighlighted()
    {
        QAbstractItemView* view = window->ListView();
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        ASSERT_EQ(rows.size(), 1);
        view->scrollTo(rows.first());
        const QPoint at = view->visualRect(rows.first()).center();
        QWidget* viewport = view->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }

    void expectOpensHighlighted(const QString& frame)
    {
        ASSERT_EQ(highlighted(), QStringList{frame});
        EXPECT_EQ(window->SelectedFrame(), frame);
        EXPECT_EQ(window->ListView()->currentIndex().data().toString(), frame);
        later.calls.clear();
        doubleClickHighlighted();
        window->btnEditSelectedFrame->click();
        EXPECT_EQ(later.calls, (QStringList{"OpenFrameInEditor|" + frame, "OpenFrameInEditor|" + frame}));
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxTitles().join(", ").toStdString();
    }

    QString picture(const QString& name)
    {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(qRgb(40, 90, 160));
        const QString path = temp.file("pictures/" + name);
        QDir().mkpath(QFileInfo(path).path());
        image.save(path, "JPG");
        return path;
    }

    ScriptedDialogs dialogs;
};

} // namespace

TEST_P(FramesSelection, AfterLoadingTheFirstHighlightedFrameOpens)
{
    makeFrames({"Hall", "Attic", "Cellar"});
    frmFrames& frames = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frames));
    expectOpensHighlighted("Attic");
}

TEST_P(FramesSelection, AfterCreateNewFramesTheHighlightedNewFrameOpens)
{
    makeFrames({"Hall", "Attic"});
    frmFrames& frames = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frames));
    frame_editor::FramesLinks().createNewFrames = frame_editor::AddFramesFromPictures;
    dialogs.files = {{picture("Bridge.jpg")}};
    frames.btnCreateNewFrames->click();
    ASSERT_TRUE(exists("Frames/Bridge.fme"));
    expectOpensHighlighted("Bridge");
}

INSTANTIATE_TEST_SUITE_P(Views, FramesSelection,
                         ::testing::Values(ViewCase{"Thumbnails", "Thumbnails"},
                                           ViewCase{"LargeIcons", "View1"}, ViewCase{"Details", "View4"}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

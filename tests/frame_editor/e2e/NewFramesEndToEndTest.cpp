// New frames in the real editor on a private X server with a temporary home: a 640 x 480 project
// whose initial frame "Sunset" does not exist yet is loaded; "Create New Frames..." refuses a PNG
// and warns about a 3000 x 1000 picture (answered Cancel); a 1000 x 500 Sunset.jpg answered Yes at
// the resize question becomes the frame Sunset, and "Create blank frame..." with a colour and the
// proposed name makes Solid01. `run`, copied into the project, opens on Sunset showing the picture
// scaled and cropped as ImageMagick does it; the editor started again lists both frames and keeps
// their files byte for byte.
#include "EditorSession.h"
#include "FrameEditorScreen.h"
#include "GameScreen.h"
#include "PictureComparison.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using run_e2e::EditorSession;
using run_e2e::FolderDigests;
using run_e2e::RunningGame;
using run_e2e::XSession;
using run_e2e::XWindow;
using frame_editor_e2e::ProjectFiles;
using picture_comparison::Psnr;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
constexpr int SceneTimeoutMs = run_e2e::EffectTimeoutMs;
const QString ProjectName = QStringLiteral("Dusk");
const QString OpenDialog = QStringLiteral("^Choose one or more pictures");

// The colour dialog's "HTML:" field takes the keyboard by its label's mnemonic.
const QString ColourHtmlField = QStringLiteral("alt+h");
const QColor SolidColour(0x30, 0x80, 0xC0);

class NewFramesEndToEnd : public frame_editor_e2e::EditorEndToEndTest {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("convert").isEmpty())
            GTEST_SKIP() << "needs ImageMagick's convert";
        EditorEndToEndTest::SetUp();
    }

    // "Create New Frames...", the picture's path typed into the open dialog. The windows stay
    // disabled for a moment after the previous command: the button is clicked until the dialog
    // opens.
    bool ChoosePicture(QPoint, const QString& path)
    {
        if (!ClickUntil(editor->at(run_e2e::frames_window::CreateNewFramesButton), "the open dialog",
                        [&] { return !x.visibleWindows(OpenDialog).isEmpty(); }))
            return false;
        const std::optional<XWindow> dialog = SteadyWindow(OpenDialog);
        if (!dialog)
            return false;
        editor->type(*dialog, path);
        x.pressKey(*dialog, "Return");
        const bool closed = x.waitForNoWindow(OpenDialog, WindowTimeoutMs);
        EXPECT_TRUE(closed) << Shot("new-frames-open-dialog-stays");
        return closed;
    }

    // Waits for the box of that title, keeps its screenshot, and clicks its button at.
    bool AnswerBox(const QString& title, QPoint at, const QString& screenshot)
    {
        if (!SteadyWindow(title, screenshot))
            return false;
        return ClickToClose(at, title, screenshot + "-stays");
    }
};

} // namespace

TEST_F(NewFramesEndToEnd, PictureAndColourFramesPlayAndStay)
{
    QString project;
    const std::optional<QPoint> menu = StartOnProject(
        ProjectName, [](ProjectFixture& fixture) {
            fixture.settings().InitialFrame = QStringLiteral("Sunset");
            fixture.settings().ShowChangeResolutionOption = 0; // plays unscaled in the middle of the screen
            fixture.createAsEditor();
        },
        &project);
    ASSERT_TRUE(menu.has_value());
    const QString pictures = temp.filePath("pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    const QString sunset = pictures + "/Sunset.jpg";
    ASSERT_TRUE(picture_comparison::Gradient(1000, 500).save(sunset, "JPEG", 95));
    ASSERT_TRUE(picture_comparison::Gradient(3000, 1000).save(pictures + "/Wide.jpg", "JPEG", 90));
    ASSERT_TRUE(picture_comparison::Gradient(64, 48).save(pictures + "/note.png", "PNG"));
    QProcess convert;
    const QString reference = temp.filePath("reference.png");
    convert.start("convert", {sunset, "-resize", "960x480!", "-gravity", "center", "-crop", "640x480+0+0", "+repage",
                              reference});
    ASSERT_TRUE(convert.waitForFinished(60000));
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), QSize(640, 480));

    // A PNG is refused; a 3000 x 1000 picture gets the size warning only, answered Cancel.
    ASSERT_TRUE(ChoosePicture(*menu, pictures + "/note.png"));
    ASSERT_TRUE(AnswerBox("^Invalid File Type$", editor->at(run_e2e::message_box::StandardButton("OK")), "new-frames-refusal"));
    ASSERT_TRUE(ChoosePicture(*menu, pictures + "/Wide.jpg"));
    ASSERT_TRUE(AnswerBox("^Warning!$", BoxButton("Cancel"), "new-frames-size-warning"));
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the editor after Cancel"));
    EXPECT_FALSE(QFileInfo::exists(project + "/Frames/Wide.fme"));
    EXPECT_FALSE(QFileInfo::exists(project + "/Frames/Wide.jpg"));

    // Sunset.jpg, answered Yes at the resize question.
    ASSERT_TRUE(ChoosePicture(*menu, sunset));
    ASSERT_TRUE(AnswerBox("^Question$", BoxButton("Yes"), "new-frames-resize-question"));
    run_e2e::WaitForFile(x, project + "/Frames/Sunset.fme");
    PictureOnceSteady({}, "new-frames-sunset-row");
    EXPECT_EQ(QImageReader(project + "/Frames/Sunset.jpg").size(), QSize(640, 480));
    // The new row shows its thumbnail: the card of Thumbnails/Sunset.bmp within the Frames window.
    run_e2e::WaitUntil([&] { return QFileInfo::exists(project + "/Thumbnails/Sunset.bmp"); }, WindowTimeoutMs);
    const QImage thumbnail = QImage(project + "/Thumbnails/Sunset.bmp").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(thumbnail.size(), QSize(114, 84));
    const QRect framesArea(frame_editor_e2e::FramesWindow(*editor).topLeft(), QSize(700, 700));
    const bool card = run_e2e::WaitUntil(
        [&] { return frame_editor_e2e::FindPicture(x.screenshot(), framesArea, thumbnail.copy(10, 10, 90, 60)).has_value(); },
        WindowTimeoutMs, 200);
    EXPECT_TRUE(card) << Shot("new-frames-no-thumbnail");

    // "Create blank frame...": the colour typed into the colour dialog, the proposed name kept.
    x.click(editor->at(EditorSession::ProjectMenuLink(2)));
    const std::optional<XWindow> colours = SteadyWindow("^Select Colou?r$", "new-frames-colour-dialog");
    ASSERT_TRUE(colours.has_value());
    x.pressKey(*colours, ColourHtmlField);
    editor->xdotool({"key", "ctrl+a"});
    editor->type(*colours, SolidColour.name());
    x.pressKey(*colours, "Return");
    ASSERT_TRUE(x.waitForNoWindow("^Select Colou?r$", WindowTimeoutMs)) << Shot("new-frames-colour-stays");
    const std::optional<XWindow> name = SteadyWindow("^New Frame Creation$");
    ASSERT_TRUE(name.has_value());
    x.pressKey(*name, "Return");
    ASSERT_TRUE(x.waitForNoWindow("^New Frame Creation$", WindowTimeoutMs)) << Shot("new-frames-name-stays");
    ASSERT_TRUE(run_e2e::WaitForFile(x, project + "/Frames/Solid01.fme"));
    PictureOnceSteady({}, "new-frames-both-rows");
    editor->stop();
    const QMap<QString, QByteArray> made = ProjectFiles(project);

    // The game opens on Sunset, the picture in the middle of the screen.
    {
        RunningGame game(QStringLiteral(VH_RUN_PROGRAM), project, ProjectName);
        ASSERT_TRUE(StartGame(game, ProjectName));
        const QRect scene(QPoint((XSession::ScreenWidth - 640) / 2, (XSession::ScreenHeight - 480) / 2), QSize(640, 480));
        QImage screen;
        double psnr = 0;
        run_e2e::WaitUntil(
            [&] {
                screen = x.screenshot();
                psnr = Psnr(screen.copy(scene).convertToFormat(QImage::Format_RGB32), expected);
                return psnr >= 30;
            },
            SceneTimeoutMs, 200);
        EXPECT_GE(psnr, 30) << run_e2e::SaveForDiagnosis(screen, "new-frames-game").toStdString();
        run_e2e::SaveScreenshot(screen, "new-frames-game");
        game.killGroup();
    }

    // Started again, the editor lists both frames (Solid01 then Sunset) and leaves their files.
    const std::optional<QPoint> again = editor->start(false);
    ASSERT_TRUE(again.has_value());
    ASSERT_TRUE(editor->loadFirstProject(*again));
    EXPECT_EQ(ProjectFiles(project), made);
    editor->showFramesAsDetails();
    const QRect solid = frame_editor_e2e::OpenFrame(x, *editor, 0, SolidColour, 600);
    ASSERT_FALSE(solid.isNull()) << Shot("new-frames-solid-not-opened");
    // Sunset, the second row, opened in the same place shows the picture.
    ASSERT_TRUE(frame_editor_e2e::LeaveFrame(x, *editor, solid, SolidColour)) << Shot("new-frames-solid-stays");
    x.click(editor->at(run_e2e::frames_window::ListRow(1)));
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "Sunset selected"));
    editor->xdotool({"key", "Return"});
    QImage screen;
    double psnr = 0;
    run_e2e::WaitUntil(
        [&] {
            if (frame_editor_e2e::AnswerTip(x))
                return false;
            screen = x.screenshot();
            psnr = Psnr(screen.copy(QRect(solid.topLeft(), QSize(640, 480))).convertToFormat(QImage::Format_RGB32), expected);
            return psnr >= 30;
        },
        WindowTimeoutMs, 200);
    EXPECT_GE(psnr, 30) << run_e2e::SaveForDiagnosis(screen, "new-frames-editor-sunset").toStdString();
}

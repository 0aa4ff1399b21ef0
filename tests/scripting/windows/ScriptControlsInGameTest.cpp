// The controls that scripts load on the game window: every array's load, members and unload, the
// members a kind lacks, the reset that unloads them, drawing in and capturing the scene into a
// picture box, the file lists kept to the game's folder, and the dialogue labels.
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include "FrameFixtures.h"
#include "GameEffectsFixture.h"

#include "player/ScriptControlKinds.h"
#include "player/windows/DialoguePanel.h"
#include "player/windows/SceneBuilder.h"
#include "player/windows/ScriptControls.h"
#include "scripting/windows/ActionGameWindow.h"
#include "scripting/windows/GameWindowScriptHost.h"
#include "scripting/windows/ScriptControlObjects.h"
#include "storage/EngineStatus.h"
#include "storage/ProjectVariables.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>

using player::ScriptControlKind;

class ScriptControlsInGameTest : public GameEffectsTest {
protected:
    void start()
    {
        project->writeVariables({"Door", "Lamp"}, {"Note", "Failure"});
        startEffectsGame();
        host = std::make_unique<scripting::GameWindowScriptHost>(*game);
        link = std::make_unique<scripting::ActionGameWindow>(
            *game, scripting::ActionGameHooks{.transitions = &effects->transitions(),
                                              .loadControl = [this](const vb::Value& control, bool load) {
                                                  return host->LoadControl(control, load);
                                              }});
        host->module().SetLink(*link);
    }
    void TearDown() override
    {
        if (host)
            host->module().ResetLink();
        link.reset();
        host.reset();
        GameEffectsTest::TearDown();
        storage::ResetProjectVariables();
    }
    // Runs the code; 0 when it ran through, else the number of its first error (the lines after
    // it run on, under On Error Resume Next, only to note it).
    int run(const QString& code)
    {
        boxes.clear();
        const QString check = QStringLiteral("\r\nIf Err.Number <> 0 And Failure = 0 Then Failure = Err.Number\r\n");
        const QString guarded = "Failure = 0\r\nOn Error Resume Next\r\n" + QString(code).replace("\r\n", check) + check;
        if (host->ExecuteVBScript(guarded, false))
            return -1;
        return storage::ProjectVariables().VariablesVariant.Item(QStringLiteral("Failure")).Value().toInt();
    }
    std::string note() const
    {
        return storage::ProjectVariables().VariablesVariant.Item(QStringLiteral("Note")).Value().toString().toStdString();
    }

    std::unique_ptr<scripting::GameWindowScriptHost> host;
    std::unique_ptr<scripting::ActionGameWindow> link;
};

namespace {

struct KindCase {
    ScriptControlKind kind;
    // Sets a member of element 1 and reads it (or another) back into Note; E is the element.
    const char* probe;
    const char* expected;
    // A member the kind lacks.
    const char* lacking;
};

const KindCase kKindCases[] = {
    {ScriptControlKind::CheckBox, "E.Value = 2 : E.Caption = \"Lamp\" : Note = E.Value & E.Caption", "2Lamp", "Text"},
    {ScriptControlKind::Line, "E.X1 = 150 : E.X2 = 3000 : E.BorderWidth = 3 : Note = E.X1 & \",\" & E.X2 & \",\" & E.BorderWidth",
     "150,3000,3", "Left"},
    {ScriptControlKind::Shape, "E.Shape = 3 : E.FillStyle = 0 : Note = E.Shape & E.FillStyle", "30", "SetFocus"},
    {ScriptControlKind::TextBox, "E.Text = \"Hello\" : E.SelStart = 1 : E.SelLength = 3 : Note = E.SelText & E.MaxLength", "ell0",
     "Caption"},
    {ScriptControlKind::PictureBox, "E.ScaleMode = 3 : E.CurrentX = 7 : Note = E.ScaleMode & E.CurrentX", "37", "Stretch"},
    {ScriptControlKind::ListBox,
     "E.Sorted = True : E.AddItem \"pear\" : E.AddItem \"apple\" : E.ListIndex = 1 : Note = E.ListCount & E.List(0) & E.Text",
     "2applepear", "Path"},
    {ScriptControlKind::ImageBox, "E.Stretch = True : Note = CStr(E.Stretch)", "True", "ForeColor"},
    {ScriptControlKind::FileBox, "E.Pattern = \"*.txt\" : Note = E.ListCount & E.List(0)", "1Notes.txt", "Drive"},
    {ScriptControlKind::DirBox, "E.Path = \"Config\" : E.Path = \"..\\Frames\" : Note = E.ListCount", "0", "Pattern"},
    {ScriptControlKind::DriveBox, "Note = E.ListCount & (E.Drive = E.List(0))", "1True", "Path"},
};

} // namespace

TEST_F(ScriptControlsInGameTest, EveryArrayLoadsACopyOfItsTemplateWithItsMembersAndUnloadsIt)
{
    start();
    {
        QFile file(project->file("Notes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const KindCase& row : kKindCases) {
        const player::ScriptControlKindInfo& info = player::InfoOf(row.kind);
        const QString object = QString::fromLatin1(info.scriptName);
        SCOPED_TRACE(object.toStdString());

        // The hidden template alone, inside the scene; then a copy of it, hidden.
        ASSERT_EQ(run("Note = " + object + ".Count & " + object + ".UBound & " + object + "(0).Visible"), 0);
        EXPECT_EQ(note(), "10False");
        QWidget* element0 = player::ScriptControlArray(*game, row.kind).at(0);
        EXPECT_EQ(element0->parentWidget(), game->PictureBox);
        // Loading goes through element 0: a loaded element cannot be loaded again.
        ASSERT_EQ(run(object + "(0).Tag = \"kept\"\r\n"
                      "Note = Action.LoadControl(" + object + "(0)) & Action.LoadControl(" + object + "(1)) & " + object + ".Count\r\n"
                      "Note = Note & Action.LoadControl(" + object + "(0))\r\n"
                      "Note = Note & " + object + ".Count & " + object + "(2).Tag & " + object + "(2).Visible & " + object + "(2).Index"),
                  0);
        EXPECT_EQ(note(), "TrueFalse2True3keptFalse2");

        // Every member of the kind answers on the element; one the kind lacks gives 438.
        vb::Ref<vb::Object> array(scripting::MakeScriptControlArray(*game, row.kind));
        std::vector<vb::Value> one{vb::Value::integer(1)};
        const vb::Value element = array->invoke(u"", vb::Invoke::Get, one);
        for (const QString& member : player::ScriptControlMembers(row.kind))
            EXPECT_TRUE(element.asObject()->hasMember(member.toStdU16String())) << member.toStdString();
        EXPECT_FALSE(element.asObject()->hasMember(QString::fromLatin1(row.lacking).toStdU16String()));
        EXPECT_EQ(run("Note = " + object + "(1)." + row.lacking), 438);

        ASSERT_EQ(run("Set E = " + object + "(1)\r\n" + row.probe), 0);
        EXPECT_EQ(note(), row.expected);

        // Shown where placed; For Each walks the loaded elements.
        if (row.kind != ScriptControlKind::Line) {
            ASSERT_EQ(run(object + "(1).Move 300, 450\r\n" + object + "(1).Visible = True\r\n"
                          "For Each c In " + object + "\r\n Note = Note & c.Index\r\nNext\r\nNote = Note & " + object + "(1).Left"),
                      0);
            QWidget* shown = player::ScriptControlArray(*game, row.kind).at(1);
            EXPECT_TRUE(shown->isVisible());
            EXPECT_EQ(shown->pos(), QPoint(20, 30));
            EXPECT_TRUE(QString::fromStdString(note()).endsWith("012300")) << note();
        }

        // Unloading: the element goes, a kept object fails, the template stays.
        ASSERT_EQ(run("Set Kept = " + object + "(1)\r\n"
                      "Note = Action.UnloadControl(" + object + "(1)) & Action.UnloadControl(" + object + "(0)) & " + object + ".Count\r\n"
                      "Note = Note & " + object + ".UBound\r\n"
                      "x = Kept.Tag"),
                  424);
        EXPECT_EQ(note(), "TrueFalse22");
        EXPECT_EQ(run("Note = " + object + "(1).Tag"), 340);
        ASSERT_EQ(run("Note = Action.UnloadControl(" + object + "(2)) & " + object + ".Count & " + object + ".UBound"), 0);
        EXPECT_EQ(note(), "True10");
    }
}

TEST_F(ScriptControlsInGameTest, AClickTicksAndClearsACheckBoxInATestRun)
{
    start();
    storage::SetRunningFromEditor(true);
    const auto afterwards = qScopeGuard([] { storage::SetRunningFromEditor(false); });
    ASSERT_EQ(run("Action.LoadControl CheckBoxObject(0)\r\nCheckBoxObject(1).Move 150, 150, 1800, 360\r\n"
                  "CheckBoxObject(1).Visible = True"),
              0);
    auto* box = static_cast<QCheckBox*>(player::ScriptControlArray(*game, ScriptControlKind::CheckBox).at(1));
    const QPoint square(8, box->height() / 2);
    // Each row: what a script sets first (empty: nothing), then the values after each click.
    struct Row {
        const char* set;
        std::vector<const char*> afterClicks;
    };
    for (const Row& row : {Row{"", {"1", "0", "1"}}, Row{"CheckBoxObject(1).Value = 2", {"1", "0"}}}) {
        SCOPED_TRACE(row.set);
        if (*row.set) {
            ASSERT_EQ(run(row.set), 0);
        }
        for (const char* expected : row.afterClicks) {
            QTest::mouseClick(box, Qt::LeftButton, {}, square);
            ASSERT_EQ(run("Note = CheckBoxObject(1).Value"), 0);
            EXPECT_EQ(note(), expected);
        }
    }
}

// Text, list and file boxes show dark text on a light field and a check box is opaque, whatever
// colours the scene has; colours a script sets stay when the scene's change.
TEST_F(ScriptControlsInGameTest, ControlsStartWithAPlainWindowsColours)
{
    start();
    game->PictureBox->setPalette(QPalette(QColor(200, 255, 200)));
    ASSERT_EQ(run("For Each o In Array(TextBoxObject, ListBoxObject, FileBoxObject, CheckBoxObject)\r\n"
                  "  Action.LoadControl o(0) : o(1).Move 150, 150, 1800, 900 : o(1).Visible = True\r\n"
                  "Next\r\n"
                  "TextBoxObject(1).Text = \"MMMM\" : ListBoxObject(1).AddItem \"MMMM\" : CheckBoxObject(1).Caption = \"MMMM\""),
              0);
    for (ScriptControlKind kind : {ScriptControlKind::TextBox, ScriptControlKind::ListBox, ScriptControlKind::FileBox,
                                   ScriptControlKind::CheckBox}) {
        QWidget* control = player::ScriptControlArray(*game, kind).at(1);
        SCOPED_TRACE(player::InfoOf(kind).scriptName);
        const QPalette::ColorRole field = kind == ScriptControlKind::CheckBox ? QPalette::Window : QPalette::Base;
        const QPalette::ColorRole ink = kind == ScriptControlKind::CheckBox ? QPalette::WindowText : QPalette::Text;
        EXPECT_GT(qGray(control->palette().color(field).rgb()), 200);
        EXPECT_LT(qGray(control->palette().color(ink).rgb()), 60);
        if (kind == ScriptControlKind::FileBox)
            continue; // its rows are the game folder's files
        // Drawn: mostly the light field, with dark writing on it.
        const QImage drawn = control->grab().toImage();
        int light = 0;
        int dark = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                light += qGray(drawn.pixel(x, y)) > 200;
                dark += qGray(drawn.pixel(x, y)) < 100;
            }
        EXPECT_GT(light * 2, drawn.width() * drawn.height());
        EXPECT_GE(dark, 10);
    }
    ASSERT_EQ(run("TextBoxObject(1).BackColor = RGB(0, 0, 128) : TextBoxObject(1).ForeColor = RGB(255, 255, 0)"), 0);
    game->PictureBox->setPalette(QPalette(Qt::black));
    QWidget* text = player::ScriptControlArray(*game, ScriptControlKind::TextBox).at(1);
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(0, 0, 128));
    EXPECT_EQ(text->palette().color(QPalette::Text), QColor(255, 255, 0));
    // A check box's back colour fills the control around its square.
    ASSERT_EQ(run("CheckBoxObject(1).BackColor = RGB(0, 0, 255)"), 0);
    QWidget* check = player::ScriptControlArray(*game, ScriptControlKind::CheckBox).at(1);
    const QImage drawn = check->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.width() - 2, 1), QColor(0, 0, 255));
}

TEST_F(ScriptControlsInGameTest, LoadedControlsStayUntilTheGameIsReset)
{
    start();
    ASSERT_EQ(run("Action.LoadControl TextBoxObject(0)\r\nAction.LoadControl ListBoxObject(0)\r\n"
                  "TextBoxObject(1).Visible = True"),
              0);
    game->OpenFrame(QStringLiteral("Cellar"));
    ASSERT_EQ(run("Note = TextBoxObject.Count & ListBoxObject.Count & TextBoxObject(1).Visible"), 0);
    EXPECT_EQ(note(), "22True");
    QPointer<QWidget> loaded = game->TextBox.at(1);
    game->ResetAll(true);
    ASSERT_EQ(run("Note = TextBoxObject.Count & ListBoxObject.Count"), 0);
    EXPECT_EQ(note(), "11");
    EXPECT_TRUE(!loaded || loaded->isHidden());
}

TEST_F(ScriptControlsInGameTest, APictureBoxDrawsAndTakesTheSceneInBothCaptureModes)
{
    start();
    ASSERT_EQ(run("Action.LoadControl PictureBoxObject(0)\r\n"
                  "Set P = PictureBoxObject(1)\r\n"
                  "P.Move 0, 0, 1500, 1500\r\n"
                  "P.BackColor = RGB(255, 255, 255)\r\n"
                  "P.ScaleMode = 3\r\n"
                  "P.DrawWidth = 1\r\n"
                  "P.Line 10, 10, 40, 40, RGB(0, 0, 255), \"BF\"\r\n"
                  "P.PSet 60, 60, RGB(0, 255, 0)\r\n"
                  "Note = Hex(P.Point(20, 20)) & \",\" & Hex(P.Point(60, 60)) & \",\" & Hex(P.Point(80, 5)) & \",\" & P.Point(500, 5)"),
              0);
    EXPECT_EQ(note(), "FF0000,FF00,FFFFFF,-1");

    // Drawn from the scene's parts: the red background, not the screen.
    ASSERT_EQ(run("Action.CaptureFrame PictureBoxObject(1), True\r\n"
                  "Note = Hex(PictureBoxObject(1).Point(5, 5)) & \",\" & PictureBoxObject(1).Picture.Width"),
              0);
    EXPECT_EQ(QString::fromStdString(note()).section(',', 0, 0).toStdString(), "FF");
    EXPECT_NE(QString::fromStdString(note()).section(',', 1, 1).toStdString(), "0");

    // Copied from the screen: the scene as shown, now green.
    showScene(Qt::green);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scenePixel({50, 50}) == QColor(Qt::green); }, 10000))
        << "the green scene is not drawn";
    ASSERT_EQ(run("Action.CaptureFrame PictureBoxObject(1), False\r\nNote = Hex(PictureBoxObject(1).Point(50, 50))"), 0);
    EXPECT_EQ(note(), "FF00");

    // A box made as large as a script likes keeps a bounded drawing.
    ASSERT_EQ(run("Set P = PictureBoxObject(1)\r\nP.Move 0, 0, 99999999, 99999999\r\n"
                  "P.PSet 100, 100, RGB(1, 2, 3)\r\nNote = Hex(P.Point(100, 100))"),
              0);
    EXPECT_EQ(note(), "30201");
}

namespace {

// Whether a dark pixel lies within one pixel of the point (pens land on whole pixels).
bool DarkNear(const QImage& image, QPoint at)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (image.rect().contains(at + QPoint(dx, dy)) && image.pixelColor(at + QPoint(dx, dy)).lightness() < 100)
                return true;
    return false;
}

// The columns of the image from the left in which some pixel of rows [top, bottom) is dark.
int InkRight(const QImage& image, int top, int bottom)
{
    int right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 128)
                right = std::max(right, x);
    return right;
}

} // namespace

TEST_F(ScriptControlsInGameTest, APictureBoxMeasuresTextAsPrintDrawsIt)
{
    start();
    ASSERT_EQ(run("Action.LoadControl PictureBoxObject(0)\r\n"
                  "Set P = PictureBoxObject(1)\r\n"
                  "P.Move 0, 0, 6000, 1500 : P.BackColor = RGB(255, 255, 255) : P.ForeColor = 0 : P.FontSize = 20\r\n"
                  "P.Cls : P.Print \"MMMMMMMM\" : P.Print \"MMMM\"\r\n"
                  "Note = P.TextWidth(\"MMMMMMMM\") & \",\" & P.TextHeight(\"M\") & \",\" & P.CurrentY / 2 & \",\" & "
                  "P.TextHeight(\"M\" & vbCrLf & \"M\") & \",\" & P.TextWidth(\"MM\" & vbCrLf & \"M\") & \",\" & P.ScaleWidth\r\n"
                  "P.ScaleMode = 3\r\n"
                  "Note = Note & \",\" & P.TextWidth(\"MMMMMMMM\") & \",\" & P.ScaleWidth & \",\" & P.ScaleHeight & \",\" & P.TextWidth(\"MMMM\")"),
              0);
    const QStringList values = QString::fromStdString(note()).split(',');
    ASSERT_EQ(values.size(), 10) << note();
    const double twipsWide = values[0].toDouble();
    const double lineTwips = values[1].toDouble();
    // In twips by default: a line's height is how far Print moves down; two lines are twice one;
    // the widest line counts; in pixels the same width is 15 times smaller.
    EXPECT_GT(twipsWide, 0);
    EXPECT_NEAR(values[2].toDouble(), lineTwips, 0.01);
    EXPECT_NEAR(values[3].toDouble(), 2 * lineTwips, 0.01);
    EXPECT_NEAR(values[4].toDouble(), 2 * values[0].toDouble() / 8, 2);
    EXPECT_EQ(values[5], "6000");
    const double pixelsWide = values[6].toDouble();
    EXPECT_NEAR(pixelsWide * 15, twipsWide, 1);
    EXPECT_EQ(values[7], "400");
    EXPECT_EQ(values[8], "100");
    // The ink Print left ends where TextWidth says each line ends, give or take the last letter's
    // side bearing, which the two lines share: their difference is the difference of the widths.
    const QImage shown = static_cast<player::ScriptPictureBox*>(game->PicBox.at(1))->Composite();
    const int line = int(lineTwips / 15);
    const int longRight = InkRight(shown, 0, line);
    const int shortRight = InkRight(shown, line, 2 * line);
    EXPECT_NEAR(longRight + 1, pixelsWide, 5) << "TextWidth " << pixelsWide << ", ink to " << longRight;
    EXPECT_NEAR(longRight - shortRight, pixelsWide - values[9].toDouble(), 1.5)
        << "ink to " << longRight << " and " << shortRight << ", widths " << pixelsWide << " and " << values[9].toStdString();
}

TEST_F(ScriptControlsInGameTest, PaintPictureCopiesStretchesCutsAndCombinesAPicture)
{
    start();
    // Red on the left half, blue on the right.
    QImage halves(8, 6, QImage::Format_RGB32);
    halves.fill(Qt::red);
    for (int x = 4; x < 8; ++x)
        for (int y = 0; y < 6; ++y)
            halves.setPixelColor(x, y, Qt::blue);
    ASSERT_TRUE(halves.save(project->file("Areas/Halves.bmp"), "BMP"));
    ASSERT_EQ(run("Action.LoadControl PictureBoxObject(0) : Action.LoadControl PictureBoxObject(0)\r\n"
                  "Set P = PictureBoxObject(1)\r\n"
                  "P.Move 0, 0, 1500, 600 : P.BackColor = RGB(255, 255, 255) : P.ScaleMode = 3\r\n"
                  "Set Pic = Action.LoadGraphicFile(\"Halves.bmp\")\r\n"
                  "P.PaintPicture Pic, 10, 10\r\n"
                  "P.PaintPicture Pic, 30, 10, 16, 12\r\n"
                  "P.PaintPicture Pic, 50, 10, , , 4, 0, 4, 6\r\n"
                  "P.PaintPicture Pic, 70, 10, -8, 6\r\n"
                  "P.PaintPicture Pic, 80, 10, , , , , , , &H660046\r\n"
                  "Note = \"\"\r\n"
                  "For Each xy In Array(11, 16, 31, 45, 51, 55, 63, 69, 81, 86)\r\n"
                  "  Note = Note & Hex(P.Point(xy, 12)) & \" \"\r\n"
                  "Next\r\n"
                  "Set Q = PictureBoxObject(2)\r\n"
                  "Q.ScaleMode = 3 : Q.Move 0, 0, 1500, 600\r\n"
                  "Q.PaintPicture P.Image, 0, 0\r\n"
                  "Note = Note & Hex(Q.Point(11, 12)) & \" \" & Hex(Q.Point(45, 12))"),
              0);
    // Natural size; twice as large; the right half only; mirrored; xor over white; then the
    // first box's whole image copied into the second.
    EXPECT_EQ(note(), "FF FF0000 FF FF0000 FF0000 FFFFFF FF0000 FF FFFF00 FFFF FF FF0000");
    EXPECT_EQ(run("PictureBoxObject(1).PaintPicture Action.LoadGraphicFile(\"Halves.bmp\"), 0, 0, , , , , , , 12345"), 5);
}

TEST_F(ScriptControlsInGameTest, CircleDrawsArcsPiesAndEllipses)
{
    start();
    ASSERT_EQ(run("Action.LoadControl PictureBoxObject(0)\r\n"
                  "Set P = PictureBoxObject(1)\r\n"
                  "P.Move 0, 0, 6000, 1500 : P.BackColor = RGB(255, 255, 255) : P.ScaleMode = 3 : P.DrawWidth = 1\r\n"
                  "Pi = 4 * Atn(1)\r\n"
                  "P.Circle 50, 50, 30, 0, 0, Pi / 2\r\n"
                  "P.FillStyle = 0 : P.FillColor = RGB(0, 255, 0)\r\n"
                  "P.Circle 150, 50, 30, 0, -Pi / 2, -Pi\r\n"
                  "P.FillStyle = 1\r\n"
                  "P.Circle 250, 50, 40, 0, , , 0.5"),
              0);
    const QImage shown = static_cast<player::ScriptPictureBox*>(game->PicBox.at(1))->Composite();
    // The arc from three to twelve o'clock: its upper right quarter only.
    EXPECT_TRUE(DarkNear(shown, {71, 29}));
    EXPECT_TRUE(DarkNear(shown, {80, 50}));
    EXPECT_TRUE(DarkNear(shown, {50, 20}));
    EXPECT_FALSE(DarkNear(shown, {29, 71}));
    EXPECT_FALSE(DarkNear(shown, {20, 50}));
    EXPECT_FALSE(DarkNear(shown, {50, 80}));
    // The pie from twelve to nine o'clock: both radii drawn, filled inside, nothing elsewhere.
    EXPECT_TRUE(DarkNear(shown, {150, 35}));
    EXPECT_TRUE(DarkNear(shown, {135, 50}));
    EXPECT_EQ(shown.pixelColor(140, 40), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(160, 60), QColor(Qt::white));
    EXPECT_FALSE(DarkNear(shown, {171, 71}));
    // Aspect 0.5: as wide as the radius, half as tall.
    EXPECT_TRUE(DarkNear(shown, {290, 50}));
    EXPECT_TRUE(DarkNear(shown, {250, 30}));
    EXPECT_FALSE(DarkNear(shown, {250, 10}));
    // An angle beyond a whole turn is refused.
    EXPECT_EQ(run("PictureBoxObject(1).Circle 50, 50, 10, 0, 7"), 5);
}

TEST_F(ScriptControlsInGameTest, TheScenesPictureLoadsClearsAndTakesEitherCapture)
{
    start();
    QImage blue(8, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(project->file("Areas/Blue.bmp"), "BMP"));
    // At the scene's corner at its own size, the scene's colour showing around it.
    ASSERT_EQ(run("Action.LoadAPicture BackgroundObject, \"Blue.bmp\"\r\nNote = BackgroundObject.Picture.Type"), 0);
    EXPECT_EQ(note(), "1");
    QImage shown = game->BackImage->pixmap().toImage();
    ASSERT_EQ(shown.size(), game->PictureBox->size());
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(20, 20).alpha(), 0);
    ASSERT_EQ(run("Action.LoadAPicture BackgroundObject, \"\"\r\nNote = BackgroundObject.Picture.Type"), 0);
    EXPECT_EQ(note(), "0");
    EXPECT_TRUE(game->BackImage->pixmap().isNull());
    for (const char* screen : {"True", "False"}) {
        ASSERT_EQ(run(QStringLiteral("Action.CaptureFrame BackgroundObject, %1\r\nNote = BackgroundObject.Picture.Type").arg(screen)), 0)
            << screen;
        EXPECT_EQ(note(), "1");
        EXPECT_EQ(game->BackImage->pixmap().size(), game->PictureBox->size());
    }
}

TEST_F(ScriptControlsInGameTest, FileListsKeepToTheGamesFolder)
{
    start();
    QTemporaryDir outside;
    QFile(outside.filePath("secret.txt")).open(QIODevice::WriteOnly);
    QDir().mkpath(project->file("Saves"));
    QFile(project->file("Saves/one.sav")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(outside.path(), project->file("Away")));
    QFile::link(outside.filePath("secret.txt"), project->file("Saves/link.sav"));

    ASSERT_EQ(run("Action.LoadControl FileBoxObject(0)\r\nFileBoxObject(1).Path = \"Saves\"\r\n"
                  "Note = FileBoxObject(1).ListCount & FileBoxObject(1).List(0)"),
              0);
    EXPECT_EQ(note(), "1one.sav");
    for (const QString& path : {QStringLiteral(".."), QStringLiteral("..\\..\\"), outside.path(), QStringLiteral("Away"),
                                QStringLiteral("Saves/../../")}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(run("FileBoxObject(1).Path = \"" + project->path() + "\""), 0);
        EXPECT_EQ(run("FileBoxObject(1).Path = \"" + path + "\""), 76);
        ASSERT_EQ(run("Note = FileBoxObject(1).ListCount & \"|\" & FileBoxObject(1).Path"), 0);
        EXPECT_EQ(note(), "0|");
    }
    // The folder list does not offer the link that leads out; the drive list shows the game's folder.
    ASSERT_EQ(run("Action.LoadControl DirBoxObject(0)\r\nSet D = DirBoxObject(1)\r\nNote = \"\"\r\n"
                  "For i = 0 To D.ListCount - 1\r\n Note = Note & D.List(i) & \",\"\r\nNext\r\n"
                  "Action.LoadControl DriveBoxObject(0)\r\nNote = Note & DriveBoxObject(1).ListCount"),
              0);
    EXPECT_EQ(note().find("Away"), std::string::npos) << note();
    EXPECT_NE(note().find("Saves,"), std::string::npos) << note();
    EXPECT_EQ(note().back(), '1');
    EXPECT_EQ(run("DriveBoxObject(1).Drive = \"/\""), 68);
}

TEST_F(ScriptControlsInGameTest, AFileListsHiddenAndReadOnlyFiltersChangeWhatItLists)
{
    start();
    QDir().mkpath(project->file("Saves"));
    for (const char* name : {"one.sav", ".two.sav", "three.sav"})
        QFile(project->file(QStringLiteral("Saves/") + name)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::setPermissions(project->file("Saves/three.sav"), QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    ASSERT_EQ(run("Action.LoadControl FileBoxObject(0)\r\nSet F = FileBoxObject(1)\r\nF.Path = \"Saves\"\r\n"
                  "Note = F.Archive & F.Hidden & F.Normal & F.ReadOnly & F.System & F.ListCount & \"|\"\r\n"
                  "F.Hidden = True\r\nNote = Note & F.ListCount & F.List(0) & \"|\"\r\n"
                  "F.ReadOnly = False\r\nNote = Note & F.ListCount & F.List(0) & F.List(1) & \"|\"\r\n"
                  "F.Archive = False : F.Normal = False\r\nNote = Note & F.ListCount & F.List(0)"),
              0);
    EXPECT_EQ(note(), "TrueFalseTrueTrueFalse2|3.two.sav|2.two.savone.sav|1.two.sav");
    // The folder list has no attribute filters.
    EXPECT_EQ(run("Action.LoadControl DirBoxObject(0)\r\nx = DirBoxObject(1).Hidden"), 438);
}

TEST_F(ScriptControlsInGameTest, DialogueObjectIsTheDialoguePanelsLabels)
{
    start();
    player::DialoguePanel panel(*game);
    player::DialogueService* previous = player::GameServices().dialogue;
    player::GameServices().dialogue = &panel;
    ASSERT_EQ(run("Note = DialogueObject.Count & DialogueObject(0).Visible & TypeName(DialogueObject(0))"), 0);
    EXPECT_EQ(note(), "1FalseLabel");
    player::GameServices().dialogue = previous;
}

TEST_F(ScriptControlsInGameTest, TheAnimatedGifArraysAndTimersLoadTooOtherArraysRefuse)
{
    start();
    ASSERT_EQ(run("Note = Action.LoadControl(AnimatedGifObject(0)) & Action.LoadControl(AnimatedGifCanvasObject(0)) & "
                  "AnimatedGifObject.Count & AnimatedGifCanvasObject.Count & AnimatedGifObject(1).Visible\r\n"
                  "Note = Note & Action.UnloadControl(AnimatedGifObject(1)) & Action.UnloadControl(AnimatedGifCanvasObject(0)) & "
                  "AnimatedGifObject.Count\r\n"
                  "Note = Note & Action.LoadControl(TimerObject(0)) & TimerObject.Count\r\n"
                  "Note = Note & Action.LoadControl(TimerObject(1)) & Action.LoadControl(AnimatedGifCanvasObject(2)) & "
                  "TimerObject.Count & AnimatedGifCanvasObject.Count\r\n"
                  "Note = Note & Action.LoadControl(Hotspot(0)) & Hotspot.Count & Action.LoadControl(Action)"),
              0);
    EXPECT_EQ(note(), "TrueTrue22FalseTrueFalse1True2FalseFalse22False1False");
}

TEST_F(ScriptControlsInGameTest, TheScenesAnimatedGifPairsStayTheScenesAndBothArraysKeepOneLength)
{
    // A frame whose hotspot shows an animated GIF: the scene places its box and picture at 1.
    storage::HotspotAppearance look = HotspotRect(20, 20, 30, 30);
    look.IsAnimatedGif = 1;
    look.HasPicture = true;
    look.PictureFile = "Spin.gif";
    project->writeFile("Areas/Spin.gif", QByteArray::fromHex("474946383961010001008000"
                                                            "00ff000000000021f90400000000002c"
                                                            "00000000010001000002024401003b"));
    WriteFramePacks(*project, "Cellar", {{look, {}, {}}});
    player::SceneBuilder scene;
    start();
    game->OpenFrame(QStringLiteral("Cellar"));
    ASSERT_EQ(game->AniGifBox.size(), 2u);
    ASSERT_TRUE(game->AniGifBox[1] && game->AniGif[1]);
    QPointer<QWidget> box = game->AniGifBox.at(1);
    QPointer<QLabel> gif = game->AniGif.at(1);
    ASSERT_EQ(run("Note = Action.UnloadControl(AnimatedGifCanvasObject(1)) & Action.UnloadControl(AnimatedGifObject(1)) & "
                  "Action.LoadControl(AnimatedGifObject(0)) & Action.LoadControl(AnimatedGifCanvasObject(0)) & "
                  "AnimatedGifObject.UBound & AnimatedGifCanvasObject.UBound\r\n"
                  "Note = Note & Action.UnloadControl(AnimatedGifObject(2)) & "
                  "Action.UnloadControl(AnimatedGifCanvasObject(3)) & AnimatedGifObject.UBound"),
              0);
    // The scene's pair is refused; the script's own elements load and unload.
    EXPECT_EQ(note(), "FalseFalseTrueTrue23TrueTrue1");
    EXPECT_EQ(game->AniGif.size(), game->AniGifBox.size());
    EXPECT_EQ(game->AniGif.size(), 2u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(box && gif);
    // The frame's reset unloads the pair, once.
    player::SceneBuilder::ResetFrameAreas(*game);
    EXPECT_TRUE(!box && !gif);
}

TEST_F(ScriptControlsInGameTest, AnArrayHoldsIndexesUpTo32767AndCountsAFullOneWithoutWrapping)
{
    start();
    // Loading 32767 shapes is long work on a busy machine; the script's time limit is not what
    // this test is about.
    host->SetScriptTimeout(-1);
    // A control array and the script timers stop at one limit.
    for (const char* array : {"ShapeObject", "TimerObject"}) {
        SCOPED_TRACE(array);
        ASSERT_EQ(run(QStringLiteral("For i = 1 To 32767 : Action.LoadControl %1(0) : Next\r\n"
                                     "Note = %1.UBound & \" \" & %1.Count & \" \" & Action.LoadControl(%1(0)) & %1.UBound\r\n"
                                     "Note = Note & Action.UnloadControl(%1(32767)) & %1.Count & Action.LoadControl(%1(0)) & %1(32767).Index")
                          .arg(QLatin1String(array))),
                  0);
        EXPECT_EQ(note(), "32767 32768 False32767True32767True32767");
    }
}

TEST_F(ScriptControlsInGameTest, AFullTimedEventArrayCountsWithoutWrapping)
{
    start();
    host->SetScriptTimeout(-1);
    // Element 0 is always there: 32767 events fill the array.
    ASSERT_EQ(run(QStringLiteral("For i = 1 To 32767 : Action.CreateTimedEvent 60, \"\", False : Next\r\n"
                                 "Note = TimedEventObject.UBound & \" \" & TypeName(TimedEventObject.UBound) & \" \" & "
                                 "TimedEventObject.Count & \" \" & TypeName(TimedEventObject.Count) & \" \" & "
                                 "TimedEventObject(32767).Index")),
              0);
    EXPECT_EQ(note(), "32767 Integer 32768 Long 32767");
    EXPECT_TRUE(boxes.shown().isEmpty());
    // One more is refused with the action's box, and the array stays as it was.
    ASSERT_EQ(run(QStringLiteral("Note = Action.CreateTimedEvent(60, \"\", False) & \" \" & TimedEventObject.Count")), 0);
    EXPECT_EQ(note(), "0 32768");
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(ScriptControlsInGameTest, LoadAPictureFillsImageAndPictureBoxes)
{
    start();
    QImage blue(8, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(project->file("Areas/Blue.bmp"), "BMP"));
    ASSERT_EQ(run("Action.LoadControl ImageBoxObject(0)\r\nAction.LoadControl PictureBoxObject(0)\r\n"
                  "Action.LoadAPicture ImageBoxObject(1), \"Blue.bmp\"\r\n"
                  "Action.LoadAPicture PictureBoxObject(1), \"Blue.bmp\"\r\n"
                  "PictureBoxObject(1).ScaleMode = 3\r\n"
                  "Note = ImageBoxObject(1).Width & \",\" & ImageBoxObject(1).Picture.Type & \",\" & "
                  "Hex(PictureBoxObject(1).Point(2, 2)) & \",\" & Hex(PictureBoxObject(1).Point(20, 20))\r\n"
                  "ImageBoxObject(1).Stretch = True\r\nImageBoxObject(1).Width = 1500\r\n"
                  "Note = Note & \",\" & ImageBoxObject(1).Width"),
              0);
    // The image takes the picture's size until it stretches; the box shows it at its corner.
    EXPECT_EQ(note(), "120,1,FF0000,E0E0E0,1500");
    auto* image = static_cast<player::ScriptImageBox*>(game->ImgBox.at(1));
    image->show();
    EXPECT_EQ(image->grab().toImage().pixelColor(90, 3), QColor(Qt::blue));
}

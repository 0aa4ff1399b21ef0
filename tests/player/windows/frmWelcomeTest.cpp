// The title screen over a small project: its lines and scheme, Start, Load, Exit and the bypass,
// and the links it may open.
#include "GameTestFixture.h"

#include "platform/SequentialFile.h"
#include "player/windows/frmLoadGame.h"
#include "player/windows/frmRunFromCD.h"
#include "player/windows/frmSaveGame.h"
#include "player/windows/frmWelcome.h"
#include "storage/ProjectSection.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QDialog>

namespace {

void CopyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
    }
}

// Every shown one-line label of the window is at least as wide as its text at its font; the
// window's picture goes to the build folder to be looked at.
void ExpectNoLabelClipsItsText(QWidget& window, const QString& pictureName)
{
    window.grab().save(QStringLiteral(VH_BINARY_DIR "/") + pictureName + QStringLiteral(".png"));
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->wordWrap() || label->text().contains('\n'))
            continue;
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << pictureName.toStdString() << ": \"" << label->text().toStdString() << "\" is cut";
    }
}

class TitleScreen : public GameTestBase {
protected:
    void TearDown() override
    {
        welcome.reset();
        storage::ApplicationPaths().SchemesPath.clear();
        GameTestBase::TearDown();
    }

    // Writes the project, initialises it as `run` does and loads the title screen.
    player::frmWelcome& load()
    {
        project->writeGeneral();
        storage::ResetProjectPaths();
        storage::ApplicationPaths().SchemesPath.clear(); // set once per program, from the game folder
        EXPECT_TRUE(storage::InitializeProject(project->path()).ready());
        return loadInitialised();
    }
    player::frmWelcome& loadInitialised()
    {
        welcome = std::make_unique<player::frmWelcome>([this]() -> player::Game& {
            ++gamesMade;
            game = std::make_unique<player::Game>();
            return *game;
        });
        welcome->Form_Load();
        return *welcome;
    }
    void writeScheme(const QByteArray& content)
    {
        project->settings().SchemeName = "Plain";
        QDir().mkpath(project->file("Schemes/Plain"));
        QFile file(project->file("Schemes/Plain/Scheme.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    std::unique_ptr<player::frmWelcome> welcome;
    int gamesMade = 0;
};

TEST_F(TitleScreen, WithoutSchemeShowsTheDesignedColoursAndTheInformationLines)
{
    project->settings().SoftwareVersion = "1.2";
    project->settings().AuthorEmail = "ann@example.org";
    project->settings().ShowChangeResolutionOption = 0;
    player::frmWelcome& w = load();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.border.borderVisible());
    EXPECT_EQ(w.txtTavrinName->text(), "The Hall");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(w.lblButton[i]->isVisible());
        EXPECT_FALSE(w.Img[i]->isVisible());
        EXPECT_EQ(w.lblButton[i]->text(), storage::InterfaceText(i + 1));
    }
    // Version then e-mail take the lines from 3000 twips; the author line is skipped.
    EXPECT_EQ(w.txtVersion->y(), 200);
    EXPECT_EQ(w.txtEmail->y(), 217);
    EXPECT_EQ(w.lblEmail->y(), 217);
    EXPECT_FALSE(w.txtAuthor->isVisible());
    EXPECT_EQ(w.height(), (3000 + 2 * 255 + 150) / 15);
    EXPECT_EQ(w.width(), 320);
    const QImage picture = w.grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::black));
}

TEST_F(TitleScreen, SampleGameSchemeDressesTheButtonsAndTilesTheBackground)
{
    const QString sample = QStringLiteral(VH_FIXTURES_DIR "/../../samples/VarnholtKey/");
    ASSERT_TRUE(QFileInfo::exists(sample + "Schemes/Varnholt/Scheme.txt"));
    QTemporaryDir copy;
    const QString game = copy.path() + "/";
    CopyFolder(sample, game);
    storage::ResetProjectPaths();
    storage::ApplicationPaths().SchemesPath.clear();
    ASSERT_TRUE(storage::InitializeProject(game).ready());
    player::frmWelcome& w = loadInitialised();
    ASSERT_TRUE(w.isVisible());
    const QImage tile(game + "Schemes/Varnholt/Background.bmp");
    ASSERT_FALSE(tile.isNull());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(w.Img[i]->isVisible()) << i;
        EXPECT_FALSE(w.lblButton[i]->isVisible()) << i;
    }
    EXPECT_FALSE(w.backgroundTile.isNull());
    // The tile repeats from the top-left corner.
    const QImage picture = w.grab().toImage();
    const QPoint inside(3, w.height() - 3);
    EXPECT_EQ(picture.pixelColor(inside),
              tile.pixelColor(inside.x() % tile.width(), inside.y() % tile.height()));
}

TEST_F(TitleScreen, DamagedSchemesApplyWhatTheyCanAndReportOnlyInATestRun)
{
    struct Case {
        const char* name;
        QByteArray content;
        bool buttonTexts;  // the interface texts (not the built-in captions)
        bool coloursApply;
    };
    const QByteArray head = "\"Plain\"\r\n\"Version 4.7.1\"\r\n\"01/01/2026\"\r\n";
    const QByteArray pictures = "4\r\n\"[DEFAULT]\"\r\n\"[none]\"\r\n\"../../escape.bmp\"\r\n\"[none]\"\r\n";
    const Case cases[] = {
        {"picture count 0", head + "0\r\n", false, false},
        {"picture count no number", head + "\"x\"\r\n", false, false},
        {"truncated head", head.left(10), false, false},
        {"colour count 0", head + pictures + "0\r\n", true, false},
        {"truncated colours", head + pictures + "4\r\n255\r\n", true, false},
        {"no tail items", head + pictures + "4\r\n255\r\n65280\r\n8421504\r\n12632256\r\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        welcome.reset();
        boxes.clear();
        writeScheme(c.content);
        player::frmWelcome& w = load();
        EXPECT_EQ(w.lblButton[0]->text(), c.buttonTexts ? storage::InterfaceText(1) : QString("Start"));
        EXPECT_EQ(w.palette().color(QPalette::Window), c.coloursApply ? QColor(255, 0, 0) : QColor(Qt::black));
        EXPECT_TRUE(boxes.shown().isEmpty()); // a game says nothing
        if (c.buttonTexts) {
            // A picture named outside the scheme folder keeps the built-in picture.
            EXPECT_TRUE(w.Img[2]->isVisible());
            EXPECT_EQ(w.Img[2]->pixmap().size(), QSize(250, 30));
        }
        if (c.coloursApply)
            continue;
        boxes.clear();
        storage::SetRunningFromEditor(true);
        w.UseScheme("Plain");
        storage::SetRunningFromEditor(false);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.contains("Unable to load the following scheme: "));
    }
}

TEST_F(TitleScreen, StartPlaysAndTheGameReturnsHereAndExitEnds)
{
    player::frmWelcome& w = load();
    QTest::mouseClick(w.lblButton[0], Qt::LeftButton);
    ASSERT_EQ(gamesMade, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Hall");
    game->Unload();
    EXPECT_EQ(services.count("show title"), 1);
    w.ShowTitleScreen();
    EXPECT_TRUE(w.isVisible());
    QSignalSpy ended(&w, &player::frmWelcome::unloaded);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(w.isVisible());
    w.ClickButton(2);
    EXPECT_EQ(ended.count(), 1);
}

// Load opens the load dialog over the title screen; cancelling it leaves the title screen as it was.
TEST_F(TitleScreen, LoadOpensTheLoadDialogAndCancelKeepsTheTitleScreen)
{
    player::frmWelcome& w = load();
    QString dialogName;
    QTimer::singleShot(0, [&dialogName] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogName = dialog->objectName();
            static_cast<QDialog*>(dialog)->reject();
        }
    });
    QTest::mouseClick(w.lblButton[1], Qt::LeftButton);
    EXPECT_EQ(dialogName, "frmLoadGame");
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(game->isVisible());
}

TEST_F(TitleScreen, BypassStartsTheGameWithoutShowingTheTitleScreen)
{
    project->settings().BypassInitialScreen = true;
    player::frmWelcome& w = load();
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(gamesMade, 1);
    EXPECT_TRUE(game->isVisible());
    game->Unload();
    EXPECT_EQ(services.count("unload title"), 1);
}

// The stored switch "0" opens unchecked; its caption toggles it and stores the new value.
TEST_F(TitleScreen, ResolutionSwitchFollowsTheStoredChoice)
{
    project->settings().ProjectName = "Hall";
    project->settings().ShowChangeResolutionOption = 1;
    project->settings().DisplayResolution = 1;
    project->writeGeneral();
    storage::ResetProjectPaths();
    storage::ApplicationPaths().SchemesPath.clear();
    ASSERT_TRUE(storage::InitializeProject(project->path()).ready());
    if (storage::IsScreenAtProjectResolution())
        GTEST_SKIP() << "the screen already has the project's resolution";
    storage::WriteProjectSetting(storage::ProjectSectionKey::ChangeResolution, "0");
    player::frmWelcome& w = loadInitialised();
    ASSERT_TRUE(w.lblResolution->isVisible());
    EXPECT_FALSE(w.chkResolution->isChecked());
    EXPECT_TRUE(w.lblResolution->text().endsWith(" 800x600."));
    // The switch takes the last information line, its box 30 twips lower than its caption.
    EXPECT_GE(w.lblResolution->y(), 200);
    EXPECT_EQ(w.chkResolution->y(), w.lblResolution->y() + 2);
    QTest::mouseClick(w.lblResolution, Qt::LeftButton);
    EXPECT_TRUE(w.chkResolution->isChecked());
    EXPECT_EQ(storage::ReadProjectSetting(storage::ProjectSectionKey::ChangeResolution), "1");
}

TEST_F(TitleScreen, HiddenLoadButtonMovesExitUp)
{
    project->settings().HideLoadButton = true;
    player::frmWelcome& w = load();
    EXPECT_FALSE(w.lblButton[1]->isVisible());
    EXPECT_EQ(w.lblButton[2]->y(), 1560 / 15);
}

TEST_F(TitleScreen, LinksOpenOnlyWebAndMailAddressesAfterYes)
{
    QList<QUrl> opened;
    auto previous = player::frmWelcome::UrlOpener();
    player::frmWelcome::UrlOpener() = [&opened](const QUrl& url) { opened << url; };
    project->settings().AuthorEmail = "ann@example.org";
    project->settings().AuthorHomepage = "file:///etc/passwd";
    player::frmWelcome& w = load();
    boxes.queueAnswer(platform::AnswerNo);
    QTest::mouseClick(w.txtEmail, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    boxes.queueAnswer(platform::AnswerYes);
    QTest::mouseClick(w.txtEmail, Qt::LeftButton);
    boxes.queueAnswer(platform::AnswerYes);
    QTest::mouseClick(w.txtHomepage, Qt::LeftButton);
    player::frmWelcome::UrlOpener() = previous;
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), "mailto:ann@example.org");
    EXPECT_EQ(boxes.shown().size(), 3);

    const struct { const char* address; bool email; const char* url; } links[] = {
        {"https://example.org/a", false, "https://example.org/a"},
        {"www.example.org", false, "http://www.example.org"},
        {"javascript:alert(1)", false, ""},
        {"/etc/passwd", false, ""},
        {"smb://host/share", false, ""},
        {"ann@example.org", true, "mailto:ann@example.org"},
        {"", true, ""},
    };
    for (const auto& link : links)
        EXPECT_EQ(player::TitleScreenLinkUrl(link.address, link.email).toString(), QString(link.url)) << link.address;
}

} // namespace

TEST_F(TitleScreen, NoLabelOfTheTitleScreenOrTheGameDialogsClipsItsText)
{
    project->settings().SoftwareVersion = "Version 1.2 of the long winter";
    project->settings().AuthorName = "Ann Example";
    project->settings().AuthorEmail = "ann@example.org";
    project->settings().AuthorHomepage = "https://example.org/";
    project->settings().ShowChangeResolutionOption = 1;
    player::frmWelcome& w = load();
    w.show();
    ExpectNoLabelClipsItsText(w, "title-screen");

    player::frmLoadGame loadDialog([](player::frmLoadGame&) { return std::unique_ptr<storage::LoadGameTarget>(); });
    ExpectNoLabelClipsItsText(loadDialog, "load-dialog");
    player::frmSaveGame saveDialog([] { return storage::RunningGameState(); });
    ExpectNoLabelClipsItsText(saveDialog, "save-dialog");
    player::frmRunFromCD discDialog;
    ExpectNoLabelClipsItsText(discDialog, "disc-dialog");
}

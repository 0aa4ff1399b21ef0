#include "GameTestFixture.h"

#include "platform/Clock.h"
#include "player/windows/DialoguePanel.h"
#include "player/windows/DialogueQuestionsList.h"
#include "player/windows/SavedGameLinks.h"
#include "player/windows/SavedGamesWindows.h"
#include "player/windows/frmLoadGame.h"
#include "player/windows/frmRunFromCD.h"
#include "player/windows/frmSaveGame.h"
#include "storage/DialogueWizard.h"
#include "storage/MediaNames.h"
#include "storage/MultiCdPlay.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectVariables.h"
#include "storage/SavedGames.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// Runs the step on the first modal dialog that comes up (checked every 10 ms, for at most 5 s);
// a dialog that never comes up fails the test.
void WhenModal(std::function<void(QWidget*)> step)
{
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, step] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget) && widget->isVisible() && widget->isModal()) {
                poll->stop();
                poll->deleteLater();
                step(widget);
                return;
            }
        }
        if (++*tries > 500) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no dialog came up";
        }
    });
    poll->start(10);
}

class SavedGamesWindowsTest : public GameTestBase {
protected:
    void SetUp() override
    {
        GameTestBase::SetUp();
        platform::SetClock(&clock);
        storage::SavedGameFolderSeams().documentsFolder = [this] { return documents.path(); };
        startGame();
        dialogs = player::InstallGamePlayerDialogs(*game);
        player::SavedGamePlayerLinks().inventoryNames = [this] { return inventory; };
        player::SavedGamePlayerLinks().addPickedObject = [this](const QString& item) { picked << item; };
    }
    void TearDown() override
    {
        dialogs.reset();
        player::SavedGamePlayerLinks() = player::SavedGameLinks();
        storage::SavedGameFolderSeams() = storage::SavedGameSeams();
        storage::MultiCdPlaySeams() = storage::MultiCdSeams();
        storage::ResetDialogue();
        platform::SetClock(nullptr);
        GameTestBase::TearDown();
    }
    QString saveFolder() const { return documents.path() + "Savegames/The Hall/"; }
    qint16 variable(const QString& name) { return storage::ProjectVariables().Variables.Item(name).Value(); }

    platform::FakeClock clock;
    TempFolder documents;
    std::unique_ptr<player::GamePlayerDialogs> dialogs;
    QStringList inventory{"Key", "Rope"};
    QStringList picked;
    platform::MessageRequests problems;
};

} // namespace

TEST_F(SavedGamesWindowsTest, SavingFromTheGameChecksTheNameAndPausesTheTimers)
{
    game->OpenFrame("Cellar");
    game->TimerFrame->set(true, 4000);
    storage::ChangeVariableValue("Door", 5, true, problems);
    WhenModal([this](QWidget* widget) {
        auto* dialog = qobject_cast<player::frmSaveGame*>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(game->TimerFrame->Enabled()) << "the frame timer waits while the dialog is up";
        dialog->txtName->setText("a,b");
        QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, storage::InterfaceText(35) + "\n\" \\ / : * ? < > | ,");
        EXPECT_TRUE(dialog->isVisible());
        dialog->txtName->setText("First");
        QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
    });
    player::GameServices().savedGames->ShowSaveGameWindow();
    EXPECT_TRUE(game->TimerFrame->Enabled());
    EXPECT_EQ(services.count("pause timed events"), 1);

    const storage::SavedGame saved = storage::ReadSavedGame(saveFolder() + "First.sav");
    EXPECT_EQ(saved.frame, "Cellar");
    EXPECT_EQ(saved.inventory, inventory);
    EXPECT_EQ(saved.visitedFrames, QStringList{"Cellar"});
    EXPECT_EQ(saved.variables[0], (storage::SavedIntegerVariable{"Door", 5}));
}

TEST_F(SavedGamesWindowsTest, SavingOverAnOldGameAsksAndCancelKeepsIt)
{
    QDir().mkpath(saveFolder());
    QFile old(saveFolder() + "First.sav");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    boxes.queueAnswer(platform::AnswerCancel);
    WhenModal([this](QWidget* widget) {
        auto* dialog = qobject_cast<player::frmSaveGame*>(widget);
        ASSERT_EQ(dialog->lstSavedGames->count(), 1);
        QTest::mouseClick(dialog->lstSavedGames->viewport(), Qt::LeftButton, {},
                          dialog->lstSavedGames->visualItemRect(dialog->lstSavedGames->item(0)).center());
        EXPECT_EQ(dialog->txtName->text(), "First");
        QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
        EXPECT_EQ(boxes.shown().last().text, "'First' " + storage::InterfaceText(24));
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    });
    player::GameServices().savedGames->ShowSaveGameWindow();
    QFile file(saveFolder() + "First.sav");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
}

TEST_F(SavedGamesWindowsTest, LoadingFromTheGameRestoresTheSavedGame)
{
    game->OpenFrame("Cellar");
    storage::ChangeVariableValue("Lamp", -1, true, problems);
    storage::ProjectVariables().Disappear.Add("Hall", 2);
    ASSERT_TRUE(storage::SaveGameAs("Evening", dialogs->savedGames->RunningGame(), problems));

    game->OpenFrame("Hall");
    storage::ChangeVariableValue("Lamp", 0, true, problems);
    WhenModal([](QWidget* widget) {
        auto* dialog = qobject_cast<player::frmLoadGame*>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->bLoadedFromTheGame);
        dialog->lstSavedGames->setCurrentRow(0);
        QTest::mouseClick(dialog->cmdLoad, Qt::LeftButton);
    });
    player::GameServices().savedGames->ShowLoadGameWindow(false);

    EXPECT_FALSE(storage::SavedGames().LoadGameCancelled);
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Cellar");
    EXPECT_EQ(variable("Lamp"), -1);
    EXPECT_EQ(storage::ProjectVariables().Disappear.Count(), 1);
    EXPECT_EQ(picked, inventory);
    EXPECT_EQ(game->FramesHistory, (QStringList{"Cellar"})) << "the stored history, then the opened frame";
    EXPECT_TRUE(game->PictureBox->isVisibleTo(game.get()));
    EXPECT_EQ(clock.totalWaited(), 2100);
    EXPECT_EQ(services.count("on load"), 1);
}

TEST_F(SavedGamesWindowsTest, TheFirstClickOnASavedGameSelectsItForLoad)
{
    game->OpenFrame("Cellar");
    platform::MessageRequests problems;
    ASSERT_TRUE(storage::SaveGameAs("Evening", dialogs->savedGames->RunningGame(), problems));
    ASSERT_TRUE(storage::SaveGameAs("Morning", dialogs->savedGames->RunningGame(), problems));
    game->OpenFrame("Hall");
    game->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game.get()));
    WhenModal([](QWidget* widget) {
        auto* dialog = qobject_cast<player::frmLoadGame*>(widget);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QListWidget* list = dialog->lstSavedGames;
        ASSERT_EQ(list->count(), 2);
        // One click on the second game, as the player gives it, and LOAD.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        EXPECT_TRUE(list->item(1)->isSelected());
        QTest::mouseClick(dialog->cmdLoad, Qt::LeftButton);
    });
    player::GameServices().savedGames->ShowLoadGameWindow(false);

    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).text.toStdString();
    EXPECT_FALSE(storage::SavedGames().LoadGameCancelled);
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Cellar");
}

TEST_F(SavedGamesWindowsTest, CancellingTheLoadResumesTheFrameTimerOnlyIfItRan)
{
    for (bool running : {true, false}) {
        game->TimerFrame->set(running, 4000);
        WhenModal([](QWidget* widget) { QTest::keyClick(widget, Qt::Key_Escape); });
        player::GameServices().savedGames->ShowLoadGameWindow(false);
        EXPECT_TRUE(storage::SavedGames().LoadGameCancelled);
        EXPECT_EQ(game->TimerFrame->Enabled(), running);
    }
    // With a script timer running, a script's request to load does nothing.
    player::SavedGamePlayerLinks().anyScriptTimerRunning = [] { return true; };
    storage::SavedGames().LoadGameCancelled = false;
    player::GameServices().savedGames->ShowLoadGameWindow(true);
    EXPECT_FALSE(storage::SavedGames().LoadGameCancelled) << "no dialog was shown";
}

TEST_F(SavedGamesWindowsTest, LoadingWithoutASelectionAsksForOne)
{
    ASSERT_TRUE(storage::SaveGameAs("Evening", {}, problems));
    player::frmLoadGame dialog({});
    dialog.ListSavedGames();
    dialog.cmdLoad_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, storage::InterfaceText(9));
    EXPECT_EQ(boxes.shown()[0].title, storage::InterfaceText(17));
    EXPECT_TRUE(dialog.isEnabled());
}

TEST_F(SavedGamesWindowsTest, RemovingAsksWithTheFullPathAndRefillsTheList)
{
    ASSERT_TRUE(storage::SaveGameAs("One", {}, problems));
    ASSERT_TRUE(storage::SaveGameAs("Two", {}, problems));
    player::frmSaveGame dialog({});
    dialog.ListSavedGames();
    dialog.cmdRemoveSelected_Click();
    EXPECT_EQ(boxes.shown().last().text, storage::InterfaceText(9));
    dialog.lstSavedGames->setCurrentRow(0);
    const QString first = dialog.lstSavedGames->item(0)->text();
    dialog.cmdRemoveSelected_Click();
    EXPECT_EQ(boxes.shown().last().text, storage::InterfaceText(27) + " '" + saveFolder() + first + ".sav'?");
    EXPECT_EQ(dialog.lstSavedGames->count(), 1);
    EXPECT_FALSE(QFile::exists(saveFolder() + first + ".sav"));
}

TEST_F(SavedGamesWindowsTest, TheDialoguePanelListsQuestionsHighlightsAndRunsTheChoice)
{
    storage::DialogueWizardState& dialogue = storage::Dialogue();
    for (int i = 1; i <= 2; ++i) {
        storage::DialogueQuestion q;
        q.Id = qint16(i);
        q.QuestionText = i == 1 ? "Who are you?\r\nReally?" : "Bye";
        q.VisibleAtStart = q.Available = true;
        q.ScriptBefore = QString("asked %1").arg(i);
        q.QuestionsToHide = {q.Id};
        dialogue.Questions.append(q);
    }
    dialogue.QuestionsCount = 2;
    dialogue.Questions[2].Chosen = true;
    dialogue.DialogueRunning = true;
    player::DialoguePanel& panel = *dialogs->dialogue;
    game->show();
    panel.RuntimeDisplayQuestions();

    const auto& labels = panel.lblDialogue();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1]->text(), "Who are you?\nReally?");
    EXPECT_EQ(labels[1]->pos(), QPoint(24, 20));
    EXPECT_EQ(labels[2]->y(), 20 + labels[1]->height() + 6);
    const QFrame* frame = game->fmeDialogue;
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(frame->height(), 20 + labels[1]->height() + 6 + labels[2]->height() + 6 + 20);
    EXPECT_EQ(frame->geometry().bottom(), game->PictureBox->height() - 1);
    EXPECT_EQ(frame->width(), game->PictureBox->width());

    auto colour = [](const QLabel* label) { return label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF; };
    EXPECT_EQ(colour(labels[1]), player::QuestionColour);
    EXPECT_EQ(colour(labels[2]), player::ChosenColour);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), labels[2]->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(labels[2], &move);
    EXPECT_EQ(colour(labels[2]), player::ChosenHoverColour);
    QMouseEvent away(QEvent::MouseMove, QPointF(1, 1), game->fmeDialogue->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(game->fmeDialogue, &away);
    EXPECT_EQ(colour(labels[2]), player::ChosenColour);

    QTest::mouseClick(labels[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(services.count("script:asked 1"), 1);
    ASSERT_EQ(panel.lblDialogue().size(), 2u) << "the question hid itself";
    EXPECT_EQ(panel.lblDialogue()[1]->text(), "Bye");

    player::GameServices().dialogue->HideDialoguePanel();
    EXPECT_TRUE(game->fmeDialogue->isHidden());
    EXPECT_FALSE(storage::Dialogue().DialogueRunning);
}

TEST_F(SavedGamesWindowsTest, TheInsertDiscDialogTakesAMountedFolderThatHoldsFiles)
{
    TempFolder emptyDisc, disc;
    disc.write("Data/readme.txt", "x");
    player::frmRunFromCD dialog;
    EXPECT_EQ(dialog.lblDrive->text(), storage::InterfaceText(37));
    dialog.cboFolder->setEditText(emptyDisc.path());
    dialog.cmdOK_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, storage::InterfaceText(38));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.cboFolder->setEditText(disc.path());
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(storage::ReadProjectSetting(storage::ProjectSectionKey::DriveLetter), disc.path());

    player::frmRunFromCD cancelled;
    cancelled.cmdCancel_Click();
    EXPECT_TRUE(storage::EngineStatus().GameStopping);
}

// The player types the folder and presses Enter: the editable list takes the text in as an entry
// of its own, which names the folder as typed.
TEST_F(SavedGamesWindowsTest, TheInsertDiscDialogTakesATypedFolderConfirmedWithEnter)
{
    TempFolder disc;
    disc.write("Data/readme.txt", "x");
    player::frmRunFromCD dialog;
    dialog.show();
    dialog.cboFolder->lineEdit()->selectAll();
    QTest::keyClicks(dialog.cboFolder->lineEdit(), disc.path());
    QTest::keyClick(dialog.cboFolder->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).text.toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(storage::ReadProjectSetting(storage::ProjectSectionKey::DriveLetter), disc.path());
}

TEST_F(SavedGamesWindowsTest, AMissingDiscIsAskedForAndATemporaryFolderStandsInForIt)
{
    project->writeFile("RunFromCD.dat", {});
    storage::WriteCdIndexFile(project->file("Config/CDContents"), {2, {{"song.wav", 2, 2}}});
    storage::MultiCdPlaySeams().listDrives = [] { return QList<storage::DriveInfo>{}; };
    platform::MessageRequests problems;
    storage::LoadCDIndex(problems);
    ASSERT_TRUE(problems.isEmpty());
    TempFolder disc;
    disc.write("Data/The Hall/Areas/song.wav", "RIFF");
    game->TimerFrame->set(true, 4000);
    WhenModal([&disc](QWidget* widget) {
        auto* dialog = qobject_cast<player::frmRunFromCD*>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->lblMessage->text(), storage::InterfaceText(47) + "2 " + storage::InterfaceText(48));
        dialog->cboFolder->setEditText(disc.path());
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    problems.clear();
    const QString found = storage::ResolveMediaFilePath(storage::ProjectPaths().AreasPath + "song.wav", problems);
    EXPECT_EQ(found, disc.path() + "Data/The Hall/Areas/song.wav");
    EXPECT_TRUE(game->TimerFrame->Enabled()) << "the frame timer runs again";
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(SavedGamesWindowsTest, TheDesignerListShowsOneRowAQuestionAndNoSelection)
{
    storage::DialogueWizardState& dialogue = storage::Dialogue();
    storage::DialogueQuestion q;
    q.Id = 4;
    q.QuestionText = "Two\r\nlines";
    q.AnswerText = "Yes.";
    dialogue.Questions.append(q);
    dialogue.QuestionsCount = 1;
    QTreeWidget list;
    list.setColumnCount(4);
    new QTreeWidgetItem(&list, QStringList{"stale"});
    list.setCurrentItem(list.topLevelItem(0));
    player::FillQuestionsList(&list);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    const QTreeWidgetItem* row = list.topLevelItem(0);
    EXPECT_EQ(row->text(0), " Two - lines");
    EXPECT_EQ(row->text(1), "No");
    EXPECT_EQ(row->text(2), "Yes.");
    EXPECT_EQ(row->text(3), "4");
    EXPECT_TRUE(list.selectedItems().isEmpty());
}

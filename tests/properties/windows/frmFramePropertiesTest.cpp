// The frame properties dialog on a temporary project: its fresh state, the destination list, the
// handheld restrictions, pickers and sound rows, and what OK, Cancel, Esc and the close write.
#include "../../fixtures_support/ProjectFixture.h"
#include "../../fixtures_support/TempFolder.h"
#include "../../kit/TextFit.h"
#include "tests/fixtures_support/windows/WindowPictures.h"

#include "authoring_tools/windows/PluginPage.h"
#include "authoring_tools/windows/SoundRows.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "properties/windows/frmFrameProperties.h"
#include "kit/ClickableLabel.h"
#include "kit/SkinnedTabs.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/windows/LinkLabels.h"
#include "storage/windows/OpenFileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace properties;

namespace {

// Stands in for the file, colour, text and folder choosers while it lives: the constructor
// registers this object and the destructor clears the registration. Only the colour answer can be
// scripted; the other methods return empty values. The registration holds this object's address,
// so it must stay in place, as it does as a fixture member.
class ScriptedColours : public storage::OpenFileDialogService {
public:
    ScriptedColours() { storage::SetOpenFileDialogService(this); }
    ~ScriptedColours() override { storage::SetOpenFileDialogService(nullptr); }
    QStringList chooseFiles(const storage::OpenFileRequest&) override { return {}; }
    QString chooseSaveFile(const storage::OpenFileRequest&) override { return {}; }
    // Keeps the colour the caller passed in, so a test can see what the chooser started from, then
    // returns the scripted answer. An empty optional plays the part of a cancelled chooser.
    std::optional<QColor> chooseColour(const QColor& initial) override
    {
        started = initial;
        return answer;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
    std::optional<QColor> answer;
    QColor started;
};

QStringList Entries(const QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

// Each test gets its own project with three frames, and hooks that log their calls instead of
// opening windows. The members are destroyed in reverse order, so the temporary folder, declared
// first, outlives the project, the recorders and the collected answers.
class FrameDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SettingsStore::SetDefaultRootFolder(folder.mkdir(QStringLiteral("store")));
        project = std::make_unique<ProjectFixture>(folder.path(), QStringLiteral("Castle"));
        storage::SetProjectPaths(project->path());
        // These settings are shared by the whole process, and some tests change TargetPlatform in
        // them. The copy made here gives every test the project's own values again, whatever the
        // test before it set.
        storage::ProjectSettings() = project->settings();
        // One name starts with a small letter on purpose: sorted by character code "attic" would
        // come after "Hall", so the expected order attic, Garden, Hall shows that the list ignores
        // case.
        for (const char* frame : {"Hall", "Garden", "attic"})
            storage::SaveNewFrameSettingsFile(project->file(QStringLiteral("Frames/%1.fme").arg(QLatin1String(frame))), 0,
                                              QStringLiteral("0"), false);
        FramePropertiesHooks& hooks = FramePropertiesHooksInUse();
        // Start from empty hooks, so that only the ones set below are in use. A test that needs
        // another, such as the plugin page, must add it before it opens its dialog.
        hooks = {};
        // An empty pickAnswer acts as Cancel by handing back the value the dialog passed in. Each
        // call is logged with its category and that value, so tests can check both the order of
        // the picks and what they started from.
        hooks.pickResource = [this](int category, const QString& current) {
            picks << std::make_pair(category, current);
            return pickAnswer.isEmpty() ? current : pickAnswer;
        };
        hooks.framesWindowVisible = [this] { return framesWindowVisible; };
        hooks.updateOneThumbnail = [this](const QString& frame) { thumbnails << frame; };
        // Cancel looks different here: the sound picker returns an empty name, not the current
        // one. Its calls go into the same log as the resource picks, with an empty current value.
        authoring::SetSoundFilePicker([this](int category, const QString&) {
            picks << std::make_pair(category, QString());
            return soundAnswer;
        });
    }
    void TearDown() override
    {
        // The hooks and the sound picker capture this fixture, so they have to go before it is
        // destroyed; a later call would otherwise reach a dead object.
        FramePropertiesHooksInUse() = {};
        authoring::SetSoundFilePicker(nullptr);
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }

    // Takes the dialog through the order the tests rely on: build, SetTab, then load the frame.
    // The finished signal is connected last, so the counter covers what happens after loading. The
    // dialog is not shown; tests that need a visible window call show() themselves.
    std::unique_ptr<frmFrameProperties> open(const QString& frame = QStringLiteral("Hall"))
    {
        auto dialog = std::make_unique<frmFrameProperties>();
        dialog->SetTab();
        dialog->LoadFrameProperties(frame);
        QObject::connect(dialog.get(), &QDialog::finished, [this] { ++closed; });
        return dialog;
    }
    // The Hall's dialog with the timer, transition, video and script groups open and two sound rows
    // set, a long sound file name among them.
    std::unique_ptr<frmFrameProperties> openWithEveryGroup()
    {
        auto dialog = open();
        dialog->CheckTIMER->setChecked(true);
        dialog->CheckTransition->setChecked(true);
        dialog->CheckVideo->setChecked(true);
        dialog->OptionVideo[2]->setChecked(true);
        dialog->checkVBScript->setChecked(true);
        // The name has to be set before row 0 is switched to index 1, because that choice calls
        // the sound picker at once and takes whatever soundAnswer holds then.
        soundAnswer = QStringLiteral("a rather long sound file name.wav");
        dialog->ComboAudio[0]->setCurrentIndex(1);
        dialog->ComboAudio[1]->setCurrentIndex(3);
        return dialog;
    }
    QByteArray hallFile() const { return project->readFile(QStringLiteral("Frames/Hall.fme")); }
    // The fallback "unset" lets a test tell a key that was never written from one that holds a
    // value.
    QString setting(const QString& key) const { return storage::ReadProjectSetting(key, QStringLiteral("unset")); }

    TempFolder folder;
    std::unique_ptr<ProjectFixture> project;
    platform::ScopedRecordingMessageBox boxes;
    ScriptedColours colours;
    QList<std::pair<int, QString>> picks;
    QString pickAnswer;
    QString soundAnswer;
    // The hook reads this at the time of the call, so a test can change it between two dialogs
    // without setting the hook again.
    bool framesWindowVisible = false;
    QStringList thumbnails;
    // Counts the finished signals of all dialogs made by open() in one test. It is not reset
    // between them, so three cancelled dialogs give 3.
    int closed = 0;
};

} // namespace

TEST_F(FrameDialog, AFreshDialogHoldsItsDefaultsAndThePerProjectDurations)
{
    // The pass without stored durations must come first: the second pass writes them to the
    // project, where they stay. Expected are 0.8 and 2 at first, then 1.5 and 3.
    for (const bool stored : {false, true}) {
        if (stored) {
            storage::WriteProjectSetting(storage::ProjectSectionKey::DefaultTransitionDurationFrame, QStringLiteral("1.5"));
            storage::WriteProjectSetting(storage::ProjectSectionKey::DefaultFadeDurationFrame, QStringLiteral("3"));
        }
        // Built directly and not through open(), so the checks see what the constructor alone sets
        // up, before SetTab and the loading of a frame. That is why the destination list has no
        // selection yet and its index is -1.
        frmFrameProperties dialog;
        EXPECT_TRUE(dialog.optBackground[0]->isChecked());
        EXPECT_EQ(dialog.Color->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(dialog.txtSeconds->text(), QStringLiteral("4"));
        EXPECT_EQ(dialog.ComboTransitions->currentText(), QStringLiteral("Alphablending"));
        EXPECT_EQ(dialog.txtTransitionDuration->text(), stored ? QStringLiteral("1.5") : QStringLiteral("0.8"));
        EXPECT_EQ(dialog.txtFadeDuration->text(), stored ? QStringLiteral("3") : QStringLiteral("2"));
        QStringList boxes;
        for (QLineEdit* box : dialog.txtVideo)
            boxes << box->text();
        EXPECT_EQ(boxes, QStringList({"0", "0", "640", "480"}));
        EXPECT_EQ(dialog.ARPictureSelect->text(), QStringLiteral("Click here to select a file..."));
        EXPECT_EQ(dialog.comboTimerDestination->currentIndex(), -1);
        for (QComboBox* list : dialog.ComboAudio)
            EXPECT_EQ(list->currentText(), QStringLiteral("[No Action]"));
        EXPECT_TRUE(dialog.lblFade->isHidden());
        EXPECT_TRUE(dialog.FrameTimer->isHidden());
    }
}

TEST_F(FrameDialog, TheDestinationListHoldsTheSpecialEntriesAndEveryFrameTheEditedOneToo)
{
    auto dialog = open();
    EXPECT_EQ(Entries(dialog->comboTimerDestination), QStringList({"[Last visited frame]", "[Quit]", "attic", "Garden", "Hall"}));
    // The checks begin at label 1 and leave entry 0 of the list out. The handheld test walks the
    // labels in the same way.
    for (QLabel* tab : dialog->picTabs->lblTab.mid(1))
        EXPECT_TRUE(storage::IsLinkLabelEnabled(tab)) << tab->text().toStdString();
    EXPECT_TRUE(dialog->CheckTransition->isEnabled());
}

TEST_F(FrameDialog, AHandheldProjectOffersOnlyTheGeneralTabAndNoTransition)
{
    // Set before open(), so that the constructor, SetTab and the loading all run with the handheld
    // platform.
    storage::ProjectSettings().TargetPlatform = 1;
    auto dialog = open();
    // The two special entries are replaced by "---" and not removed, so the frames still begin at
    // index 2, as in the other kind of project.
    EXPECT_EQ(Entries(dialog->comboTimerDestination).mid(0, 2), QStringList({"---", "---"}));
    QStringList enabled;
    for (QLabel* tab : dialog->picTabs->lblTab.mid(1)) {
        if (storage::IsLinkLabelEnabled(tab))
            enabled << tab->text().trimmed();
    }
    EXPECT_EQ(enabled, QStringList({"General"}));
    // A click on a disabled label must leave the tab alone: the index stays 0.
    QTest::mouseClick(dialog->picTabs->lblTab[3], Qt::LeftButton);
    EXPECT_EQ(dialog->SSTab1->currentIndex(), 0);
    EXPECT_FALSE(dialog->CheckTILED->isEnabled());
    EXPECT_FALSE(dialog->CheckTransition->isEnabled());
    // A disabled check box refuses the user but not setChecked(), so both groups can be opened
    // from code. With them open, the transition fields are hidden because of the platform and not
    // because their group is closed. The test asks isHidden(), since in a dialog that was never
    // shown isVisible() is false for every child.
    dialog->CheckTIMER->setChecked(true);
    dialog->CheckTransition->setChecked(true); // as a file may have it
    for (QWidget* hidden : {static_cast<QWidget*>(dialog->ComboTransitions), static_cast<QWidget*>(dialog->lblTransitionDuration),
                            static_cast<QWidget*>(dialog->txtTransitionDuration)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
}

TEST_F(FrameDialog, CancelledPickersKeepTheirValues)
{
    auto dialog = open();
    colours.answer = QColor(0x10, 0x20, 0x30);
    dialog->ChangeColour();
    colours.answer.reset();
    // The second call is cancelled. It shows two things: the chooser starts from the colour picked
    // just before, and an empty answer leaves that colour in place.
    dialog->ChangeColour();
    EXPECT_EQ(colours.started, QColor(0x10, 0x20, 0x30));
    // Red is in the lowest byte, then green, then blue: 16 + 256 * 32 + 65536 * 48 = 3153936, or
    // 0x302010 for the colour 10 20 30.
    EXPECT_EQ(dialog->Values().colour, 0x10 + 256 * 0x20 + 65536 * 0x30);

    pickAnswer = QStringLiteral("hall.jpg");
    QTest::mouseClick(dialog->ARPictureSelect, Qt::LeftButton);
    pickAnswer.clear();
    QTest::mouseClick(dialog->ARPictureSelect, Qt::LeftButton);
    EXPECT_EQ(dialog->ARPictureSelect->text(), QStringLiteral("hall.jpg"));
    dialog->PickVideo();
    EXPECT_EQ(dialog->ARVideoSelect->text(), QStringLiteral("Click here to select a file..."));

    QPushButton parameter(QStringLiteral("notes.txt"));
    // The tag selects the category of the pick. "4" is passed on as 4, while "0", "-1", "12" and
    // the non-number "x" all end up as 7. Together with two picture picks (2, 2) and one video
    // pick (4) this gives the eight categories expected below.
    for (const char* tag : {"4", "0", "-1", "12", "x"}) {
        parameter.setProperty("Tag", QString::fromLatin1(tag));
        dialog->PickPluginParameter(&parameter);
    }
    EXPECT_EQ(parameter.text(), QStringLiteral("notes.txt"));
    QList<int> categories;
    for (const auto& [category, current] : picks)
        categories << category;
    EXPECT_EQ(categories, QList<int>({2, 2, 4, 4, 7, 7, 7, 7}));
    EXPECT_EQ(picks[1].second, QStringLiteral("hall.jpg"));
}

TEST_F(FrameDialog, PlaySoundCancelledGoesBackToTheRowsFileOrToNoActionAndTheLabelsFollowTheRows)
{
    auto dialog = open();
    QComboBox* first = dialog->ComboAudio[0];
    soundAnswer = QStringLiteral("rain.wav");
    // Choosing index 1 runs the picker inside the call, so the row already shows the picked file
    // when setCurrentIndex() returns.
    first->setCurrentIndex(1); // "Play Sound..."
    EXPECT_EQ(first->currentText(), QStringLiteral("Play rain.wav"));
    EXPECT_FALSE(dialog->AudioVolume[0]->isHidden());
    EXPECT_FALSE(dialog->lblLoop->isHidden());

    // With an empty answer the result depends on the row: the first already has rain.wav and
    // returns to it, the second has no file and falls back to "[No Action]".
    soundAnswer.clear();
    first->setCurrentIndex(1);
    EXPECT_EQ(first->currentText(), QStringLiteral("Play rain.wav"));
    QComboBox* second = dialog->ComboAudio[1];
    second->setCurrentIndex(1);
    EXPECT_EQ(second->currentText(), QStringLiteral("[No Action]"));

    // Now neither of the two rows used here has an action, so the shared column labels must
    // disappear. As long as a row needs one of them, it stays.
    first->setCurrentIndex(0);
    for (QLabel* label : {dialog->lblFade, dialog->lblVolume, dialog->lblLoop})
        EXPECT_TRUE(label->isHidden());
    // Stopping a sound can fade but has no volume: the row shows its fade box and keeps the volume
    // slider hidden, and the fade label comes back with it.
    second->setCurrentIndex(2); // "Stop Sound"
    EXPECT_FALSE(dialog->lblFade->isHidden());
    EXPECT_FALSE(dialog->chkAudioFade[1]->isHidden());
    EXPECT_TRUE(dialog->AudioVolume[1]->isHidden());
}

TEST_F(FrameDialog, CancelEscapeAndTheCloseWriteNothing)
{
    const QByteArray before = hallFile();
    // The link, the key and the close event each reach the dialog by a different path, so each
    // gets a fresh dialog. The close event is sent directly because the dialog is not on screen.
    const std::function<void(frmFrameProperties&)> ways[] = {
        [](frmFrameProperties& d) { d.lblStatusBarLink[1]->clicked(); },
        [](frmFrameProperties& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](frmFrameProperties& d) {
            QCloseEvent event;
            QApplication::sendEvent(&d, &event);
        },
    };
    for (const auto& cancel : ways) {
        auto dialog = open();
        // Change something first, so that there would be new values to write if one of the ways
        // saved the frame.
        dialog->CheckTIMER->setChecked(true);
        dialog->comboTimerDestination->setCurrentIndex(0);
        dialog->CheckTransition->setChecked(true);
        cancel(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    // A QDialog's result is Rejected from the start, so the loop's check alone does not show that
    // a dialog ended. This count of finished signals does.
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(hallFile(), before);
    EXPECT_EQ(setting(storage::ProjectSectionKey::DefaultFadeDurationFrame), QStringLiteral("unset"));
    EXPECT_EQ(setting(storage::ProjectSectionKey::DefaultTransitionDurationFrame), QStringLiteral("unset"));
}

TEST_F(FrameDialog, OkSavesTheFrameStoresTheDefaultsAndRenewsTheThumbnailOnlyWhileTheFramesWindowShows)
{
    auto dialog = open();
    dialog->txtFadeDuration->setText(QStringLiteral("2.5"));
    // A comma is accepted as the decimal sign: "0,4" seconds is saved in the frame as 400
    // milliseconds. The project default for transitions stays unset in this round because the
    // transition box is not checked, while the fade duration is stored without such a condition.
    dialog->txtTransitionDuration->setText(QStringLiteral("0,4"));
    dialog->lblStatusBarLink[0]->clicked();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(setting(storage::ProjectSectionKey::DefaultFadeDurationFrame), QStringLiteral("2.5"));
    EXPECT_EQ(setting(storage::ProjectSectionKey::DefaultTransitionDurationFrame), QStringLiteral("unset"));
    EXPECT_TRUE(thumbnails.isEmpty());
    const storage::FrameSettings saved = storage::LoadFrameSettingsFile(project->file(QStringLiteral("Frames/Hall.fme")));
    EXPECT_EQ(saved.groupsRead, 10);
    EXPECT_EQ(saved.TransitionDuration, 400);

    // Second round, with the frames window reported as visible. The dialog reads back the 400 ms
    // saved before, and as the transition is now checked, OK also stores the default, written with
    // a point: "0.4".
    framesWindowVisible = true;
    dialog = open();
    dialog->CheckTIMER->setChecked(true);
    dialog->comboTimerDestination->setCurrentIndex(dialog->comboTimerDestination->findText(QStringLiteral("Garden")));
    dialog->CheckTransition->setChecked(true);
    dialog->txtSeconds->setText(QStringLiteral("1"));
    // Shown first, so that the later check for an invisible dialog proves that OK has closed it.
    dialog->show();
    dialog->ClickOK();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(setting(storage::ProjectSectionKey::DefaultTransitionDurationFrame), QStringLiteral("0.4"));
    EXPECT_EQ(thumbnails, QStringList({"Hall"}));

    // Opening it again and pressing OK leaves the file as it was.
    const QByteArray before = hallFile();
    open()->ClickOK();
    EXPECT_EQ(hallFile(), before);
}

TEST_F(FrameDialog, AFailedCheckSelectsItsTabAndKeepsTheDialogOpen)
{
    auto dialog = open();
    dialog->checkVBScript->setChecked(true);
    dialog->txtVBScript->setPlainText(QStringLiteral("Action.Quit"));
    // Two entries are wrong at once. Only the script leads to a message box and to its tab, number
    // 3 (advanced); the width of 5 is back at 640 by the time OK returns, without a box of its
    // own.
    dialog->txtVideo[2]->setText(QStringLiteral("5"));
    dialog->ClickOK();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(dialog->SSTab1->currentIndex(), 3);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Invalid VBScript Command"));
    EXPECT_EQ(dialog->txtVideo[2]->text(), QStringLiteral("640"));
}

TEST_F(FrameDialog, ADamagedFileAsksBeforeOkReplacesItAndAFailedSaveKeepsTheDialogOpen)
{
    // The file breaks off after its second line. Loading reports the error and takes over nothing
    // from the part that could be read: the picture label keeps its prompt instead of showing
    // hall.jpg.
    project->writeFile(QStringLiteral("Frames/Hall.fme"), "1\r\n\"hall.jpg\"\r\n");
    auto dialog = open();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Error loading frame properties."));
    EXPECT_EQ(dialog->ARPictureSelect->text(), QStringLiteral("Click here to select a file..."));
    dialog->optBackground[0]->setChecked(true);
    // The answer must be queued before ClickOK(), which asks its question and uses the answer
    // within the call. After Cancel the damaged file has to be unchanged to the byte.
    boxes.queueAnswer(platform::AnswerCancel);
    dialog->ClickOK();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(hallFile(), QByteArray("1\r\n\"hall.jpg\"\r\n"));

    // A folder where the file should be: the save fails and the dialog stays.
    QFile::remove(project->file(QStringLiteral("Frames/Hall.fme")));
    // The file was removed first because no folder can be created under a name that a file still
    // holds.
    QDir().mkpath(project->file(QStringLiteral("Frames/Hall.fme")));
    boxes.clear();
    dialog->ClickOK();
    EXPECT_EQ(closed, 0);
    ASSERT_FALSE(boxes.shown().isEmpty());
    // Only the last box is checked, since others may come before it. The assertion above keeps
    // last() from being called on an empty list.
    EXPECT_TRUE(boxes.shown().last().text.startsWith(QStringLiteral("Unable to save frame information.\n\n")));
    // The project defaults are written only when the frame could be saved, so a failed save leaves
    // them unset too.
    EXPECT_EQ(setting(storage::ProjectSectionKey::DefaultFadeDurationFrame), QStringLiteral("unset"));
}

TEST_F(FrameDialog, OlderSoundDataIsAnnouncedOnceAndResavedInTheChannels)
{
    // The older layout names its sound in a line of its own, here the fifth. On loading, bell.wav
    // is moved to the row with index 5 of the audio lists and a message box announces it.
    project->writeFile(QStringLiteral("Frames/Hall.fme"),
                       "0\r\n0\r\n#FALSE#\r\n#FALSE#\r\n\"bell.wav\"\r\n#FALSE#\r\n4\r\n\"\"\r\n\"\"\r\n#TRUE#\r\n");
    auto dialog = open();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("OBSOLETE DATA FOUND"));
    EXPECT_EQ(dialog->ComboAudio[5]->currentText(), QStringLiteral("Play bell.wav"));
    EXPECT_FALSE(dialog->lblVolume->isHidden());
    dialog->ClickOK();
    // Forget the first announcement, so that an empty list after the reopening shows that the file
    // saved by OK no longer counts as older data.
    boxes.clear();
    dialog = open();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(dialog->ComboAudio[5]->currentText(), QStringLiteral("Play bell.wav"));
}

TEST_F(FrameDialog, EveryTabShowsItsTextsWholeWithEveryGroupOpen)
{
    for (const int platform : {0, 1}) {
        storage::ProjectSettings().TargetPlatform = platform;
        auto dialog = openWithEveryGroup();
        dialog->show();
        // The texts are measured in a window that is really on screen, since sizes and visibility
        // are settled only when it is shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        const QString names[] = {"general", "action", "audio", "advanced", "plugins"};
        for (int page = 0; page < 5; ++page) {
            kit::SelectTabByNumber(dialog.get(), page);
            // Switching tabs leaves layout and paint events in the queue. They have to run before
            // the texts are measured and the picture is taken.
            QApplication::processEvents();
            const QString name = (platform ? QStringLiteral("frame-properties-handheld-") : QStringLiteral("frame-properties-")) + names[page];
            EXPECT_EQ(kit_test::TextFitProblems(dialog.get()), QStringList()) << name.toStdString();
            kit_test::SaveScreenshot(dialog.get(), name);
            if (platform)
                break; // only the General tab opens
        }
    }
}

namespace {

// The plugin editor's page on the Plugins tab, as the editor installs it, without plugins.
class PluginPageOnTab : public FramePluginPage {
public:
    // The page is created without a parent and is not deleted by this class. Once the dialog has
    // put it on the tab it belongs to the dialog's widget tree, where the test finds it with
    // findChild(), so the pointer is good only as long as that tree exists.
    PluginPageOnTab() : page_(new authoring::PluginPage) { page_->Prepare(authoring::PluginPageKind::Frame, {}); }
    QWidget* widget() override { return page_; }
    QString GetPluginsData() override { return page_->GetPluginsData(); }
    void SetPluginsData(const QString& data) override { page_->SetPluginsData(data); }

private:
    authoring::PluginPage* page_;
};

} // namespace

TEST_F(FrameDialog, ThePluginPageFillsThePluginsTabWithoutScrolling)
{
    // Measured before the hook is set, so this is the height of a dialog without the page, to
    // compare with later.
    const int height = open()->height();
    FramePropertiesHooksInUse().pluginPage = [](frmFrameProperties&) -> std::unique_ptr<FramePluginPage> {
        return std::make_unique<PluginPageOnTab>();
    };
    auto dialog = open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    kit::SelectTabByNumber(dialog.get(), 4);
    QApplication::processEvents();
    auto* page = dialog->findChild<authoring::PluginPage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    auto* scroller = page->findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
    EXPECT_TRUE(page->txtNoPlugins()->isVisible());
    // A maximum of 0 means that the text box has nothing to scroll: its whole text fits.
    EXPECT_EQ(page->txtNoPlugins()->verticalScrollBar()->maximum(), 0);
    // The page takes the tab's room and leaves the dialog as tall as it is without it.
    EXPECT_EQ(dialog->height(), height);
    EXPECT_GE(page->height(), page->picPlugins()->height());
    EXPECT_EQ(kit_test::TextFitProblems(dialog.get()), QStringList());
}

TEST_F(FrameDialog, OkWithoutAChangeKeepsAMultiLineScriptWithItsCrLfByteForByte)
{
    // The file keeps quotation marks as bars and ends lines with CR LF, while the editor shows
    // real quotes and single line feeds. The test needs both conversions to be exact opposites:
    // |Bell.wav| becomes "Bell.wav" on loading and |Bell.wav| again on OK.
    const QString script = QStringLiteral("If Score = 5 Then\r\n  Action.PlaySound |Bell.wav|\r\nEnd If");
    storage::FrameSettings settings = storage::LoadFrameSettingsFile(project->file(QStringLiteral("Frames/Hall.fme")));
    settings.FadeDuration = 1500;
    settings.TransitionDuration = 500;
    settings.RunScript = true;
    settings.Script = script;
    storage::SaveFrameSettingsFile(project->file(QStringLiteral("Frames/Hall.fme")), settings);
    // Reads the file again at each call, so every check sees what is on disk and not what the
    // dialog holds.
    const auto savedScript = [this] {
        return storage::LoadFrameSettingsFile(project->file(QStringLiteral("Frames/Hall.fme"))).Script;
    };
    auto dialog = open();
    EXPECT_EQ(dialog->txtVBScript->toPlainText(), "If Score = 5 Then\n  Action.PlaySound \"Bell.wav\"\nEnd If");
    dialog->ClickOK();
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << qPrintable(boxes.shown().isEmpty() ? QString() : boxes.shown()[0].text);
    EXPECT_EQ(savedScript().toStdString(), script.toStdString());
    // From then on OK without a change leaves the whole file as it is.
    const QByteArray before = hallFile();
    open()->ClickOK();
    EXPECT_EQ(hallFile(), before);

    // A changed script is stored with CR LF too.
    dialog = open();
    // appendPlainText() starts a new line by itself, so the editor gains one line feed and the
    // text. The file must then have exactly "\r\nScore = 0" added, with no line end after it.
    dialog->txtVBScript->appendPlainText(QStringLiteral("Score = 0"));
    dialog->ClickOK();
    EXPECT_EQ(savedScript().toStdString(), (script + QStringLiteral("\r\nScore = 0")).toStdString());
}

TEST_F(FrameDialog, EveryTabLooksAsRecorded)
{
    for (const int platform : {0, 1}) {
        storage::ProjectSettings().TargetPlatform = platform;
        auto dialog = openWithEveryGroup();
        dialog->txtPath->setText(QStringLiteral("/tmp/Castle/Frames/Hall.fme")); // the temporary folder's name aside
        const QString names[] = {"general", "action", "audio", "advanced", "plugins"};
        // A handheld project can open only the first tab, so there is one picture for it and five
        // for the other platform.
        for (int page = 0; page < (platform ? 1 : 5); ++page) {
            kit::SelectTabByNumber(dialog.get(), page);
            window_pictures::ExpectRecordedPicture(
                dialog.get(), (platform ? QStringLiteral("frame-properties-handheld-") : QStringLiteral("frame-properties-")) + names[page]);
        }
    }
}

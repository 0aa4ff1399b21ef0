// The frame properties dialog's timer as a player meets it: the dialog sets the sample's first
// frame to open another one after a second with a transition, and `run`, copied beside the game,
// shows the first frame and then the other one without any click.
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "properties/windows/frmFrameProperties.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Copies each file below from, hidden ones included, to the same relative place under to. The
// parent folder is made first because QFile::copy doesn't create one. An empty folder isn't
// recreated, a target that already exists counts as a failure, and the first failure ends the copy
// with the earlier files left in place.
bool CopyFolder(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        // The relative path is appended as it is, so to must end with a slash: ".../game/" and
        // "Frames/a.dat" give ".../game/Frames/a.dat".
        const QString target = to + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

TEST(FrameTimerEndToEnd, RunShowsTheFrameAndThenTheTimersDestination)
{
    const QStringList missing = run_e2e::XSession::MissingTools();
    if (!missing.isEmpty())
        GTEST_SKIP() << "needs " << missing.join(QStringLiteral(", ")).toStdString();
    run_e2e::XSession x;
    QString error;
    ASSERT_TRUE(x.start(&error)) << error.toStdString();

    QTemporaryDir work;
    const QString game = work.path() + QStringLiteral("/game/");
    ASSERT_TRUE(CopyFolder(QStringLiteral(VH_SAMPLES_DIR "/") + QString::fromLatin1(sample_game::GameFolder) + u'/', game));
    // The settings root is shared by the whole process, so it points into the temporary folder
    // before the project is loaded and is reset once the dialog is done.
    platform::SettingsStore::SetDefaultRootFolder(work.path() + QStringLiteral("/store/"));
    storage::SetProjectPaths(game);
    // An empty optional is the good outcome here.
    ASSERT_FALSE(storage::LoadProjectInformation().has_value());

    {
        platform::ScopedRecordingMessageBox boxes;
        properties::frmFrameProperties dialog;
        dialog.SetTab();
        dialog.LoadFrameProperties(QStringLiteral("Courtyard"));
        dialog.CheckTIMER->setChecked(true);
        dialog.txtSeconds->setText(QStringLiteral("1"));
        // findText gives -1 for a frame that isn't listed, which would leave the combo without a
        // selection.
        dialog.Combo3->setCurrentIndex(dialog.Combo3->findText(QStringLiteral("Hall")));
        dialog.CheckTransition->setChecked(true);
        dialog.ClickOK();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << (boxes.shown().isEmpty() ? std::string() : boxes.shown().last().text.toStdString());
    }
    platform::SettingsStore::SetDefaultRootFolder(QString());

    run_e2e::RunningGame player(QStringLiteral(VH_RUN_PROGRAM), game, QString::fromLatin1(sample_game::GameTitle));
    ASSERT_TRUE(player.ok()) << player.error().toStdString();
    ASSERT_TRUE(player.start(x.display()));
    const QString started = run_e2e::PlayFromTheTitleScreen(x, player, 0, QStringLiteral("FrameTimerEndToEnd"));
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    const auto window = x.waitForWindow(run_e2e::GameWindowPattern(), 5000);
    ASSERT_TRUE(window.has_value());
    QImage screen;
    // The wait of 10 seconds leaves room for the one-second timer and the transition. It is an
    // EXPECT, so a failure still reaches killGroup below.
    EXPECT_TRUE(run_e2e::WaitForScene(x, run_e2e::SceneOrigin(*window), QStringLiteral("Hall"), -1, 10000, &screen))
        << "the timer did not open Hall; screenshot "
        << run_e2e::SaveForDiagnosis(screen, QStringLiteral("FrameTimerEndToEnd.hall")).toStdString();
    player.killGroup();
}

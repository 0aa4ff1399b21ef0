// The sample game as a player gets it: the installer script written for it, compiled by
// Data/setup-compiler, installed silently by the installer it made into a fresh folder with a
// private applications folder, then the installed program plays its title screen and first two
// frames; the uninstaller removes it again.
#include "GameInstaller.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "Waits.h"
#include "XSession.h"

#include "distribution/InstallerScript.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using run_e2e::RunProgram;
using run_e2e::XSession;

// The sample's installer script, its runtime copy staged in a build folder.
distribution::InstallerScriptInput SampleInstallerInput(const QString& root, const distribution::DistributionOptions& options)
{
    return run_e2e::WriteInstallerScript(QStringLiteral(VH_SAMPLES_DIR "/") + QString::fromLatin1(sample_game::GameFolder),
                                         root, options);
}

} // namespace

TEST(InstalledGame, SilentInstallPlaysTheFirstTwoFramesAndUninstalls)
{
    const QStringList missing = XSession::MissingTools();
    if (!missing.isEmpty())
        GTEST_SKIP() << "needs " << missing.join(QStringLiteral(", ")).toStdString();
    QTemporaryDir temp;
    const QString root = temp.path() + u'/';
    // The distribution options name the sample's key picture as the program icon.
    distribution::DistributionOptions options;
    options.ProgramIcon = QStringLiteral("Key.ico");
    const distribution::InstallerScriptInput input = SampleInstallerInput(root, options);
    ASSERT_EQ(input.SoftwareTitle, QString::fromLatin1(sample_game::GameTitle));
    QString output;
    ASSERT_EQ(RunProgram(QStringLiteral(VH_SETUP_COMPILER), {QStringLiteral("/cc"), distribution::InstallerScriptPath(input)}, root + "xdg", &output), 0)
        << output.toStdString();
    const QString installed = root + QStringLiteral("installed");
    ASSERT_EQ(RunProgram(input.application.UserDataPath + QStringLiteral("Output/Setup"),
                         {QStringLiteral("--silent"), QStringLiteral("--dir"), installed}, root + "xdg", &output), 0)
        << output.toStdString();
    EXPECT_TRUE(QFileInfo(installed + u'/' + input.SoftwareTitle).isExecutable());
    EXPECT_EQ(QDir(root + "xdg/applications").entryList(QDir::Files).size(), 2);
    // The game's desktop entry names an icon that a desktop shows: a PNG of the program icon.
    QString iconPath;
    for (const QString& name : QDir(root + "xdg/applications").entryList(QDir::Files)) {
        QFile entry(root + "xdg/applications/" + name);
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = entry.readAll().split('\n');
        if (std::any_of(lines.begin(), lines.end(), [](const QByteArray& line) { return line.contains("--uninstall"); }))
            continue;
        for (const QByteArray& line : lines)
            if (line.startsWith("Icon="))
                iconPath = QString::fromUtf8(line.mid(5));
    }
    EXPECT_EQ(iconPath, installed + QStringLiteral("/Key.ico.png"));
    QImageReader iconReader(iconPath);
    EXPECT_EQ(iconReader.format(), "png");
    const QImage icon = iconReader.read();
    const QImage original(QStringLiteral(VH_SAMPLES_DIR "/") + QString::fromLatin1(sample_game::GameFolder) + QStringLiteral("/Areas/Key.ico"));
    ASSERT_FALSE(original.isNull());
    EXPECT_GE(icon.width(), original.width());
    EXPECT_GT(icon.width(), 0);

    {
        XSession x;
        QString error;
        ASSERT_TRUE(x.start(&error)) << error.toStdString();
        run_e2e::RunningGame game(installed + u'/' + input.SoftwareTitle, installed, input.SoftwareTitle);
        ASSERT_TRUE(game.ok()) << game.error().toStdString();
        ASSERT_TRUE(game.start(x.display()));
        const QString failure = run_e2e::PlayFromTheTitleScreen(x, game, 1, QStringLiteral("InstalledGame"));
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        game.killGroup();
    }

    ASSERT_EQ(RunProgram(installed + QStringLiteral("/unins000"), {QStringLiteral("--uninstall"), QStringLiteral("--silent")}, root + "xdg", &output), 0)
        << output.toStdString();
    EXPECT_TRUE(QDir(root + "xdg/applications").entryList(QDir::Files).isEmpty());
}

// The wizard of the same installer on a private X server, walked with the keyboard: every page
// saved as a screenshot (InstalledGame.page*.png in the build folder) and the back colour checked
// around the pages.
TEST(InstalledGame, WizardWalkedWithTheKeyboardInstallsTheGame)
{
    const QStringList missing = XSession::MissingTools();
    if (!missing.isEmpty())
        GTEST_SKIP() << "needs " << missing.join(QStringLiteral(", ")).toStdString();
    QTemporaryDir temp;
    const QString root = temp.path() + u'/';
    distribution::DistributionOptions options;
    options.WizardBackColor = QStringLiteral("Navy");
    options.LicenseFile = QStringLiteral("Licence.txt");
    options.ReadmeFile = QStringLiteral("ReadMe.txt");
    options.CreateReadmeIcon = true;
    const distribution::InstallerScriptInput input = SampleInstallerInput(root, options);
    QString output;
    ASSERT_EQ(RunProgram(QStringLiteral(VH_SETUP_COMPILER), {QStringLiteral("/cc"), distribution::InstallerScriptPath(input)}, root + "xdg", &output), 0)
        << output.toStdString();

    XSession x;
    QString error;
    ASSERT_TRUE(x.start(&error)) << error.toStdString();
    QProcess setup;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + "xdg");
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), root);
    setup.setProcessEnvironment(environment);
    setup.start(input.application.UserDataPath + QStringLiteral("Output/Setup"), {});
    const auto window = x.waitForWindow(QStringLiteral("^Setup - "), run_e2e::EffectTimeoutMs);
    ASSERT_TRUE(window) << "no wizard: " << setup.readAllStandardError().toStdString();
    // Each page once it shows (the window changed from the page before) and stands still.
    QImage before;
    auto page = [&](const QString& name) {
        QImage screen;
        if (before.isNull()) {
            EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the wizard's page " + name, window->geometry, &screen));
        } else {
            EXPECT_TRUE(run_e2e::WaitForChangedScreen(x, "the wizard's page " + name, before, window->geometry, &screen));
        }
        before = screen;
        run_e2e::SaveForDiagnosis(screen.copy(window->geometry), QStringLiteral("InstalledGame.page-") + name);
        EXPECT_EQ(screen.pixelColor(window->geometry.topLeft() + QPoint(3, 3)), QColor(0, 0, 128)) << name.toStdString();
    };
    const QString installedProgram = root + QStringLiteral("xdg/") + input.SoftwareTitle + u'/' + input.SoftwareTitle;
    page(QStringLiteral("1-welcome"));
    x.pressKey(*window, QStringLiteral("Return"));
    page(QStringLiteral("2-licence"));
    x.pressKey(*window, QStringLiteral("alt+a"));
    x.pressKey(*window, QStringLiteral("Return"));
    page(QStringLiteral("3-folder"));
    x.pressKey(*window, QStringLiteral("Return"));
    // The files are copied, then the last page shows.
    EXPECT_TRUE(run_e2e::WaitFor(x, "the game installed", [&] { return QFileInfo(installedProgram).isExecutable(); }));
    page(QStringLiteral("4-finish"));
    x.pressKey(*window, QStringLiteral("alt+v")); // no README viewer on the test server
    x.pressKey(*window, QStringLiteral("Return"));
    ASSERT_TRUE(setup.waitForFinished(run_e2e::EffectTimeoutMs));
    EXPECT_EQ(setup.exitCode(), 0);
    const QString installed = root + QStringLiteral("xdg/") + input.SoftwareTitle;
    EXPECT_TRUE(QFileInfo(installed + u'/' + input.SoftwareTitle).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(installed + QStringLiteral("/ReadMe.txt")));
}

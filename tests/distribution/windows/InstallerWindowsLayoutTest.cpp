// No text of the installer windows is cut or covered: every visible caption fits its control, and
// no two visible captions overlap, on each tab of the options window and in each phase of the
// builder window. Each state is saved as a picture (InstallerWindows.*.png in the test's folder)
// for a look under a real X server.
#include "../InstallerBuildFixture.h"
#include "../../kit/BoxFit.h"
#include "tests/fixtures_support/windows/WindowPictures.h"

#include "distribution/windows/frmCompile.h"
#include "distribution/windows/frmCompileProperties.h"
#include "kit/SkinnedTabs.h"
#include "storage/MultiCdPlay.h"
#include "storage/ProjectSettings.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace distribution;

namespace {

bool ShownIn(const QWidget* widget, const QWidget* window)
{
    return widget->isVisibleTo(window) && widget->isVisible();
}

QRect InWindow(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The captions that are cut, stick out of the window or overlap another caption.
QStringList LayoutFaults(QWidget* window)
{
    QStringList faults;
    QList<std::pair<QString, QRect>> captions;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!ShownIn(widget, window))
            continue;
        QString text;
        bool cut = false;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
            if (text.isEmpty())
                continue;
            const QRect inside = label->contentsRect();
            if (label->wordWrap())
                cut = label->heightForWidth(label->width()) > label->height() + 1;
            else
                cut = label->fontMetrics().horizontalAdvance(text) > inside.width() + 1
                    || label->fontMetrics().height() > inside.height() + 1;
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
            if (text.isEmpty() || widget->objectName().startsWith("qt_"))
                continue;
            cut = button->sizeHint().width() > button->width() || button->sizeHint().height() > button->height() + 2;
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            text = combo->currentText();
            cut = combo->fontMetrics().horizontalAdvance(text) + 24 > combo->width();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            text = edit->text();
            cut = edit->fontMetrics().horizontalAdvance(text) + 8 > edit->width();
        } else {
            continue;
        }
        const QRect place = InWindow(widget, window);
        if (cut)
            faults << "cut: " + text;
        if (!window->rect().contains(place))
            faults << "outside the window: " + text;
        captions.append({text, place});
    }
    for (int i = 0; i < captions.size(); ++i) {
        for (int j = i + 1; j < captions.size(); ++j) {
            if (captions[i].second.intersects(captions[j].second))
                faults << "overlap: " + captions[i].first + " / " + captions[j].first;
        }
    }
    return faults;
}

void Save(QWidget* window, const QString& name)
{
    window->grab().save(QCoreApplication::applicationDirPath() + "/InstallerWindows." + name + ".png");
}

// The project open, and one volume, the root, whatever the machine mounts.
struct LayoutFixture : distribution_test::BuildFixture {
    LayoutFixture()
    {
        storage::MultiCdPlaySeams().listDrives = [] { return QList<storage::DriveInfo>{{"/", storage::DriveType::Fixed}}; };
        storage::ProjectPaths() = input.project;
        storage::ApplicationPaths() = input.application;
        storage::ProjectSettings().SoftwareTitle = "The Hall of the Mountain King";
    }
    ~LayoutFixture()
    {
        storage::ResetProjectPaths();
        storage::ApplicationPaths() = {};
        storage::ClearProjectSettings();
        storage::MultiCdPlaySeams().listDrives = nullptr;
    }
};

} // namespace

TEST(InstallerWindowsLayout, NoCaptionOfTheOptionsWindowIsCutOrCovered)
{
    LayoutFixture fixture;
    frmCompileProperties window;
    window.SetTab();
    window.LoadCompileProperties();
    window.show();
    for (int mode : {1, 3}) {
        window.chkDistributionMode[static_cast<std::size_t>(mode)]->setChecked(true);
        for (int tab = 0; tab < window.SSTab1->count(); ++tab) {
            if (mode == 3 && tab > 0)
                break;
            kit::SelectTabByNumber(&window, tab);
            QCoreApplication::processEvents();
            const QString state = QString("options.mode%1.tab%2").arg(mode).arg(tab);
            EXPECT_EQ(LayoutFaults(&window), QStringList()) << state.toStdString();
            Save(&window, state);
        }
    }
}

TEST(InstallerWindowsLayout, NoCaptionOfTheBuilderWindowIsCutOrCovered)
{
    LayoutFixture fixture;
    frmCompile window;
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(LayoutFaults(&window), QStringList()) << "idle";
    Save(&window, "builder.idle");
    window.job().showPhase(InstallerBuildJob::Phase::Compiling);
    window.job().enableCommands(false);
    window.job().progress(40);
    QCoreApplication::processEvents();
    EXPECT_EQ(LayoutFaults(&window), QStringList()) << "compiling";
    Save(&window, "builder.compiling");
    window.job().showPhase(InstallerBuildJob::Phase::Assembling);
    QCoreApplication::processEvents();
    EXPECT_EQ(LayoutFaults(&window), QStringList()) << "assembling";
    Save(&window, "builder.assembling");
    // The builder's title bar, bottom bar and folder tree, as the author sees them idle.
    window.job().showPhase(InstallerBuildJob::Phase::Idle);
    window.job().enableCommands(true);
    EXPECT_EQ(kit_test::WindowProblems(&window, "create-installation").join('\n').toStdString(), "");
}

// The box that asks before the build ("ready") and the closing box that names the installer.
TEST(InstallerWindowsLayout, TheReadyAndClosingBoxesShowTheirTextsUnclipped)
{
    NEEDS_SETUP_COMPILER();
    distribution_test::BuildFixture fixture;
    fixture.boxes.queueAnswer(platform::AnswerOk);
    ASSERT_EQ(fixture.build(0, "A Game With A Rather Long Name Setup"), InstallerBuildJob::Outcome::Completed)
        << fixture.texts().join("\n|").toStdString();
    ASSERT_GE(fixture.boxes.shown().size(), 2);
    EXPECT_TRUE(fixture.boxes.shown().first().text.contains("ready to create a setup file"));
    EXPECT_EQ(kit_test::PlainBoxProblems(fixture.boxes.shown().first(), "installer-ready").join('\n').toStdString(), "");
    EXPECT_TRUE(fixture.boxes.shown().last().text.contains("successfully created"));
    EXPECT_EQ(kit_test::PlainBoxProblems(fixture.boxes.shown().last(), "installer-closing").join('\n').toStdString(), "");
}

TEST(InstallerWindowsLayout, TheOptionsAndBuilderWindowsLookAsRecorded)
{
    LayoutFixture fixture;
    QTemporaryDir messages; // no wizard languages beside the default, whatever other tests put in the shared folder
    storage::ApplicationPaths().MessagesPath = messages.path() + "/";
    {
        frmCompileProperties window;
        window.SetTab();
        window.LoadCompileProperties();
        for (int mode : {1, 3}) {
            window.chkDistributionMode[static_cast<std::size_t>(mode)]->setChecked(true);
            for (int tab = 0; tab < (mode == 3 ? 1 : window.SSTab1->count()); ++tab) {
                kit::SelectTabByNumber(&window, tab);
                window_pictures::ExpectRecordedPicture(&window, QString("installer-options-mode%1-tab%2").arg(mode).arg(tab));
            }
        }
    }
    frmCompile window;
    // The folder list shows the folders of the machine (from the test's home up): left out.
    window_pictures::ExpectRecordedPicture(&window, "installer-builder-idle", {}, {window.lstFolders->viewport()});
    window.job().showPhase(InstallerBuildJob::Phase::Compiling);
    window.job().enableCommands(false);
    window.job().progress(40);
    window_pictures::ExpectRecordedPicture(&window, "installer-builder-compiling");
}

// The installer's wizard driven offscreen: its pages in order, the licence that must be accepted,
// the back colour, a messages file's texts, the install itself and the README on finishing.
#include "installer/SetupCompiler.h"
#include "installer/windows/InstallerWizard.h"
#include "platform/MessageBox.h"

#include "TempFolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace installer;
using namespace platform;

namespace {

// Finds a button by its exact text, with the "&" of its shortcut, and passes over hidden ones.
// Returns null when none matches.
QPushButton* Button(QWidget& wizard, const QString& text)
{
    for (QPushButton* button : wizard.findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace

TEST(InstallerWizard, WalksItsPagesInstallsAndShowsTheReadme)
{
    TempFolder temp;
    // The folder page's default and the desktop entries depend on this, so it is set before the
    // wizard is made.
    qputenv("XDG_DATA_HOME", temp.file("xdg").toUtf8());
    temp.write("project/ReadMe.txt", "read me");
    temp.write("project/play", "#!/bin/sh\n");
    temp.write("texts/Licence.txt", "You may play.");
    temp.write("texts/Before.txt", "Before.");
    temp.write("texts/After.txt", "After.");
    // Only the Next button gets a new text, so "&Install" and "&Finish" keep their built-in
    // wording below. The unknown key must be passed over without stopping the compile.
    temp.write("texts/German.isl", "[Messages]\r\nButtonNext=&Weiter >\r\nUnknownKey=x\r\n");
    const QString script = temp.write("build/Game.iss",
        QStringLiteral("[Setup]\r\nAppName=Hall Game\r\nDefaultDirName={pf}\\Hall Game\r\nSourceDir=%1\r\nBackColor=clNavy\r\n"
                       "LicenseFile=%2Licence.txt\r\nInfoBeforeFile=%2Before.txt\r\nInfoAfterFile=%2After.txt\r\nMessagesFile=%2German.isl\r\n"
                       "[Files]\r\nSource: \"ReadMe.txt\"; DestDir: \"{app}\"; Flags: isreadme\r\nSource: \"play\"; DestDir: \"{app}\"\r\n")
            .arg(temp.file("project/"), temp.file("texts/")).toLatin1());
    SetupCompileOptions options;
    options.installerProgram = temp.write("program", "program");
    const OpenedSetup setup = OpenSetup(CompileSetupScript(script, options)[0], {});

    InstallerWizard wizard(setup);
    QStringList opened;
    // Records the path in place of opening the document, so the test starts no viewer.
    wizard.openDocument = [&](const QString& path) { opened << path; };
    wizard.show();
    EXPECT_EQ(wizard.palette().color(QPalette::Window), QColor(0, 0, 128));
    // The palette tells what was asked for; the grabbed pixel shows that the colour is really
    // painted.
    EXPECT_EQ(wizard.grab().toImage().pixelColor(2, 2), QColor(0, 0, 128));
    EXPECT_EQ(wizard.pageIndex(), InstallerWizard::Welcome);
    // One button serves the whole walk and changes its text from page to page, so the pointer
    // found here stays in use.
    QPushButton* next = Button(wizard, "&Weiter >");
    ASSERT_NE(next, nullptr);
    next->click();
    ASSERT_EQ(wizard.pageIndex(), InstallerWizard::Licence);
    // The licence page holds Next back until the first radio button, the one that accepts, is
    // chosen.
    EXPECT_FALSE(next->isEnabled());
    wizard.findChildren<QRadioButton*>().first()->setChecked(true);
    EXPECT_TRUE(next->isEnabled());
    next->click();
    EXPECT_EQ(wizard.pageIndex(), InstallerWizard::InfoBefore);
    next->click();
    ASSERT_EQ(wizard.pageIndex(), InstallerWizard::Folder);
    QLineEdit* folder = wizard.findChild<QLineEdit*>();
    EXPECT_EQ(folder->text(), temp.file("xdg/Hall Game"));
    // Differs from the default folder, so finding ReadMe.txt below "chosen" shows that the typed
    // text decides where the game goes.
    folder->setText(temp.file("chosen"));
    EXPECT_EQ(next->text(), "&Install");
    // The install runs within this click: the next line already sees it done, and the wizard has
    // moved on to the InfoAfter page.
    next->click();
    EXPECT_TRUE(wizard.installed());
    EXPECT_EQ(wizard.pageIndex(), InstallerWizard::InfoAfter);
    EXPECT_EQ(temp.read("chosen/ReadMe.txt"), "read me");
    next->click();
    ASSERT_EQ(wizard.pageIndex(), InstallerWizard::Finish);
    EXPECT_EQ(next->text(), "&Finish");
    next->click();
    // The "isreadme" flag marks the file, and finishing opens its installed copy, not the one in
    // the project.
    EXPECT_EQ(opened, QStringList{temp.file("chosen/ReadMe.txt")});
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    qunsetenv("XDG_DATA_HOME");
}

TEST(InstallerWizard, CancelAsksBeforeLeaving)
{
    TempFolder temp;
    temp.write("project/a.txt", "a");
    const QString script = temp.write("build/Game.iss",
        QStringLiteral("[Setup]\r\nAppName=Hall Game\r\nDefaultDirName={pf}\\Hall Game\r\nSourceDir=%1\r\n[Files]\r\nSource: \"a.txt\"; DestDir: \"{app}\"\r\n")
            .arg(temp.file("project/")).toLatin1());
    SetupCompileOptions options;
    options.installerProgram = temp.write("program", "program");
    const OpenedSetup setup = OpenSetup(CompileSetupScript(script, options)[0], {});
    InstallerWizard wizard(setup);
    wizard.show();
    // Answers the wizard's question from the queue, so no box waits for a user.
    ScopedRecordingMessageBox boxes;
    boxes.queueAnswer(AnswerNo);
    // Answering No must leave the wizard open with the question asked once; Yes on the second try
    // closes it without an install.
    Button(wizard, "Cancel")->click();
    EXPECT_TRUE(wizard.isVisible());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Exit Setup");
    boxes.queueAnswer(AnswerYes);
    Button(wizard, "Cancel")->click();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_FALSE(wizard.installed());
}

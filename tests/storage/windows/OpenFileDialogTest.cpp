#include "storage/windows/OpenFileDialog.h"

#include <QApplication>
#include <QColor>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <QList>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace storage;

namespace {

// Registers itself while it lives and unregisters on destruction, so a test needs just a local
// variable. An answer left unset stands for a cancelled dialog.
class ScriptedDialog : public OpenFileDialogService {
public:
    ScriptedDialog() { SetOpenFileDialogService(this); }
    ~ScriptedDialog() override { SetOpenFileDialogService(nullptr); }
    QStringList chooseFiles(const OpenFileRequest& request) override
    {
        // Recorded before the throw, so a failing call still leaves its request behind.
        requests.append(request);
        if (fail)
            throw std::runtime_error("dialog failed");
        // A list of several files wins over the single choice; with both empty the result is an
        // empty list, which means cancelled.
        if (!choices.isEmpty())
            return choices;
        return choice.isEmpty() ? QStringList() : QStringList{choice};
    }
    QString chooseSaveFile(const OpenFileRequest& request) override
    {
        requests.append(request);
        return choice;
    }
    std::optional<QColor> chooseColour(const QColor& initial) override
    {
        colours.append(initial);
        return colour;
    }
    std::optional<QString> askText(const QString& prompt, const QString&, const QString&) override
    {
        prompts.append(prompt);
        return text;
    }
    QString chooseFolder(QWidget*, const QString& prompt) override
    {
        prompts.append(prompt);
        return choice;
    }
    QList<OpenFileRequest> requests;
    QString choice;
    QStringList choices;
    std::optional<QColor> colour;
    QList<QColor> colours;
    std::optional<QString> text;
    QStringList prompts;
    bool fail = false;
};

} // namespace

TEST(OpenFileDialog, FiltersBecomeQtFilters)
{
    EXPECT_EQ(ToQtFileFilter("Icons (*.ico;*.cur)|*.ico;*.cur"), "Icons (*.ico;*.cur) (*.ico *.cur)");
    // The input alternates description and patterns between bars. Patterns split at semicolons
    // lose their spaces, *.* becomes *, and the pairs are joined by two semicolons.
    EXPECT_EQ(ToQtFileFilter("Pictures|*.bmp; *.jpg|All files|*.*"), "Pictures (*.bmp *.jpg);;All files (*)");
    EXPECT_EQ(ToQtFileFilter(""), "");
    // A description with no patterns after it is dropped.
    EXPECT_EQ(ToQtFileFilter("Odd|*.txt|Dangling"), "Odd (*.txt)");
}

TEST(OpenFileDialog, ShowsTheDialogAndClearsItsInitialFolder)
{
    ScriptedDialog dialog;
    OpenFileDialogInitialFolder() = "/home/user/Pictures/";
    dialog.choice = "/home/user/Pictures/a.bmp";
    EXPECT_EQ(ShowOpenFileDialog("Pictures|*.bmp", 4), "/home/user/Pictures/a.bmp");
    ASSERT_EQ(dialog.requests.size(), 1);
    EXPECT_EQ(dialog.requests[0].initialFolder, "/home/user/Pictures/");
    // The caller's flags are kept and FileMustExist is added to them.
    EXPECT_EQ(dialog.requests[0].flags, 4 + FileMustExist);
    EXPECT_EQ(dialog.requests[0].filter, "Pictures (*.bmp)");
    // The initial folder serves one call; the next request below therefore starts with an empty
    // one.
    EXPECT_EQ(OpenFileDialogInitialFolder(), "");

    dialog.choice.clear();
    EXPECT_EQ(ShowOpenFileDialog("Pictures|*.bmp", 0), "");
    EXPECT_EQ(dialog.requests[1].initialFolder, "");
    OpenFileDialogInitialFolder() = "/tmp/";
    dialog.fail = true;
    // An exception from the service ends as an empty answer, the same as a cancel, and the initial
    // folder is cleared on this path too.
    EXPECT_EQ(ShowOpenFileDialog("Pictures|*.bmp", 0), "");
    EXPECT_EQ(OpenFileDialogInitialFolder(), "");
}

TEST(CommonDialog, OpenSaveAndColourFillTheResultsOrCancel)
{
    ScriptedDialog dialog;
    CommonDialog cd;
    cd.Filter = "Packages|*.vh1";
    cd.DialogTitle = "Save";
    cd.Flags = OverwritePrompt;
    dialog.choice = "/home/user/Game.vh1";
    cd.ShowSave();
    EXPECT_EQ(cd.FileName, "/home/user/Game.vh1");
    EXPECT_EQ(cd.FileTitle, "Game.vh1");
    // Saving passes the flags unchanged: FileMustExist is not added, since the file may be new.
    EXPECT_EQ(dialog.requests[0].flags, OverwritePrompt);
    EXPECT_EQ(dialog.requests[0].title, "Save");

    // Cancel: an empty name, or with CancelError its own answer.
    dialog.choice.clear();
    cd.ShowSave();
    // The name from the earlier save must not survive a cancel, or the caller would take it for a
    // new choice.
    EXPECT_EQ(cd.FileName, "");
    cd.CancelError = true;
    try {
        cd.ShowOpen();
        FAIL() << "no cancel error";
    } catch (const CommonDialogCancelled&) {
        EXPECT_EQ(CommonDialogCancelled::Number, 32755);
    }

    // Several files: the folder, then the names, separated by nulls.
    cd.CancelError = false;
    cd.Flags = AllowMultiSelect;
    dialog.choices = {"/p/Pictures/a.bmp", "/p/Pictures/b.jpg"};
    cd.ShowOpen();
    // Built from pieces because a C string literal would end at its first null.
    EXPECT_EQ(cd.FileName, QString("/p/Pictures") + QChar(0) + "a.bmp" + QChar(0) + "b.jpg");

    // Color keeps red in the lowest byte and blue in the third. So 255 reaches the dialog as
    // QColor(255, 0, 0), and the blue answer comes back as 255 shifted left by 16 bits, 0xFF0000.
    cd.Color = 255; // red
    dialog.colour = QColor(0, 0, 255);
    cd.ShowColor();
    EXPECT_EQ(dialog.colours[0], QColor(255, 0, 0));
    EXPECT_EQ(cd.Color, 0xFF0000);
}

TEST(CommonDialog, InputBoxAndFolderPicker)
{
    ScriptedDialog dialog;
    dialog.text = "Anna";
    EXPECT_EQ(InputBox("Your name?", "Game"), std::optional<QString>("Anna"));
    dialog.text.reset();
    // A cancelled box gives no value at all, which keeps it apart from an empty text that was
    // confirmed.
    EXPECT_EQ(InputBox("Your name?", "Game"), std::nullopt);
    dialog.choice = "/home/user/out";
    // The chosen folder gets a closing slash, so a file name can be appended directly; a cancel
    // stays empty and does not turn into "/".
    EXPECT_EQ(BrowseForFolder(nullptr, "Choose the folder where you want to save the HTML files."), "/home/user/out/");
    dialog.choice.clear();
    EXPECT_EQ(BrowseForFolder(nullptr, "x"), "");
}

// The real open dialog shows its instruction inside, not only in its title (which a window manager
// cuts, and which shows nowhere without one); Escape chooses nothing.
TEST(QtOpenDialog, ShowsItsInstructionInsideAndCancelsOnEscape)
{
    storage::SetOpenFileDialogService(nullptr);
    storage::OpenFileRequest request;
    request.title = QStringLiteral("Choose one or more pictures (to select multiple pictures, hold down the Ctrl or Shift keys)");
    request.flags = storage::AllowMultiSelect;
    QString shown;
    bool visible = false;
    QTimer answer;
    answer.setInterval(10);
    // chooseFiles blocks in the dialog's own event loop, so the answer has to come from a timer
    // running inside it. A tick that finds no file dialog yet returns and leaves the work to the
    // next one.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        // Text and visibility are copied while the dialog is open, because both are checked after
        // chooseFiles has returned.
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblInstruction"))) {
            shown = label->text();
            visible = label->isVisible();
        }
        // QDialog handles Escape by rejecting, so this takes the same way out.
        dialog->reject();
    });
    answer.start();
    EXPECT_TRUE(storage::OpenFileDialogs().chooseFiles(request).isEmpty());
    EXPECT_EQ(shown, request.title);
    EXPECT_TRUE(visible);
}

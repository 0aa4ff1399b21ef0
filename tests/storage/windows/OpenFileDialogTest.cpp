#include "storage/windows/OpenFileDialog.h"

#include <QList>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace storage;

namespace {

class ScriptedDialog : public OpenFileDialogService {
public:
    ScriptedDialog() { SetOpenFileDialogService(this); }
    ~ScriptedDialog() override { SetOpenFileDialogService(nullptr); }
    QString chooseFile(const OpenFileRequest& request) override
    {
        requests.append(request);
        if (fail)
            throw std::runtime_error("dialog failed");
        return choice;
    }
    QList<OpenFileRequest> requests;
    QString choice;
    bool fail = false;
};

} // namespace

TEST(OpenFileDialog, FiltersBecomeQtFilters)
{
    EXPECT_EQ(ToQtFileFilter("Icons (*.ico;*.cur)|*.ico;*.cur"), "Icons (*.ico;*.cur) (*.ico *.cur)");
    EXPECT_EQ(ToQtFileFilter("Pictures|*.bmp; *.jpg|All files|*.*"), "Pictures (*.bmp *.jpg);;All files (*)");
    EXPECT_EQ(ToQtFileFilter(""), "");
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
    EXPECT_EQ(dialog.requests[0].flags, 4 + FileMustExist);
    EXPECT_EQ(dialog.requests[0].filter, "Pictures (*.bmp)");
    EXPECT_EQ(OpenFileDialogInitialFolder(), "");

    dialog.choice.clear();
    EXPECT_EQ(ShowOpenFileDialog("Pictures|*.bmp", 0), "");
    EXPECT_EQ(dialog.requests[1].initialFolder, "");
    OpenFileDialogInitialFolder() = "/tmp/";
    dialog.fail = true;
    EXPECT_EQ(ShowOpenFileDialog("Pictures|*.bmp", 0), "");
    EXPECT_EQ(OpenFileDialogInitialFolder(), "");
}

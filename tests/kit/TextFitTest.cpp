/*
 * Fills the message box, the status window and a skinned frame with long texts and expects
 * TextFitProblems to return an empty list for each, so that a failure prints the problems
 * themselves.
 */
#include "KitFixture.h"
#include "TextFit.h"

#include "kit/CheckBoxControl2.h"
#include "kit/VHSkinControl.h"
#include "kit/frmMessageBox.h"
#include "kit/frmStatusDisplay.h"

using namespace kit;
using kit_test::SaveScreenshot;
using kit_test::TextFitProblems;

TEST(TextFit, EveryKitWindowShowsItsTextsWhole)
{
    // Odd kinds add the never-again option and kind 4 the option list, so one loop covers the
    // icons and these layouts together.
    for (int kind = 0; kind <= 7; ++kind) {
        frmMessageBox box;
        platform::SkinnedMessageRequest request;
        // Two backslashes in the string break the line; the four in the text below leave an empty
        // line between the paragraphs.
        request.title = "Welcome to Varnholt\\\\A second title line";
        request.text = "This message explains a thing at some length, so that it wraps over a few lines."
                       "\\\\\\\\And a paragraph after an empty line.";
        request.buttons = {"OK", "  Cancel"};
        request.icon = platform::SkinnedIcon(kind);
        request.neverDisplayAgainOption = kind % 2 == 1;
        if (kind == 4) {
            request.showOptionList = true;
            request.options = {"Windows", "PSP", "iPhone / iPod touch\n(landscape orientation)"};
            request.OptionsButton = "OK";
        }
        box.Prepare(request);
        box.show();
        EXPECT_EQ(TextFitProblems(&box), QStringList()) << "icon kind " << kind;
        SaveScreenshot(&box, QString("messagebox-%1").arg(kind));
    }

    frmStatusDisplay status;
    status.ShowWindow("Copying sample projects and resources, please wait...", "Preparing for first use...", 0, 12, 6);
    EXPECT_EQ(TextFitProblems(&status), QStringList());
    SaveScreenshot(&status, "statusdisplay");

    QWidget host;
    host.resize(420, 260);
    auto* skin = new VHSkinControl(&host);
    skin->setTitle("Skinned Frame");
    skin->setButtons("OK,Cancel,Apply");
    auto* frame = new QWidget(skin);
    frame->setObjectName("WhiteFrame");
    auto* row = new CheckBoxControl2(frame);
    row->move(8, 8);
    row->setCaption("Copying files from FramesData folder to temporary folder...done");
    row->setChecked(true);
    // The frame is 15 pixels narrower than the host and the row starts at 8, so the row needs its
    // width + 23; 40 leaves some room.
    host.resize(std::max(420, row->width() + 40), 260);
    host.show();
    EXPECT_EQ(TextFitProblems(&host), QStringList());
    SaveScreenshot(&host, "skinnedframe");
}

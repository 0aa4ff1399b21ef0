/*
 * Checks the message box from its request to its answer. ShowMessageBox looks up whether the user
 * has suppressed the message, passes the request to the installed service, and returns the clicked
 * button or chosen option in lower case. Some tests install a recording service with queued
 * answers, others the real skinned box, which they click while it is open. The layout tests call
 * Prepare on a box directly and read its parts without showing it.
 */
#include "KitFixture.h"
#include "tests/fixtures_support/windows/WindowPictures.h"

#include "kit/ClickableLabel.h"
#include "kit/VHSkinControl.h"
#include "kit/frmMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace kit;
using kit_test::KitFixture;

namespace {

class MessageBox : public KitFixture {};

platform::SkinnedMessageRequest Request(const QString& title, const QString& text, bool neverAgain)
{
    platform::SkinnedMessageRequest request;
    request.title = title;
    request.text = text;
    // The leading blank in the second caption is deliberate: answers must come back as "cancel"
    // without it.
    request.buttons = {"OK", " Cancel"};
    request.neverDisplayAgainOption = neverAgain;
    return request;
}

platform::SkinnedMessageRequest PlatformQuestion()
{
    platform::SkinnedMessageRequest request = Request("Target platform", "Choose the platform.", false);
    request.icon = platform::SkinnedIcon::Question;
    request.showOptionList = true;
    request.options = {"Windows", "PSP", "iPhone / iPod touch\n(landscape orientation)",
                       "iPhone / iPod touch\n(portrait orientation)"};
    // With an option list, the button named here answers with the selected option instead of its
    // own caption.
    request.OptionsButton = "OK";
    return request;
}

// Runs `act` on the box once it is shown modally, and returns what ShowMessageBox answered.
QString AnswerShownBox(const platform::SkinnedMessageRequest& request, std::function<void(frmMessageBox&)> act)
{
    // ShowMessageBox blocks until the box closes, so the action is queued first and runs from the
    // box's own event loop. It is copied into the callback.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<frmMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(*box);
    });
    return platform::ShowMessageBox(request);
}

void ClickRow(frmMessageBox& box, const QString& caption)
{
    // Buttons are found by their trimmed caption, so "Cancel" finds the one requested as "
    // Cancel".
    ClickableLabel* button = box.VHSkinControl1->RowButton(caption);
    ASSERT_NE(button, nullptr) << caption.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

TEST(MessageChecksum, SumsCodesBelow32000)
{
    struct Case { QString text; qint16 sum; };
    // Character codes are added up, so "abc" gives 97 + 98 + 99 = 294. The total is kept below
    // 32000 and so fits in 16 bits: 400 times 122 is 48800, which leaves 16800, while 262 times
    // 122 is 31964 and stays as it is.
    const Case cases[] = {{"abc", 294}, {"", 0}, {QString(400, 'z'), 16800}, {QString(262, 'z'), 31964},
                          {QString::fromUtf8("\xc3\xa9"), 233}}; // é is 233 in Windows-1252
    for (const Case& c : cases)
        EXPECT_EQ(platform::GetMessageChecksum(c.text), c.sum) << c.text.size();
}

TEST(MessageChecksum, TheNeverAgainKeyKeepsEqualSumsApart)
{
    // A plain sum cannot tell the order of letters, so the sum alone would let one suppressed
    // message silence another.
    EXPECT_EQ(platform::GetMessageChecksum("Tipab"), platform::GetMessageChecksum("Tipba"));
    EXPECT_NE(platform::NeverDisplayAgainKey("Tip", "ab"), platform::NeverDisplayAgainKey("Tip", "ba"));
    // Both pairs join to "Tipab", so the key must also depend on where the title ends. It still
    // begins with the checksum of title and text together, 294 for "a" and "bc".
    EXPECT_NE(platform::NeverDisplayAgainKey("Tipa", "b"), platform::NeverDisplayAgainKey("Tip", "ab"));
    EXPECT_TRUE(platform::NeverDisplayAgainKey("a", "bc").startsWith("294-"));
}

TEST_F(MessageBox, AnswersFromTheSeamAndTheNeverAgainStore)
{
    platform::ScopedRecordingSkinnedMessageBox boxes;
    struct Case {
        const char* name;
        platform::SkinnedMessageRequest request;
        QString clicked;
        int option;
        bool ticked;
        QString expected;
    };
    // The order matters: the second case is ticked and stores its message as suppressed, which the
    // checks after the loop rely on. An option list answers with option 1, "psp", on OK, but a
    // cancel stays "cancel" whatever option is selected.
    const Case cases[] = {
        {"second button trims", Request("T", "a", false), " cancel", 0, false, "cancel"},
        {"escape ticked stores", Request("Tip", "Remember", true), "cancel", 0, true, "cancel"},
        {"options answer the option", PlatformQuestion(), "ok", 1, false, "psp"},
        {"options cancel", PlatformQuestion(), " cancel", 1, false, "cancel"},
        {"ticked without the option", Request("Plain", "Note", false), "ok", 0, true, "ok"},
    };
    for (const Case& c : cases) {
        boxes.queueAnswer(c.clicked, c.option, c.ticked);
        EXPECT_EQ(platform::ShowMessageBox(c.request), c.expected) << c.name;
    }
    const qsizetype shown = boxes.shown().size();
    EXPECT_EQ(shown, 5);

    // Suppressed by title and text: answered "cancel" unshown.
    EXPECT_EQ(platform::ShowMessageBox(Request("Tip", "Remember", true)), "cancel");
    // The count stays at 5, which proves that the "cancel" came from the store and not from a box.
    EXPECT_EQ(boxes.shown().size(), shown);
    // Another text, or the same without the never-again choice, is shown.
    platform::ShowMessageBox(Request("Tip", "Other", true));
    platform::ShowMessageBox(Request("Tip", "Remember", false));
    EXPECT_EQ(boxes.shown().size(), shown + 2);
    // A tick on a box without the choice stored nothing.
    EXPECT_FALSE(platform::IsMessageSuppressed("Plain", "Note"));
    // The choice is kept as "1" in its own section, under the key made from title and text.
    EXPECT_EQ(setting("NeverDisplayAgain", platform::NeverDisplayAgainKey("Tip", "Remember")), "1");
}

TEST_F(MessageBox, TheSkinnedBoxEndsOnRowButtonsEscapeAndClose)
{
    InstallSkinnedMessageBox();
    EXPECT_EQ(AnswerShownBox(Request("Title", "Text", false), [](frmMessageBox& box) { ClickRow(box, "Cancel"); }),
              "cancel");
    EXPECT_EQ(AnswerShownBox(Request("Title", "Text", false), [](frmMessageBox& box) { ClickRow(box, "OK"); }), "ok");
    EXPECT_EQ(AnswerShownBox(PlatformQuestion(),
                             [](frmMessageBox& box) {
                                 // The click goes near the left edge because a radio button reacts
                                 // only over its mark and caption, and the middle of a wide one
                                 // may be blank.
                                 QTest::mouseClick(box.optChoice[1], Qt::LeftButton, {}, QPoint(5, 5));
                                 ClickRow(box, "OK");
                             }),
              "psp");
    EXPECT_EQ(AnswerShownBox(Request("Tip", "Ticked", true),
                             [](frmMessageBox& box) {
                                 box.chkNeverDisplayAgain->setChecked(true);
                                 // Escape counts as cancel but still honours the tick, so the
                                 // message is suppressed from then on.
                                 QTest::keyClick(&box, Qt::Key_Escape);
                             }),
              "cancel");
    EXPECT_TRUE(platform::IsMessageSuppressed("Tip", "Ticked"));
    EXPECT_EQ(AnswerShownBox(Request("Title", "Text", false),
                             [](frmMessageBox& box) { QTest::mouseClick(box.VHSkinControl1->ButtonClose1, Qt::LeftButton); }),
              "cancel");
    // The fixture does not reset this service, so the test puts it back itself.
    platform::SetSkinnedMessageBoxService(nullptr);
}

TEST_F(MessageBox, ABoxKeepsItsMinimumSizeAndTheKindsLook)
{
    frmMessageBox box;
    platform::SkinnedMessageRequest request = Request("Hi", "Short.", false);
    // Kind 0 has no picture and falls back to the Information title and black text.
    request.icon = platform::SkinnedIcon(0);
    box.Prepare(request);
    EXPECT_EQ(box.WhiteFrame->size(), QSize(365, 205));
    // The box is 15 pixels wider and 64 higher than its white frame, so the smallest box is 380 by
    // 269.
    EXPECT_EQ(box.size(), QSize(365 + 15, 205 + 64));
    EXPECT_EQ(box.VHSkinControl1->Title(), "Information");
    EXPECT_TRUE(box.imgIcon->pixmap().isNull());
    EXPECT_EQ(box.chkNeverDisplayAgain->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(box.chkNeverDisplayAgain->isHidden());

    struct Kind { int kind; const char* title; QColor colour; QSize picture; };
    // The kind decides the skin's title and the tick box colour, not the request's title. Picture
    // sizes differ as well: the question is wider and the success picture lower than the rest.
    const Kind kinds[] = {
        {1, "Information", QColor(0xFE, 0xA8, 0x17), {115, 274}}, {2, "Tips", QColor(0xFE, 0xA8, 0x17), {115, 274}},
        {3, "Warning!", QColor(0xFF, 0x26, 0x6D), {115, 274}},    {4, "Question", QColor(0x1B, 0x99, 0xFD), {130, 274}},
        {5, "Stop", QColor(0xFE, 0xA8, 0x17), {115, 274}},        {6, "Error", QColor(0xFF, 0x26, 0x6D), {115, 274}},
        {7, "Success", QColor(0x57, 0xBD, 0x31), {115, 253}},
    };
    for (const Kind& k : kinds) {
        frmMessageBox kindBox;
        platform::SkinnedMessageRequest kindRequest = Request("Title", "Text", true);
        kindRequest.icon = platform::SkinnedIcon(k.kind);
        kindBox.Prepare(kindRequest);
        EXPECT_EQ(kindBox.VHSkinControl1->Title(), k.title);
        EXPECT_EQ(kindBox.imgIcon->pixmap().size(), k.picture) << k.kind;
        EXPECT_EQ(kindBox.chkNeverDisplayAgain->palette().color(QPalette::WindowText), k.colour) << k.kind;
    }
}

TEST_F(MessageBox, LongTextGrowsTheFrameAndOptionsStackBelowIt)
{
    frmMessageBox box;
    platform::SkinnedMessageRequest request = PlatformQuestion();
    // Twelve repeats make 480 characters, enough to push the frame past its minimum height of 205.
    request.text = QString("A long line of text that needs to wrap. ").repeated(12);
    box.Prepare(request);
    const int bodyBottom = box.lblBody->geometry().bottom();
    ASSERT_EQ(box.optChoice.size(), 4);
    // QRect's bottom is the last row inside, so + 1 gives the first free one. With a body ending
    // at row 199, the first option stands at 199 + 1 + 20 = 220; later options follow 15 pixels
    // below the one before.
    EXPECT_EQ(box.optChoice[0]->y(), bodyBottom + 1 + 20);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(box.optChoice[i]->y(), box.optChoice[i - 1]->geometry().bottom() + 1 + 15);
    // The first option starts selected, so OK has an option to answer with even if the user picks
    // none.
    EXPECT_TRUE(box.optChoice[0]->isChecked());
    EXPECT_GT(box.WhiteFrame->height(), box.optChoice[3]->geometry().bottom());
    EXPECT_GT(box.WhiteFrame->height(), 205);
}

// The options break their lines at "\\\\" as title and text do (the new project's platform question),
// and the answer is still the caption as given.
TEST_F(MessageBox, OptionCaptionsBreakTheirLinesAndAnswerAsGiven)
{
    platform::SkinnedMessageRequest request = PlatformQuestion();
    // In the source each pair of backslashes is one character, so the caption holds two, which the
    // box shows as a single line break.
    request.options = {"Windows", "iPhone / iPod touch\\\\(landscape orientation)"};
    frmMessageBox box;
    box.Prepare(request);
    ASSERT_EQ(box.optChoice.size(), 2);
    EXPECT_EQ(box.optChoice[1]->text(), "iPhone / iPod touch\n(landscape orientation)");
    // The second caption takes two lines, so its button must be higher than the one for "Windows".
    EXPECT_GT(box.optChoice[1]->height(), box.optChoice[0]->height());
    InstallSkinnedMessageBox();
    const QString answer = AnswerShownBox(request, [](frmMessageBox& shown) {
        QTest::mouseClick(shown.optChoice[1], Qt::LeftButton, {}, QPoint(5, 5));
        ClickRow(shown, "OK");
    });
    // Only the lower case is applied: the two backslashes come back instead of the line break, so
    // callers can compare with the caption they passed in.
    EXPECT_EQ(answer, "iphone / ipod touch\\\\(landscape orientation)");
}

TEST_F(MessageBox, EveryKindLooksAsRecorded)
{
    // Kinds 1 to 7 are the ones with a picture. Each is compared under its own recorded name, so
    // adding a kind means recording another picture.
    for (int kind = 1; kind <= 7; ++kind) {
        frmMessageBox box;
        platform::SkinnedMessageRequest request = Request("Title", "Text", true);
        request.icon = platform::SkinnedIcon(kind);
        box.Prepare(request);
        window_pictures::ExpectRecordedPicture(&box, QString("message-box-kind%1").arg(kind));
    }
    frmMessageBox box;
    // The option list is recorded separately, since none of the boxes in the loop has one.
    box.Prepare(PlatformQuestion());
    window_pictures::ExpectRecordedPicture(&box, "message-box-options");
}

/*
 * Shows a message as a modal box and turns the user's choice into an answer.
 * SkinnedMessageBox::show builds a new box for each request, lets Prepare fill, size and place it,
 * runs it, and reads Answer once it has closed. The title bar's signals and the Escape key meet in
 * clickedButton_, which alone says how the box ended, since show does not look at exec's result.
 * There is no layout manager: Prepare works out each position from the heights of the texts above
 * it, so its steps must keep their order.
 */
#include "kit/frmMessageBox.h"

#include "platform/TextColour.h"
#include "kit/DialogParts.h"
#include "kit/SkinPictures.h"
#include "kit/UIModule.h"
#include "kit/VHSkinControl.h"
#include "storage/windows/FormHelpers.h"
#include "storage/windows/ScreenPointer.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

namespace kit {
namespace {

QFont BoxFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setBold(true);
    return font;
}

// A label's height for its text wrapped at `width`.
int WrappedHeight(QLabel* label, int width)
{
    // heightForWidth gives -1 for a label whose height does not depend on its width; the size hint
    // stands in then.
    return label->heightForWidth(width) > 0 ? label->heightForWidth(width) : label->sizeHint().height();
}

} // namespace

frmMessageBox::frmMessageBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMessageBox"));
    setModal(true);
    VHSkinControl1 = new VHSkinControl(this);
    VHSkinControl1->setTitle(QStringLiteral("Information"));
    VHSkinControl1->setResizable(false);
    VHSkinControl1->setButtonMinimize(false);
    VHSkinControl1->move(0, 0);

    WhiteFrame = MakeWhiteFrame(VHSkinControl1);

    imgIcon = new QLabel(WhiteFrame);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->move(32, 16);
    lblTitle = new QLabel(WhiteFrame);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(BoxFont());
    lblTitle->setWordWrap(true);
    platform::SetTextColour(lblTitle, Qt::black);
    lblBody = new QLabel(WhiteFrame);
    lblBody->setObjectName(QStringLiteral("lblBody"));
    lblBody->setFont(BoxFont());
    lblBody->setWordWrap(true);
    platform::SetTextColour(lblBody, QColor(0x80, 0x80, 0x80));
    chkNeverDisplayAgain = new QCheckBox(QStringLiteral("Check this option to never display this message again."), WhiteFrame);
    chkNeverDisplayAgain->setObjectName(QStringLiteral("chkNeverDisplayAgain"));
    chkNeverDisplayAgain->setFont(BoxFont());
    PaintWindowWhite(chkNeverDisplayAgain);

    // The caption is stored before the dialog closes, because Answer() reads it after exec() has
    // returned.
    connect(VHSkinControl1, &VHSkinControl::ClickRowButton, this, [this](const QString& caption) {
        clickedButton_ = caption;
        accept();
    });
    connect(VHSkinControl1, &VHSkinControl::ClickClose, this, [this] {
        clickedButton_ = QStringLiteral("cancel");
        reject();
    });
}

QString frmMessageBox::KindTitle(int iconKind)
{
    static const char* const titles[] = {"Information", "Tips", "Warning!", "Question", "Stop", "Error", "Success"};
    // The range test guards the array index: kind 3 reads titles[2], "Warning!", while 0 or 8
    // never reaches the array.
    return iconKind >= 1 && iconKind <= 7 ? QString::fromLatin1(titles[iconKind - 1]) : QStringLiteral("Information");
}

QColor frmMessageBox::KindColour(int iconKind)
{
    // The colours as red, green, blue.
    switch (iconKind) {
    case 1: case 2: case 5: return QColor(0xFE, 0xA8, 0x17);
    case 3: case 6: return QColor(0xFF, 0x26, 0x6D);
    case 4: return QColor(0x1B, 0x99, 0xFD);
    case 7: return QColor(0x57, 0xBD, 0x31);
    default: return QColor(Qt::black);
    }
}

QString frmMessageBox::KindPicture(int iconKind)
{
    switch (iconKind) {
    case 1: case 2: case 5: return QStringLiteral("INFORMATION");
    case 3: case 6: return QStringLiteral("EXCLAMATION");
    case 4: return QStringLiteral("QUESTION");
    case 7: return QStringLiteral("HAND");
    default: return QString();
    }
}

void frmMessageBox::Prepare(const platform::SkinnedMessageRequest& request)
{
    const int kind = int(request.icon);
    // Forgets the choice of an earlier run, so a box that is prepared again cannot report an old
    // click.
    clickedButton_ = QStringLiteral("cancel");
    lblTitle->setText(platform::SkinnedLineBreaks(request.title));
    lblBody->setText(platform::SkinnedLineBreaks(request.text));
    VHSkinControl1->setButtons(request.buttons.join(QLatin1Char(',')));
    setWindowTitle(KindTitle(kind)); // for the taskbar and window managers; the skin draws its own
    // A kind outside 1 to 7 leaves the skin's title as it stands, which is "Information" from the
    // constructor on a new box, and shows no picture.
    if (kind >= 1 && kind <= 7) {
        VHSkinControl1->setTitle(KindTitle(kind));
        const QImage picture = MessageBoxPicture(KindPicture(kind));
        imgIcon->setPixmap(QPixmap::fromImage(picture));
        imgIcon->resize(picture.size());
    } else {
        imgIcon->clear();
    }
    platform::SetTextColour(chkNeverDisplayAgain, KindColour(kind));
    chkNeverDisplayAgain->setVisible(request.neverDisplayAgainOption);
    chkNeverDisplayAgain->adjustSize();

    // The title keeps its place and width; a title that needs more room pushes the text down
    // rather than running into it.
    const int titleHeight = std::max(31, WrappedHeight(lblTitle, 208));
    lblTitle->setGeometry(144, 32, 208, titleHeight);
    // A title 50 pixels high moves the text to 32 + 50 + 2 = 84.
    const int bodyTop = std::max(64, 32 + titleHeight + 2);
    lblBody->setGeometry(144, bodyTop, 200, WrappedHeight(lblBody, 200));
    const int bodyBottom = lblBody->y() + lblBody->height();

    // The radio buttons belong to WhiteFrame, so those of an earlier request would stay on it if
    // the list were only cleared.
    qDeleteAll(optChoice);
    optChoice.clear();
    int optionsHeight = 0;
    if (request.showOptionList && !request.options.isEmpty()) {
        int top = bodyBottom + 20;
        for (const QString& caption : request.options) {
            auto* option = new QRadioButton(platform::SkinnedLineBreaks(caption), WhiteFrame);
            option->setObjectName(QStringLiteral("Option1"));
            option->setFont(BoxFont());
            option->setAutoFillBackground(true);
            const int height = option->sizeHint().height();
            option->setGeometry(160, top, std::max(185, option->sizeHint().width()), height);
            // A child added to a parent that is already on screen stays hidden until it is shown
            // explicitly.
            option->show();
            top += height + 15;
            optChoice.append(option);
        }
        // Radio buttons with the same parent exclude each other, so checking the first means that
        // a shown list starts with exactly one choice.
        optChoice.first()->setChecked(true);
        // Takes off the gap added after the last option. With the text ending at 100 and two
        // options 20 high, top runs 120, 155, 190, and the height is 190 - 15 - 100 = 75, the
        // leading gap of 20 included.
        optionsHeight = top - 15 - bodyBottom;
    }

    const int checkHeight = chkNeverDisplayAgain->sizeHint().height();
    // With the text ending at 100, no options and a check box 20 high the sum is 157, so the
    // minimum of 205 decides; the 75 pixels of options above would make it 232. The check box's
    // room is counted even when it is hidden.
    int frameHeight = std::max(bodyBottom + optionsHeight + 32 + checkHeight + 5, 205);
    // The check box stays below the tall picture instead of lying across it.
    if (request.neverDisplayAgainOption && !imgIcon->pixmap().isNull())
        frameHeight = std::max(frameHeight, imgIcon->y() + imgIcon->height() + 4 + checkHeight + 5);
    int frameWidth = std::max({365, lblBody->x() + lblBody->width(), 0});
    if (request.neverDisplayAgainOption)
        frameWidth = std::max(frameWidth, 8 + chkNeverDisplayAgain->sizeHint().width() + 8);
    for (QRadioButton* option : optChoice)
        frameWidth = std::max(frameWidth, option->x() + option->width() + 8);
    WhiteFrame->resize(frameWidth, frameHeight);
    chkNeverDisplayAgain->setGeometry(8, frameHeight - 5 - checkHeight,
                                      std::max(345, chkNeverDisplayAgain->sizeHint().width()), checkHeight);
    // Sizes are settled from the inside out: first the frame, then the skin, then the dialog. The
    // placement below needs the dialog's final width and height.
    VHSkinControl1->ChangeSizeAccordingToWhiteFrame();
    setFixedSize(VHSkinControl1->size());

    switch (int(request.placement)) {
    case 1:
        storage::CenterFormOnScreen(this);
        break;
    case 2:
        // Without an owner the box is not moved here. An owner at x = 100 that is 800 wide puts a
        // box 400 wide at 100 + 400 - 200 = 300.
        if (request.owner) {
            const QRect owner = request.owner->frameGeometry();
            move(owner.x() + owner.width() / 2 - width() / 2, owner.y() + owner.height() / 2 - height() / 2);
        }
        break;
    case 10:
        PlaceFormUnderMenuTitle(this);
        break;
    default:
        break;
    }
}

platform::SkinnedMessageAnswer frmMessageBox::Answer() const
{
    platform::SkinnedMessageAnswer answer;
    answer.clickedButton = clickedButton_;
    // The index counts from 0; without options selectedOption keeps its initial value.
    for (int i = 0; i < optChoice.size(); ++i)
        if (optChoice[i]->isChecked())
            answer.selectedOption = i;
    // isHidden() tells whether the check box itself was hidden by Prepare. isVisible() would be
    // false here after exec(), because the closed dialog hides its children too, and the tick
    // would be lost.
    answer.neverDisplayAgain = !chkNeverDisplayAgain->isHidden() && chkNeverDisplayAgain->isChecked();
    return answer;
}

void frmMessageBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        clickedButton_ = QStringLiteral("cancel");
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

platform::SkinnedMessageAnswer SkinnedMessageBox::show(const platform::SkinnedMessageRequest& request)
{
    frmMessageBox box(request.owner);
    box.Prepare(request);
    // The pointer is reset before the box waits for the user, and it is not put back afterwards.
    storage::SetScreenMousePointer(storage::ScreenPointer::Default);
    box.exec();
    return box.Answer();
}

void InstallSkinnedMessageBox()
{
    // Being static, the service outlives this call, so the address handed over stays valid; a
    // second call hands over the same object.
    static SkinnedMessageBox service;
    platform::SetSkinnedMessageBoxService(&service);
}

} // namespace kit

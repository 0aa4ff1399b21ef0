/*
 * Builds a modal text prompt and hands back what was typed. The constructor lays the controls out
 * from top to bottom, measuring each wrapped label at the current font and shifting whatever lies
 * below it, and then centres the finished window. Ask() runs the dialog and reads its answer
 * afterwards. That answer passes through one string member, which ClickOK() fills after its checks
 * and ClickCancel() empties, so an empty result stands for no answer.
 */
#include "frame_editor/windows/frmText.h"

#include "platform/MessageBox.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogParts.h"
#include "kit/StoredTextBox.h"
#include "kit/UIModule.h"
#include "storage/ScreenUnits.h"
#include "storage/Validation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>

namespace frame_editor {

frmText::frmText(int mode, const QString& text, QWidget* parent)
    : kit::ToolWindow(QStringLiteral("frmText"), parent)
{
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(236, 236, 236)));
    resize(storage::TwipsSize(4440, 4812));
    const QString caption = mode == 0 ? QStringLiteral("Add Text") : QStringLiteral("Edit Text");
    setWindowTitle(caption);

    lblFormCaption->setText(caption);
    lblFormCaption->move(storage::TwipsPoint(120, 30));
    lblFormCaption->adjustSize();

    Label = new QLabel(mode == 0 ? QStringLiteral("This will add some text to the frame background. Enter it in the "
                                                  "text field below and then click OK.")
                                 : QStringLiteral("Enter new text in the text field below and then click OK."),
                       this);
    Label->setWordWrap(true);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label->setStyleSheet(QStringLiteral("color: #404040;"));
    Label->setGeometry(storage::TwipsRect(120, 480, 4215, 495));
    // The prompt takes the lines its words need at the font in use; what lies below moves down.
    const int extra = std::max(0, Label->heightForWidth(Label->width()) - Label->height());
    Label->resize(Label->width(), Label->height() + extra);

    txtText = new QPlainTextEdit(this);
    txtText->setGeometry(storage::TwipsRect(120, 960, 4215, 2175).translated(0, extra));
    txtText->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    kit::ShowStoredText(txtText, text);

    lblTips = new QLabel(QStringLiteral("TIPS: To paste text, press Ctrl+P. To copy text, press Ctrl+C. To cut text, "
                                       "press Ctrl+X. To undo, press Ctrl+Z     NOTE: To assure compatibility with "
                                       "most systems, it is recommended that you use only Windows default fonts "
                                       "(Arial, Courier New, Times New Roman...)."),
                        this);
    lblTips->setWordWrap(true);
    lblTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont tipsFont = lblTips->font();
    // The smaller font is set before the tips are measured below, otherwise the height would be
    // worked out for the larger one.
    tipsFont.setPointSizeF(tipsFont.pointSizeF() * 0.85);
    lblTips->setFont(tipsFont);
    lblTips->setGeometry(storage::TwipsRect(120, 3240, 4215, 1095).translated(0, extra));
    const int tipsExtra = std::max(0, lblTips->heightForWidth(lblTips->width()) - lblTips->height());
    lblTips->resize(lblTips->width(), lblTips->height() + tipsExtra);
    // The window grows by both overflows: 15 pixels for the prompt and 10 for the tips make it 25
    // higher.
    resize(width(), height() + extra + tipsExtra);

    const auto links = kit::MakeOkCancelLinks(this, [this] { ClickOK(); }, [this] { ClickCancel(); });
    linkOK = links[0];
    linkCancel = links[1];
    // This dialog's links are larger and grey, and its OK is followed by two spaces.
    QFont linkFont(QStringLiteral("Arial Black"));
    linkFont.setPointSizeF(11.4);
    linkFont.setBold(true);
    linkOK->setText(QStringLiteral("OK  "));
    for (QLabel* link : {linkOK, linkCancel}) {
        link->setFont(linkFont);
        link->setStyleSheet(QStringLiteral("color: #808080;"));
        // Sizes the link last, when its text and font are final, so that neither is cut off.
        link->adjustSize();
    }

    kit::PlaceCloseAndMinimizeButtons(this, true);
    kit::PlaceStatusBarLinks(this, false);
    // Comes after the last resize because rect() must have its final height. On a 1920 x 1080
    // screen at 0, 0 a 300 x 320 window goes to (959 - 149, 539 - 159) = (810, 380).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    txtText->setFocus();
}

QString frmText::Ask(int mode, const QString& text)
{
    frmText dialog(mode, text, QApplication::activeWindow());
    // The result code is not needed: the answer starts empty and is set only when OK accepts the
    // text.
    dialog.exec();
    return dialog.TextDialogText();
}

void frmText::ClickOK()
{
    // Both refusals return before the answer is set and the dialog accepted, so the typed text
    // stays in the field for correction.
    const QString text = kit::StoredText(txtText);
    if (text.isEmpty()) {
        platform::ShowMessage(QStringLiteral("No text entered."), platform::MessageIcon::Information);
        return;
    }
    if (storage::ContainsQuote(text)) {
        platform::ShowMessage(QStringLiteral("You cannot use quotation marks."), platform::MessageIcon::Information);
        return;
    }
    answer_ = text;
    accept();
}

void frmText::ClickCancel()
{
    answer_.clear();
    done(QDialog::Rejected);
}

void frmText::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    kit::DrawToolbar(painter, QStringLiteral("frmText"), width());
    painter.setPen(QColor(160, 160, 160));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so without
    // the -1 its right and bottom edges would fall outside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace frame_editor

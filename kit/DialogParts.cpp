#include "kit/DialogParts.h"

#include "kit/ClickableLabel.h"
#include "storage/windows/LinkLabels.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

namespace kit {

void PaintBackground(QWidget* widget, const QColor& colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

void PaintWindowWhite(QWidget* window)
{
    PaintBackground(window, Qt::white);
}

QWidget* MakeWhiteFrame(QWidget* skin)
{
    auto* frame = new QWidget(skin);
    frame->setObjectName(QStringLiteral("WhiteFrame"));
    PaintWindowWhite(frame);
    return frame;
}

void ColourRowLink(ClickableLabel* link)
{
    storage::ColourRowButton(link);
}

std::array<ClickableLabel*, 2> MakeOkCancelLinks(QWidget* window, std::function<void()> ok, std::function<void()> cancel)
{
    const QString captions[] = {QStringLiteral("OK   "), QStringLiteral("Cancel")};
    const QString tags[] = {QStringLiteral("ok"), QStringLiteral("cancel")};
    std::array<ClickableLabel*, 2> links{};
    for (int i = 0; i < 2; ++i) {
        auto* link = new ClickableLabel(window);
        link->setObjectName(QStringLiteral("lblStatusBarLink"));
        link->setProperty("Tag", tags[i]);
        link->setProperty("Index", i);
        link->setText(captions[i]);
        QFont font(QStringLiteral("Arial Black"));
        font.setPointSize(9);
        font.setBold(true);
        link->setFont(font);
        ColourRowLink(link);
        link->adjustSize();
        QObject::connect(link, &ClickableLabel::clicked, window, i == 0 ? ok : cancel);
        links[static_cast<std::size_t>(i)] = link;
    }
    return links;
}

// A framed group: its caption above it in bold, wrapping when the page is too narrow for it.
QFrame* Group(const QString& caption, QWidget* page, QVBoxLayout* pageLayout)
{
    auto* heading = new QLabel(caption, page);
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* group = new QFrame(page);
    group->setFrameShape(QFrame::StyledPanel);
    pageLayout->addWidget(heading);
    pageLayout->addWidget(group);
    return group;
}

// A check box or option button whose caption wraps: the button keeps the caption as its
// accessible name, a label beside it shows the text and a click on it acts on the button.
QHBoxLayout* WrappedChoice(QAbstractButton* button, const QString& caption)
{
    button->setAccessibleName(caption);
    auto* label = new ClickableLabel(button->parentWidget());
    label->setText(caption);
    label->setWordWrap(true);
    label->setCursor(Qt::ArrowCursor);
    QObject::connect(label, &ClickableLabel::clicked, button, [button] {
        if (button->isCheckable() && qobject_cast<QRadioButton*>(button))
            button->setChecked(true);
        else
            button->toggle();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(button, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return row;
}

// Children of a bold group keep the regular font.
void RegularFont(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
}

} // namespace kit

#include "kit/SkinnedTabs.h"

#include "platform/TextColour.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogParts.h"

#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace kit {
namespace {

// A piece of the raised tab: a gradient with its top line and, at an end, the edge going down.
// An end between two captions lies over the 10-pixel gap beside the next caption, the left end
// reaching to that caption: its edge is drawn half way across the gap, and the right end's at its
// first column, with what lies beyond left clear, so that no edge crosses a caption. Border ends,
// at the row's ends, have no caption beyond them and draw their edge at their outer column.
QPixmap TabPicture(int width, bool leftEdge, bool rightEdge, bool border)
{
    QImage image(width, 52, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int left = leftEdge && !border ? width / 2 : 0;
    const int right = rightEdge && !border ? 0 : width - 1;
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 52);
    gradient.setColorAt(0, QColor(0xff, 0xff, 0xff));
    gradient.setColorAt(1, QColor(0xe6, 0xec, 0xf2));
    painter.fillRect(QRect(left, 0, right - left + 1, 52), gradient);
    painter.setPen(QColor(0xa8, 0xb4, 0xc0));
    painter.drawLine(left, 0, right, 0);
    if (leftEdge)
        painter.drawLine(left, 0, left, border ? 51 : 40);
    if (rightEdge)
        painter.drawLine(right, 0, right, border ? 51 : 40);
    return QPixmap::fromImage(image);
}

QLabel* TabImage(QWidget* parent, const char* name, const QPixmap& picture)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(picture);
    image->setScaledContents(true);
    image->resize(picture.size());
    image->hide();
    return image;
}

void StyleTab(ClickableLabel* label, bool selected)
{
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPointSizeF(9.6);
    font.setBold(true);
    font.setUnderline(!selected);
    label->setFont(font);
    platform::SetTextColour(label, selected ? QColor(Qt::black) : QColor(0x00, 0x00, 0xC0));
    label->setCursor(selected ? QCursor(Qt::ArrowCursor) : QCursor(Qt::PointingHandCursor));
    label->adjustSize();
}

TabStrip* StripOf(QWidget* dialog)
{
    return dialog ? dialog->findChild<TabStrip*>(QStringLiteral("picTabs")) : nullptr;
}

QTabWidget* PagesOf(QWidget* dialog)
{
    return dialog ? dialog->findChild<QTabWidget*>(QStringLiteral("SSTab1")) : nullptr;
}

} // namespace

TabStrip::TabStrip(QWidget* dialog)
    : QWidget(dialog)
{
    setObjectName(QStringLiteral("picTabs"));
    PaintWindowWhite(this);
    auto* templateLabel = new ClickableLabel(this);
    templateLabel->setObjectName(QStringLiteral("lblTab"));
    templateLabel->setProperty("Tag", 0);
    StyleTab(templateLabel, false);
    templateLabel->hide();
    lblTab.append(templateLabel);
    imgTabCenter = TabImage(this, "imgTabCenter", TabPicture(40, false, false, false));
    imgTabLeft = TabImage(this, "imgTabLeft", TabPicture(10, true, false, false));
    imgTabRight = TabImage(this, "imgTabRight", TabPicture(9, false, true, false));
    imgTabLeftForBorder = TabImage(this, "imgTabLeftForBorder", TabPicture(10, true, false, true));
    imgTabRightForBorder = TabImage(this, "imgTabRightForBorder", TabPicture(9, false, true, true));
}

QList<int> TabLefts(const QList<int>& widths, int first, int gap)
{
    QList<int> lefts;
    int left = first;
    for (int width : widths) {
        lefts.append(left);
        left += width + gap;
    }
    return lefts;
}

void CreateTabsFromSSTab(QWidget* dialog)
{
    TabStrip* strip = StripOf(dialog);
    QTabWidget* pages = PagesOf(dialog);
    if (!strip || !pages || strip->lblTab.size() > 1)
        return;
    strip->lblTab[0]->setProperty("Tag", 99);
    strip->setGeometry(0, 28, 373, 32);
    pages->tabBar()->hide();
    // The pages take the focus themselves, not through their hidden tab bar: Qt keeps a hidden
    // widget given the focus to focus it once shown, and keeps it even after it is deleted, so
    // that a widget of a later window made at its address took the focus as it showed.
    pages->setFocusProxy(nullptr);
    int left = 12;
    for (int page = 0; page < pages->count(); ++page) {
        if (!pages->isTabVisible(page))
            continue;
        auto* label = new ClickableLabel(strip);
        label->setObjectName(QStringLiteral("lblTab"));
        label->setText(pages->tabText(page));
        label->setProperty("Tag", page);
        StyleTab(label, false);
        label->move(left, 12);
        left += label->width() + 10;
        label->show();
        label->raise();
        const int index = int(strip->lblTab.size());
        strip->lblTab.append(label);
        QObject::connect(label, &ClickableLabel::clicked, strip, [dialog, index] { SelectTab(dialog, index); });
    }
}

void SelectTab(QWidget* dialog, int index)
{
    TabStrip* strip = StripOf(dialog);
    QTabWidget* pages = PagesOf(dialog);
    if (!strip || !pages || index < 1 || index >= strip->lblTab.size())
        return;
    ClickableLabel* tab = strip->lblTab[index];
    pages->setCurrentIndex(tab->property("Tag").toInt());
    for (ClickableLabel* label : strip->lblTab)
        StyleTab(label, false);
    StyleTab(tab, true);
    strip->imgTabCenter->setGeometry(tab->x(), 0, tab->width() + 5, 52);
    for (QLabel* end : {strip->imgTabLeft, strip->imgTabLeftForBorder})
        end->move(strip->imgTabCenter->x() - end->width(), 0);
    for (QLabel* end : {strip->imgTabRight, strip->imgTabRightForBorder})
        end->move(strip->imgTabCenter->x() + strip->imgTabCenter->width(), 0);
    const bool first = index == 1;
    const bool last = index == strip->lblTab.size() - 1 && !first;
    strip->imgTabCenter->show();
    strip->imgTabLeft->setVisible(!first);
    strip->imgTabLeftForBorder->setVisible(first);
    strip->imgTabRight->setVisible(!last);
    strip->imgTabRightForBorder->setVisible(last);
    for (ClickableLabel* label : strip->lblTab)
        label->raise();
    emit strip->tabSelected(index);
}

void SelectTabByNumber(QWidget* dialog, int page)
{
    TabStrip* strip = StripOf(dialog);
    if (!strip)
        return;
    for (int i = 1; i < strip->lblTab.size(); ++i)
        if (strip->lblTab[i]->property("Tag").toInt() == page) {
            SelectTab(dialog, i);
            return;
        }
}

ClickableLabel* GetTabLabelByCaption(QWidget* dialog, const QString& caption)
{
    TabStrip* strip = StripOf(dialog);
    if (!strip)
        return nullptr;
    for (int i = 1; i < strip->lblTab.size(); ++i)
        if (strip->lblTab[i]->text().compare(caption, Qt::CaseInsensitive) == 0)
            return strip->lblTab[i];
    return nullptr;
}

void FitPagesToTallest(QWidget* dialog, QTabWidget* pages, int windowWidth, int top, const QList<QWidget*>& opened)
{
    constexpr int StatusBarHeight = 28;
    const int pageWidth = windowWidth - 8;
    const int innerWidth = pageWidth - 16;
    QList<bool> hidden;
    for (QWidget* widget : opened) {
        hidden << widget->isHidden();
        widget->setVisible(true);
    }
    int height = 0;
    for (int i = 0; i < pages->count(); ++i) {
        const QLayout* layout = pages->widget(i)->layout();
        if (!layout)
            continue;
        height = std::max(height, layout->hasHeightForWidth() ? layout->totalHeightForWidth(innerWidth)
                                                              : layout->totalSizeHint().height());
    }
    for (qsizetype i = 0; i < opened.size(); ++i)
        opened[i]->setVisible(!hidden[i]);
    pages->setGeometry(4, top, pageWidth, height + 8);
    dialog->setFixedSize(windowWidth, top + pages->height() + 8 + StatusBarHeight);
}

} // namespace kit

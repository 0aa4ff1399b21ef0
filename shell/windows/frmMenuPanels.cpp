/*
 * Builds the main menu's panels as child widgets, each when it is first asked for. EnsurePanel
 * looks up the design, and BuildPanel stacks header, caption, list, buttons, links and notes from
 * top to bottom before filing the panel in Menu. Each Add step takes the next free height y and
 * returns the one below what it placed, so the order of the calls is the order on screen. The
 * flags backgroundsFitted_ and headersPrepared_ give a panel built after those steps of the load
 * the same finishing touches.
 */
#include "platform/TextColour.h"
#include "kit/DialogParts.h"
#include "shell/windows/frmMenu.h"

#include "platform/Version.h"
#include "kit/ClickableLabel.h"
#include "kit/SkinPictures.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/cpvButton.h"
#include "shell/windows/frmMenuParts.h"
#include "storage/windows/FormHelpers.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <utility>
#include <vector>

// The main menu's panels, built from their designs when first reached.

namespace shell {
namespace {

using menu_parts::GreyedLinkColour;
using menu_parts::LinkColour;
using platform::SetTextColour;

const QColor HeaderColour(0xe4, 0xe8, 0xf0);

// The panels' background picture: a soft vertical gradient over 900 pixels, of which each panel
// shows the top part. A picture keeps only the rows its panel shows (one a panel height).
QPixmap PanelBackground(int height)
{
    constexpr int GradientHeight = 900;
    // Computed on the first call and kept, since the full gradient is the same whatever height is
    // asked for.
    static const std::vector<QRgb> rows =
        kit::VerticalGradientRows(GradientHeight, QColor(0xff, 0xff, 0xff), QColor(0xe8, 0xee, 0xf6));
    static QHash<int, QPixmap> pictures;
    // Clamping before the lookup makes 0 and -5 share the picture for height 1, and 1200 the one
    // for 900, so no image is empty or taller than the gradient.
    height = std::clamp(height, 1, GradientHeight);
    // The lookup inserts a null pixmap for a height not met before, which is how the test below
    // tells a new height from a cached one.
    QPixmap& picture = pictures[height];
    if (picture.isNull()) {
        QImage image(frmMenu::PanelWidth, height, QImage::Format_RGB32);
        kit::FillRows(image, rows);
        picture = QPixmap::fromImage(std::move(image));
    }
    return picture;
}

// The header bar's arrow: a small left-pointing triangle.
QPixmap BackArrow()
{
    QPixmap arrow(12, 12);
    // A new pixmap holds undefined pixels, so it must be cleared before the triangle is drawn over
    // it.
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x60, 0x90));
    // The tip is at x 2, halfway down at y 6; the upright edge runs at x 10 from y 1 to 11.
    painter.drawPolygon(QPolygon({QPoint(2, 6), QPoint(10, 1), QPoint(10, 11)}));
    return arrow;
}

QFont LinkFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setUnderline(true);
    return font;
}

} // namespace

// Safe to call again: a panel already in Menu is left as it is, and a number without a design is
// passed over silently.
void frmMenu::EnsurePanel(int n)
{
    if (Menu.ifBuilt(n).Menu)
        return;
    const PanelDesign* design = FindPanelDesign(n);
    if (!design)
        return;
    BuildPanel(*design);
    // BuildPanel fills a Panel of its own and stores it in Menu, so the finished one is fetched
    // back from there.
    const Panel panel = Menu.ifBuilt(n);
    // The load finishes the panels that exist when it reaches these two steps; a panel built later
    // has to catch up here.
    if (backgroundsFitted_)
        FitPanelBackground(panel);
    if (headersPrepared_)
        PreparePanelHeader(panel, *design);
}

// Panels already built are kept, because EnsurePanel returns early for them.
void frmMenu::BuildAllPanels()
{
    for (const PanelDesign& design : MainMenuPanelDesigns())
        EnsurePanel(design.n);
}

void frmMenu::FitPanelBackground(const Panel& panel)
{
    panel.BackgroundImage->move(0, 0);
    storage::FitImageToPicture(panel.BackgroundImage);
}

// The text is made from the design rather than from the label, so a second call gives the same
// result: a header "Main Menu" reads "Go back to main menu".
void frmMenu::PreparePanelHeader(const Panel& panel, const PanelDesign& design)
{
    panel.BackButton->move(0, 0);
    QFont bold = panel.BackToMenu->font();
    bold.setBold(true);
    panel.BackToMenu->setFont(bold);
    panel.BackToMenu->setText(QStringLiteral("Go back to ") + design.header.toLower());
}

// The parts are laid out first and the background last, because the panel's height is known only
// once the last part has returned its y.
void frmMenu::BuildPanel(const PanelDesign& design)
{
    const int n = design.n;
    Panel panel;
    panel.n = n;
    panel.Menu = new QWidget(this);
    panel.Menu->setObjectName(QStringLiteral("Menu(%1)").arg(n));
    // Hidden explicitly, since a child widget would otherwise appear together with its window when
    // that is first shown.
    panel.Menu->hide();

    panel.BackgroundImage = new QLabel(panel.Menu);
    panel.BackgroundImage->setObjectName(QStringLiteral("BackgroundImage(%1)").arg(n));

    BuildPanelHeader(panel, design);
    int y = AddPanelCaption(panel, design);
    // Only panel 6 carries the version, placed between the caption and whatever follows.
    if (n == 6)
        y = AddVersionLabels(panel, y);
    y = AddPanelList(panel, design, y);
    y = AddPanelButtons(panel, design, y);
    y = AddExternalProgramButtons(panel, design, y);
    y = AddPanelLinks(panel, design, y);
    y = AddPanelNotes(panel, design, y);

    panel.Menu->resize(PanelWidth, y + 10);
    // The picture is chosen by the final height, which leaves 10 pixels below the last part;
    // lowering the label keeps it behind the controls.
    panel.BackgroundImage->setPixmap(PanelBackground(panel.Menu->height()));
    panel.BackgroundImage->lower();
    Menu.insert(n, panel);
}

// The header bar: the arrow and the link back to the panel.
void frmMenu::BuildPanelHeader(Panel& panel, const PanelDesign& design)
{
    const int n = panel.n;
    panel.BackButton = new QWidget(panel.Menu);
    panel.BackButton->setObjectName(QStringLiteral("BackButton(%1)").arg(n));
    panel.BackButton->setGeometry(0, 0, PanelWidth, HeaderPixels);
    kit::PaintBackground(panel.BackButton, HeaderColour);
    panel.imgBackArrow = new QLabel(panel.BackButton);
    panel.imgBackArrow->setObjectName(QStringLiteral("imgBackArrow(%1)").arg(n));
    panel.imgBackArrow->setPixmap(BackArrow());
    // Centres the 12-pixel arrow in the bar's height: a bar of 20 pixels would put it at y 4.
    panel.imgBackArrow->setGeometry(6, (HeaderPixels - 12) / 2, 12, 12);
    panel.BackToMenu = new kit::ClickableLabel(panel.BackButton);
    panel.BackToMenu->setObjectName(QStringLiteral("BackToMenu(%1)").arg(n));
    panel.BackToMenu->setText(design.header);
    // Starts right of the arrow, which ends at x 18, and leaves 2 pixels free at the bar's right
    // edge.
    panel.BackToMenu->setGeometry(20, 0, PanelWidth - 22, HeaderPixels);
    // The panel number is captured by value, so the link keeps reporting its own panel after this
    // function has returned.
    connect(panel.BackToMenu, &kit::ClickableLabel::clicked, this, [this, n] { GoBackToMenuScreen(n); });
}

// The panel's caption below its header bar; the height reached.
int frmMenu::AddPanelCaption(Panel& panel, const PanelDesign& design)
{
    const int n = panel.n;
    int y = HeaderPixels + 6;
    panel.lblMenuCaption = new QLabel(design.caption, panel.Menu);
    panel.lblMenuCaption->setObjectName(QStringLiteral("lblMenuCaption(%1)").arg(n));
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSize(12);
    captionFont.setBold(true);
    panel.lblMenuCaption->setFont(captionFont);
    SetTextColour(panel.lblMenuCaption, QColor(0x20, 0x30, 0x50));
    // The height follows the font's metrics: with a metric of 19 the label is 23 high, and the
    // next part starts 37 pixels below the header bar (6 + 23 + 8).
    panel.lblMenuCaption->setGeometry(12, y, PanelWidth - 24, QFontMetrics(captionFont).height() + 4);
    y += panel.lblMenuCaption->height() + 8;
    return y;
}

// The version in two labels, as the last-project key joins them (panel 6).
int frmMenu::AddVersionLabels(const Panel& panel, int y)
{
    QFont versionFont(QStringLiteral("Arial"));
    versionFont.setPointSize(9);
    versionFont.setBold(true);
    Version = new QLabel(QStringLiteral("Version ") + platform::VersionMajorMinorText(), panel.Menu);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setFont(versionFont);
    // The label must take its text's size here, because the revision is placed by its width.
    Version->adjustSize();
    Version->move(24, y);
    Revision = new QLabel(QStringLiteral(".%1").arg(platform::VersionRevision), panel.Menu);
    Revision->setObjectName(QStringLiteral("Revision"));
    Revision->setFont(versionFont);
    Revision->adjustSize();
    // Set flush against the first label so that the two read as one number.
    Revision->move(Version->x() + Version->width(), y);
    y += Version->height() + 10;
    return y;
}

// A panel whose design names no list gets none, and y comes back unchanged; otherwise the list
// takes 104 pixels, its own 96 and a gap of 8.
int frmMenu::AddPanelList(const Panel& panel, const PanelDesign& design, int y)
{
    if (!design.listName.isEmpty()) {
        auto* list = new QListWidget(panel.Menu);
        list->setObjectName(design.listName);
        list->setGeometry(12, y, PanelWidth - 24, 96);
        y += list->height() + 8;
        // The design's name decides which member points to the list, so renaming a list in its
        // design means changing it here too.
        if (design.listName == QLatin1String("EventsList"))
            EventsList = list;
        else if (design.listName == QLatin1String("ItemOnItemList"))
            ItemOnItemList = list;
        else if (design.listName == QLatin1String("PluginsList")) {
            PluginsList = list;
            // The callback is tested when the double click comes, so it may be set after the panel
            // is built, or not at all.
            connect(list, &QListWidget::itemDoubleClicked, this, [this] {
                if (pluginsDoubleClick_)
                    pluginsDoubleClick_();
            });
        }
    }
    return y;
}

int frmMenu::AddPanelButtons(const Panel& panel, const PanelDesign& design, int y)
{
    // The loop variable hides the parameter of the same name; the range itself is still taken from
    // the panel's design.
    for (const PanelButton& design : design.buttons) {
        auto* button = new kit::cpvButton(panel.Menu);
        button->setObjectName(design.name);
        // The full-screen button prefers the caption kept in the shared background state and falls
        // back to the design's when that is empty.
        button->setText(design.name == QLatin1String("cpvQuitFullScreen")
                                && !kit::UIBackground().FullScreenButtonCaption.isEmpty()
                            ? kit::UIBackground().FullScreenButtonCaption
                            : design.caption);
        button->move((PanelWidth - button->width()) / 2, y);
        y += button->height() + 6;
        Buttons.insert(design.name, button);
        const QString name = design.name;
        // The action is looked up by name at each click, so it can be registered or replaced after
        // the button exists. A name without an action does nothing, and the local copy stays valid
        // even if the action changes the table while it runs.
        connect(button, &QAbstractButton::clicked, this, [this, name] {
            if (const Action action = buttonActions_.value(name))
                action();
        });
    }
    return y;
}

// Buttons are numbered from 0, and that number is what both callbacks receive. Each takes 30
// pixels, so button 2 stands 60 below the first.
int frmMenu::AddExternalProgramButtons(const Panel& panel, const PanelDesign& design, int y)
{
    for (int i = 0; i < design.externalProgramButtons; ++i) {
        auto* button = new QPushButton(QStringLiteral("[Customize...]"), panel.Menu);
        button->setObjectName(QStringLiteral("ExternalProgram(%1)").arg(i));
        button->setCursor(kit::HandCursor());
        button->setGeometry(22, y, PanelWidth - 44, 26);
        // Without this policy the widget would not emit customContextMenuRequested, and right
        // clicks would never reach the handler below.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        y += button->height() + 4;
        ExternalProgram.insert(i, button);
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (externalClick_)
                externalClick_(i);
        });
        connect(button, &QWidget::customContextMenuRequested, this, [this, i] {
            if (externalRightClick_)
                externalRightClick_(i);
        });
    }
    return y;
}

// The links, one a line or beside the one before; a link greyed before its panel was built shows
// greyed.
int frmMenu::AddPanelLinks(const Panel& panel, const PanelDesign& design, int y)
{
    y += 4;
    // The last visible link, which a link marked besidePrevious is aligned to; hidden links do not
    // count.
    kit::ClickableLabel* previous = nullptr;
    for (const PanelLink& design : design.links) {
        auto* link = new kit::ClickableLabel(panel.Menu);
        link->setObjectName(QStringLiteral("lblLink(%1)").arg(design.index));
        link->setFont(LinkFont());
        link->setText(design.caption);
        SetTextColour(link, LinkColour);
        link->adjustSize();
        // A link beside another does not advance y, as the earlier link already did: after one at
        // x 18 that is 60 wide, it goes to x 88 on the same line. With no visible link before it,
        // it takes a line of its own.
        if (design.besidePrevious && previous) {
            link->move(previous->x() + previous->width() + 10, previous->y());
        } else if (!design.hidden) {
            link->move(18, y);
            y += link->height() + 4;
        }
        link->setVisible(!design.hidden);
        if (!design.hidden)
            previous = link;
        // Hidden links are registered as well, so they can be found by index and shown later.
        lblLink.insert(design.index, link);
        // A link greyed before its panel was built shows greyed.
        if (!IsLinkEnabled(design.index))
            SetTextColour(link, GreyedLinkColour);
        const int index = design.index;
        connect(link, &kit::ClickableLabel::clicked, this, [this, index] { lblLink_Click(index); });
    }
    return y;
}

int frmMenu::AddPanelNotes(const Panel& panel, const PanelDesign& design, int y)
{
    for (const PanelNote& note : design.notes) {
        auto* label = new QLabel(note.text, panel.Menu);
        label->setObjectName(note.name);
        label->setWordWrap(true);
        QFont noteFont(QStringLiteral("Arial"));
        noteFont.setPointSize(8);
        label->setFont(noteFont);
        SetTextColour(label, QColor(0x50, 0x50, 0x50));
        y += 4;
        // The height depends on how the text wraps at this width, so word wrap and font have to be
        // set before it is asked for.
        label->setGeometry(14, y, PanelWidth - 28, label->heightForWidth(PanelWidth - 28));
        y += label->height() + 4;
        Notes.insert(note.name, label);
    }
    return y;
}

} // namespace shell

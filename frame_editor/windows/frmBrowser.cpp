/*
 * Shows the project's frame thumbnails in a grid on one or more pages and opens the frame whose
 * cell is clicked. Showing the window leads to Activate, which keeps a finished fill or restores
 * the saved size, lays out the pages and starts a new one. RefreshAll lets events run after each
 * thumbnail, so a fill can be stopped or overtaken midway; flags in shell::MainMenu and a
 * generation number tell it so. Drawing and hit testing share the cell size, the page size and
 * frameFiles, and must agree on them. Status bar link k belongs to page k - 1.
 */
#include "frame_editor/windows/frmBrowser.h"

#include "frame_editor/windows/ThumbnailDrawing.h"
#include "frame_editor/windows/frmThumbnails.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/TextColour.h"
#include "shell/MainMenuState.h"
#include "kit/ClickableLabel.h"
#include "kit/SkinPictures.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ScreenUnits.h"
#include "storage/windows/LinkLabels.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>

namespace frame_editor {

namespace {

constexpr int TopStrip = 21;
constexpr int StatusBar = 28;
// Small, Medium and Large, in the order of optSize and of the stored view number. Large shows the
// thumbnail's card at its own size.
const QSize CellSizes[3] = {{22, 15}, {45, 30}, {90, 60}};

// Each fill takes the next number; a fill that finds a later one after its pause ends.
int fillGeneration = 0;

} // namespace

BrowserPage::BrowserPage(frmBrowser* browser, int index)
    : QWidget(browser), browser_(browser), index_(index)
{
    // Without tracking, moves would arrive only while a button is held, and the caption could not
    // follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void BrowserPage::clear(QSize size)
{
    // At least one pixel each way, because an image of zero size is null and cannot be painted on.
    surface = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface.fill(Qt::white);
    update();
}

void BrowserPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPoint(0, 0), surface);
}

void BrowserPage::mouseMoveEvent(QMouseEvent* event)
{
    // The index names the page's place in the form's list. It stays right because pages are added
    // and removed at the end.
    browser_->Page_MouseMove(index_, event->position());
}

void BrowserPage::mousePressEvent(QMouseEvent* event)
{
    browser_->Page_MouseDown(index_, event->position(), event->button());
}

frmBrowser::frmBrowser(QWidget* mainMenu)
    : kit::ToolWindow(QStringLiteral("frmBrowser"), mainMenu)
{
    setModal(false);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setMouseTracking(true);
    lblFormCaption->setText(QStringLiteral("(Single-click a frame to edit it)"));
    platform::SetTextColour(lblFormCaption, QColor(128, 128, 128));
    lblFormCaption->adjustSize();

    // This link must be added before the first tab: it takes place 0, and the tab code counts on
    // page 0 having link 1.
    AddStatusBarLink(QStringLiteral("Update Thumbnails"), QStringLiteral("updatethumbnails"));
    AddTab(QStringLiteral("A to..."));

    fmeButtons = new QWidget(this);
    auto* buttons = new QHBoxLayout(fmeButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    const QString captions[3] = {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")};
    for (int i = 0; i < 3; ++i) {
        optSize[i] = new QRadioButton(captions[i], fmeButtons);
        buttons->addWidget(optSize[i]);
        connect(optSize[i], &QRadioButton::clicked, this, [this] { optSize_Click(); });
    }
    // setChecked does not emit clicked, so choosing the default here neither saves the setting nor
    // starts a fill.
    optSize[1]->setChecked(true);
    fmeButtons->adjustSize();

    TimerRefresh = new QTimer(this);
    TimerRefresh->setInterval(1000);
    // Starting a running timer begins its second anew, so dragging the border leads to one fill, a
    // second after the last change.
    TimerRefresh->setSingleShot(true);
    connect(TimerRefresh, &QTimer::timeout, this, [this] { RefreshAll(); });

    AddPage();
    resize(storage::TwipsToPixels(7680), storage::TwipsToPixels(6588));
    if (mainMenu) {
        const QRect menu = mainMenu->frameGeometry();
        move(menu.left() + menu.width() * 3 / 4, menu.top());
    }
    bIgnoreNextResize = true;
}

BrowserPage* frmBrowser::AddPage()
{
    auto* page = new BrowserPage(this, int(pages.size()));
    if (!pages.isEmpty()) {
        // Later pages take the first page's place and stay hidden. The geometry must be set before
        // clear, which makes the surface in the page's size.
        page->setGeometry(pages.first()->geometry());
        page->hide();
    }
    page->clear(page->size());
    pages.append(page);
    return page;
}

void frmBrowser::RemoveExtraPages()
{
    // Page 0, "Update Thumbnails" and the first tab stay. The others are deleted from the end, so
    // the remaining page and link numbers keep their meaning.
    while (pages.size() > 1)
        delete pages.takeLast();
    while (lblStatusBarLink.size() > 2)
        delete lblStatusBarLink.takeLast();
}

QString frmBrowser::SettingsSection() const
{
    const QString section = storage::ProjectSectionName();
    // Without a project section the settings are kept under a fixed name of their own.
    return section.isEmpty() ? QStringLiteral("_none") : section;
}

void frmBrowser::Load_Config()
{
    try {
        const platform::SettingsStore store;
        const QString section = SettingsSection();
        bool ok = false;
        const int view = store.GetSetting(storage::ProjectSectionApplication, section,
                                          storage::ProjectSectionKey::BrowserView, QStringLiteral("-1"))
                             .toInt(&ok);
        // A missing, unreadable or out-of-range number selects Medium. The ok test is needed
        // because toInt gives 0 on failure, which would mean Small.
        optSize[ok && view >= 0 && view <= 2 ? view : 1]->setChecked(true);
        const int width = store.GetSetting(storage::ProjectSectionApplication, section,
                                           storage::ProjectSectionKey::BrowserWidth, QStringLiteral("6735"))
                              .toInt();
        const int height = store.GetSetting(storage::ProjectSectionApplication, section,
                                            storage::ProjectSectionKey::BrowserHeight,
                                            QString::number(6015 + 49 * int(storage::TwipsPerPixel)))
                               .toInt();
        // Text that is no number reads as 0 and so ends at the smallest size, the same 330 x 320
        // that resizeEvent enforces.
        resize(std::max(330, storage::TwipsToPixels(width)), std::max(320, storage::TwipsToPixels(height)));
    } catch (const std::exception& error) {
        platform::ShowMessage(platform::ErrorText(error), platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void frmBrowser::Save_Config()
{
    try {
        int view = 1;
        for (int i = 0; i < 3; ++i)
            if (optSize[i]->isChecked())
                view = i;
        // Stores the view alone; ResizeAll stores the width and height.
        platform::SettingsStore().SaveSetting(storage::ProjectSectionApplication, SettingsSection(),
                                              storage::ProjectSectionKey::BrowserView, QString::number(view));
    } catch (const std::exception& error) {
        platform::ShowMessage(platform::ErrorText(error), platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void frmBrowser::ResizeAll()
{
    if (pages.isEmpty())
        return;
    try {
        // The size options stand in the top strip, left of the close button, so the status
        // bar keeps its whole width for the page tabs.
        fmeButtons->move(std::max(0, width() - 17 - 8 - fmeButtons->width()), std::max(0, (TopStrip - fmeButtons->height()) / 2));
        // Reckoned from the options' new position, so they must be moved first. Page_MouseMove
        // shortens long names to this width.
        lblFormCaption->setMaximumWidth(std::max(1, fmeButtons->x() - 10));
        // Hidden pages get the same area, because GetFrameName works out the grid for all pages
        // from the first one's size.
        const QRect area = WorkingArea();
        for (BrowserPage* page : pages)
            page->setGeometry(area);
        // Stored in twips, the unit Load_Config converts back from.
        platform::SettingsStore().SaveSetting(storage::ProjectSectionApplication, SettingsSection(),
                                              storage::ProjectSectionKey::BrowserHeight,
                                              QString::number(storage::PixelsToTwips(height())));
        platform::SettingsStore().SaveSetting(storage::ProjectSectionApplication, SettingsSection(),
                                              storage::ProjectSectionKey::BrowserWidth,
                                              QString::number(storage::PixelsToTwips(width())));
        kit::PlaceStatusBarLinks(this, true);
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Error in frmBrowser.ResizeAll \n") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void frmBrowser::RefreshAll()
{
    shell::MainMenuState& state = shell::MainMenu();
    bIgnoreNextResize = false;
    // The pause in the loop can start another fill inside this one. If this is fill 5 and the
    // inner one took 6, this one finds 5 different from 6 when it resumes, and ends.
    const int generation = ++fillGeneration;
    try {
        for (int i = 0; i < 3; ++i)
            if (optSize[i]->isChecked()) {
                iCellWidth = CellSizes[i].width();
                iCellHeight = CellSizes[i].height();
            }
        // Stays false until the last thumbnail is drawn, so a fill that was stopped or failed is
        // done again at the next Activate.
        state.BrowserFilled = false;
        state.BrowserStopRequested = false;
        RemoveExtraPages();
        BrowserPage* page = pages.first();
        page->clear(page->size());
        frameFiles.clear();
        const QDir frames(storage::ProjectPaths().FramesPath);
        for (const QFileInfo& file : frames.entryInfoList({QStringLiteral("*.fme"), QStringLiteral("*.FME")},
                                                          QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            // A frame without a thumbnail file is left out of the list, so it takes no cell and
            // the positions still match the list.
            if (file.fileName().size() > 4
                && platform::FileExists(ThumbnailPath(file.fileName().left(file.fileName().size() - 4))))
                frameFiles << file.fileName();
        }
        frameFiles.removeDuplicates();
        page->show();
        page->raise();
        iCurrentPage = 0;
        // Set afresh because the previous fill appended its closing letter to this text.
        lblStatusBarLink[1]->setText(QStringLiteral("A to "));
        const int pageWidth = page->width();
        const int pageHeight = page->height();
        int x = 1, y = 1;
        for (int i = 0; i < frameFiles.size(); ++i) {
            const QString frame = frameFiles[i].left(frameFiles[i].size() - 4);
            const QImage thumbnail(ThumbnailPath(frame));
            // One unreadable file ends the fill: the cells drawn so far remain, the box below
            // reports it, and BrowserFilled stays false.
            if (thumbnail.isNull())
                throw platform::Error(QStringLiteral("The thumbnail cannot be read."), ThumbnailPath(frame));
            {
                // The inner scope ends this painter before events run and the page draws the same
                // surface.
                QPainter painter(&page->surface);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                // Copies the card out of the thumbnail, without its edge and shadow.
                painter.drawImage(QRect(x, y, iCellWidth, iCellHeight), thumbnail, QRect(10, 10, 90, 60));
            }
            page->update();
            // Shows the cells as they appear and lets the user click, hide or resize meanwhile. A
            // fill started in here may delete the page that page points to, so nothing may use it
            // before the check that follows.
            platform::LetEventsRun();
            if (state.BrowserStopRequested || generation != fillGeneration) {
                // Hidden, or overtaken by a fill started meanwhile: what is drawn stays.
                if (generation == fillGeneration)
                    state.BrowserStopRequested = true;
                return;
            }
            x += iCellWidth + 1;
            if (x <= pageWidth - iCellWidth)
                continue;
            y += iCellHeight + 1;
            x = 1;
            // The second test avoids an empty page when the last frame fills the last row.
            if (y <= pageHeight - iCellHeight || i == frameFiles.size() - 1)
                continue;
            // A new page, named from the last frame of the one before.
            const QString letter = frameFiles[i].left(1).toUpper();
            // If the page ended with "Menu", its tab "A to " becomes "A to M" and the next one
            // starts as "M to ". This must come before AddTab, after which last() is the new tab.
            lblStatusBarLink.last()->setText(lblStatusBarLink.last()->text() + letter);
            kit::ClickableLabel* tab = AddTab(letter + QStringLiteral(" to "));
            storage::EnableLinkLabel(tab);
            tab->show();
            page = AddPage();
            page->raise();
            y = 1;
        }
        lblStatusBarLink.last()->setText(lblStatusBarLink.last()->text() + QStringLiteral("Z"));
        // Starts at 1 to pass over "Update Thumbnails". The tab of the page on show is the
        // disabled one.
        for (int k = 1; k < lblStatusBarLink.size(); ++k)
            lblStatusBarLink[k]->setEnabled(k != 1);
        for (int p = 0; p < pages.size(); ++p)
            pages[p]->setVisible(p == 0);
        iCurrentPage = 0;
        kit::PlaceStatusBarLinks(this, true);
        state.BrowserFilled = true;
        state.BrowserStopRequested = true;
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("Error while creating thumbnails."), error, platform::MessageIcon::Warning);
    }
}

// Gives the file name with its extension, or an empty string where there is no frame; callers
// strip the last four characters.
QString frmBrowser::GetFrameName(double x, double y, int page) const
{
    if (pages.isEmpty())
        return QString();
    const int width = pages.first()->width();
    const int height = pages.first()->height();
    // Must give the same count as the wrapping in RefreshAll. A page 400 wide with cells of 90
    // draws at 1, 92, 183 and 274, and 365 no longer fits; here 309 / 91 + 1 = 4.
    const int columns = (width - 1 - iCellWidth) / (iCellWidth + 1) + 1;
    const int rows = (height - 1 - iCellHeight) / (iCellHeight + 1) + 1;
    const int row = int(y / (iCellHeight + 1));
    const int column = int(x / (iCellWidth + 1));
    // Tests x and y themselves, since a slightly negative position would truncate to column or row
    // 0. The strip right of and below the last whole cell belongs to no frame.
    if (x < 0 || y < 0 || row >= rows || column >= columns)
        return QString();
    // Counts from 1 over the full pages before this one. With 4 columns and 3 rows, page 1, row 1,
    // column 2 is 12 + 4 + 2 + 1 = 19, which is frameFiles[18].
    const qint64 n = qint64(page) * columns * rows + qint64(row) * columns + column + 1;
    if (n >= 1 && n <= frameFiles.size())
        return frameFiles[int(n - 1)];
    return QString();
}

void frmBrowser::Page_MouseMove(int page, QPointF at)
{
    const QString file = GetFrameName(at.x(), at.y(), page);
    BrowserPage* target = page < pages.size() ? pages[page] : nullptr;
    if (file.size() <= 4) {
        lblFormCaption->clear();
        if (target)
            target->setToolTip(QString());
        return;
    }
    const QString name = file.left(file.size() - 4);
    const QString caption = u'(' + name + u')';
    // The caption may be shortened in the middle; the tooltip carries the whole name.
    lblFormCaption->setText(lblFormCaption->fontMetrics().elidedText(caption, Qt::ElideMiddle,
                                                                     lblFormCaption->maximumWidth()));
    lblFormCaption->adjustSize();
    if (target && target->toolTip() != name)
        target->setToolTip(name);
}

void frmBrowser::Page_MouseDown(int page, QPointF at, Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        return;
    const QString file = GetFrameName(at.x(), at.y(), page);
    if (file.size() <= 4) {
        lblFormCaption->clear();
        return;
    }
    const QString path = storage::ProjectPaths().FramesPath + file;
    // The list dates from the last fill, so the file may have been deleted or renamed since.
    if (platform::FileExists(path)) {
        // Set before the hook is called, so code that runs inside it already finds the flag.
        shell::MainMenu().ReopenBrowser = true;
        if (openFrameInEditor)
            openFrameInEditor(file.left(file.size() - 4));
        HideWindow();
        return;
    }
    if (platform::ShowMessage(QStringLiteral("File Not Found: ") + path
                                  + QStringLiteral("\nFrames may have changed since last time you updated thumbnails."
                                                   "\n\nWould you like to update thumbnails now (recommended)?"),
                              platform::MessageIcon::Question, QStringLiteral("Frame Not Found"),
                              platform::MessageButtons::YesNo)
        == platform::AnswerYes) {
        // Gives the closed question box a chance to disappear before the fill begins.
        platform::LetEventsRun();
        RefreshAll();
    }
}

void frmBrowser::LinkClicked(const QString& tag)
{
    if (tag == QLatin1String("updatethumbnails")) {
        // Drops a fill still waiting from a resize, which would otherwise repeat this one.
        TimerRefresh->stop();
        RefreshAll();
        return;
    }
}

kit::ClickableLabel* frmBrowser::AddTab(const QString& caption)
{
    // Page tabs carry an empty tag, so LinkClicked passes them by and the connection below handles
    // them.
    kit::ClickableLabel* tab = AddStatusBarLink(caption, QString());
    const int link = int(lblStatusBarLink.size()) - 1;
    // The link number is captured by value. It stays valid because tabs are removed from the end.
    connect(tab, &kit::ClickableLabel::clicked, this, [this, link] { TabClicked(link); });
    return tab;
}

void frmBrowser::TabClicked(int link)
{
    try {
        const int page = link - 1;
        if (page == iCurrentPage || page < 0 || page >= pages.size())
            return;
        // Uses iCurrentPage while it still names the old page, so it must run before the
        // assignment below.
        lblStatusBarLink[iCurrentPage + 1]->setEnabled(true);
        pages[page]->show();
        pages[iCurrentPage]->hide();
        iCurrentPage = page;
        lblStatusBarLink[link]->setEnabled(false);
        kit::PlaceStatusBarLinks(this, true);
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("Unable to load thumbnails."), error, platform::MessageIcon::Warning);
    }
}

void frmBrowser::optSize_Click()
{
    platform::LetEventsRun();
    // Saved before the fill, which may be stopped or overtaken before it is done.
    Save_Config();
    RefreshAll();
}

void frmBrowser::HideWindow()
{
    // A click can arrive during a fill's pause; the flag makes that fill end as soon as it
    // resumes.
    shell::MainMenu().BrowserStopRequested = true;
    hide();
}

void frmBrowser::Activate()
{
    platform::LetEventsRun();
    // The events just handled may have hidden the window again, and then there is nothing to fill.
    if (!isVisible())
        return;
    RefreshThumbnails(this);
    const shell::MainMenuState& state = shell::MainMenu();
    // A complete fill is kept and only the layout is renewed, so showing the window again costs no
    // redrawing of thumbnails.
    if (state.BrowserFilled) {
        ResizeAll();
        kit::BringFormToFront(this);
        return;
    }
    // The order matters. The flag keeps the resize in Load_Config from starting the timer; the
    // stored size must be loaded before ResizeAll, which saves the current one over it; and the
    // pages need their final size before RefreshAll clears their surfaces to it.
    bIgnoreNextResize = true;
    Load_Config();
    ResizeAll();
    RefreshAll();
    bIgnoreNextResize = false;
}

void frmBrowser::showEvent(QShowEvent* event)
{
    kit::ToolWindow::showEvent(event);
    // Puts the work off until the event loop runs again, after the show event has been dealt with.
    QTimer::singleShot(0, this, [this] { Activate(); });
}

void frmBrowser::resizeEvent(QResizeEvent* event)
{
    kit::ToolWindow::resizeEvent(event);
    kit::PlaceStatusBarLinks(this, true); // the current page's tab shows too, disabled
    if (!isVisible())
        return;
    // Swallows one resize made by the form itself, so that it does not lead to a second fill.
    if (bIgnoreNextResize) {
        bIgnoreNextResize = false;
        return;
    }
    if (width() < 330 || height() < 320) {
        // This brings on another resize event with the allowed size, and that one starts the
        // timer: 300 x 400 becomes 330 x 400 first.
        resize(std::max(330, width()), std::max(320, height()));
        return;
    }
    TimerRefresh->start();
}

void frmBrowser::mouseMoveEvent(QMouseEvent* event)
{
    // Pages keep their own mouse moves, so a move that arrives here means the pointer is beside
    // them and no frame is under it.
    lblFormCaption->clear();
    kit::ToolWindow::mouseMoveEvent(event);
}

} // namespace frame_editor

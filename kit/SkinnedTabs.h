#pragma once
// Skinned tabs of the tabbed property dialogs: the pages stay on a QTabWidget named "SSTab1"
// (its own tab bar hidden), and a TabStrip named "picTabs" shows a row of link-like labels for the
// visible pages with the selected one drawn as a raised tab. Each tab label (`lblTab` element k,
// from 1) keeps in its "Tag" property the number of the page it opens (pages counted from 0).
//
// Positions in pixels (twips / 15): the strip at (0, 28), 373 x 32; labels at top 12, the first
// at left 12, each next 10 pixels after the one before.
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QTabWidget;

namespace kit {

class ClickableLabel;

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* dialog);

    // lblTab(0) is the hidden template; 1.. are the tabs.
    QList<ClickableLabel*> lblTab;
    QLabel* imgTabCenter = nullptr;
    QLabel* imgTabLeft = nullptr;
    QLabel* imgTabRight = nullptr;
    QLabel* imgTabLeftForBorder = nullptr;
    QLabel* imgTabRightForBorder = nullptr;

signals:
    // A tab was selected, by a click or by page number; its index.
    void tabSelected(int index);
};

// The lefts of tab labels of the given widths: the first at `first`, each next `gap` after the
// end of the one before (in twips: 600 and 900 wide give 180 and 930).
QList<int> TabLefts(const QList<int>& widths, int first, int gap);

// Builds the tab labels once per dialog from SSTab1's visible pages and connects their clicks to
// SelectTab.
void CreateTabsFromSSTab(QWidget* dialog);
// Switches to the page of tab k and restyles the row.
void SelectTab(QWidget* dialog, int index);
// Selects the tab that opens page n; nothing when that page has no tab.
void SelectTabByNumber(QWidget* dialog, int page);
// The tab whose caption equals the text ignoring case, or none.
ClickableLabel* GetTabLabelByCaption(QWidget* dialog, const QString& caption);

// Fits the pages to the tallest: SSTab1 at (4, top), 8 pixels narrower than the dialog's
// `windowWidth` and as high as its tallest page needs at that width (the pane's inside is 16
// pixels narrower still), with every widget of `opened` shown while the pages are measured and
// then left as it was; the dialog ends 8 pixels below the pages with the 28-pixel status bar.
void FitPagesToTallest(QWidget* dialog, QTabWidget* pages, int windowWidth, int top, const QList<QWidget*>& opened = {});

} // namespace kit

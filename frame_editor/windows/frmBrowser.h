#pragma once
// The frame browser: every frame that has a thumbnail as a cell of a paged grid (the card area of
// its thumbnail scaled to the cell), with one tab link a page named by the first letters it holds
// and three cell sizes. A click opens the frame in the frame editor and hides the browser. The
// grid is filled one cell at a time with events let run after each, so hiding the browser, a new
// cell size or "Update Thumbnails" can stop a fill; a fill started inside another ends it.
#include "kit/ToolWindow.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <functional>

class QRadioButton;
class QTimer;

namespace kit {
class ClickableLabel;
}

namespace frame_editor {

class frmBrowser;

// One page of the grid: its retained drawing, with its mouse events handed to the browser.
class BrowserPage : public QWidget {
public:
    BrowserPage(frmBrowser* browser, int index);
    QImage surface;
    // A white drawing of that size.
    void clear(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    frmBrowser* browser_;
    int index_;
};

class frmBrowser : public kit::ToolWindow {
public:
    // mainMenu: the window the browser is placed against when it loads (may be null).
    explicit frmBrowser(QWidget* mainMenu = nullptr);

    void RefreshAll();
    void HideWindow();
    void Load_Config();
    void Save_Config();
    // The frame file name ("<frame>.fme") of the cell at (x, y) of page p; empty when none.
    QString GetFrameName(double x, double y, int page) const;
    void ResizeAll() override;
    // What the window's activation does: missing thumbnails made, then filled once or re-laid out.
    void Activate();

    // Opens a frame in the frame editor (the main menu's frame-editor command).
    std::function<void(const QString& frame)> openFrameInEditor;

    int iCellWidth = 90;
    int iCellHeight = 60;
    int iCurrentPage = 0;
    bool bIgnoreNextResize = true;

    QList<BrowserPage*> pages;
    QRadioButton* optSize[3] = {};
    QWidget* fmeButtons = nullptr;
    QTimer* TimerRefresh = nullptr;
    QStringList frameFiles; // "<frame>.fme" in display order

    // Link handlers and picture events, as the controls call them.
    void LinkClicked(const QString& tag) override;
    void TabClicked(int link);
    void Page_MouseMove(int page, QPointF at);
    void Page_MouseDown(int page, QPointF at, Qt::MouseButton button);
    void optSize_Click();

protected:
    void ClickCancel() override { HideWindow(); }
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    BrowserPage* AddPage();
    kit::ClickableLabel* AddTab(const QString& caption);
    void RemoveExtraPages();
    QString SettingsSection() const;
};

} // namespace frame_editor

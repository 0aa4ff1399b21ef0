#pragma once
// The walk of a window or box as the author sees it: besides TextFit's checks, the skinned title
// fits its bar beside the glyphs, a word too long to wrap (a path) fits its wrapped text, the
// window lies on the screen, and the bottom bar's enabled links stand out from the bar. The boxes
// are built from a recorded request exactly as the editor shows them (the system's box through
// platform::MakeStandardMessageBox, the skinned box through kit::frmMessageBox), shown without
// waiting for an answer, checked, and saved as pictures (VH_SCREENSHOT_DIR) for a look by eye.
#include "TextFit.h"

#include "imaging/DrawTextWithShadow.h"
#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "kit/ClickableLabel.h"
#include "kit/VHSkinControl.h"
#include "kit/frmMessageBox.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>

namespace kit_test {

// The skin's title is drawn at x = 10 in bold Verdana; it must end before the first glyph.
inline QStringList SkinTitleProblems(QWidget* window)
{
    QStringList problems;
    for (kit::VHSkinControl* skin : window->findChildren<kit::VHSkinControl*>()) {
        if (!skin->isVisibleTo(window) || skin->Title().isEmpty())
            continue;
        const QFontMetrics metrics(imaging::ShadowTextFont(QStringLiteral("Verdana"), 9, true, imaging::ScreenTwipsPerPixelY()));
        int end = skin->width();
        for (QWidget* glyph : {static_cast<QWidget*>(skin->ButtonClose1), static_cast<QWidget*>(skin->ButtonMinimize1)})
            if (glyph && glyph->isVisibleTo(skin))
                end = std::min(end, glyph->x());
        const int needed = 10 + metrics.horizontalAdvance(skin->Title());
        if (needed > end)
            problems << QStringLiteral("title \"%1\" needs %2 pixels, the bar has %3").arg(skin->Title()).arg(needed).arg(end);
    }
    return problems;
}

// A wrapped label breaks only at spaces: each word must fit the label's width.
inline QStringList LongWordProblems(QWidget* window)
{
    QStringList problems;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || !label->wordWrap() || label->text().isEmpty())
            continue;
        QString text = label->text();
        if (Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        const int width = label->contentsRect().width() - 2 * label->margin() - 2 * std::max(0, label->indent());
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (label->fontMetrics().horizontalAdvance(word) > width)
                problems << QStringLiteral("%1: \"%2\" is wider than its text (%3 pixels)").arg(label->objectName(), word.left(60)).arg(width);
    }
    return problems;
}

inline QStringList ScreenProblems(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen && !screen->geometry().contains(window->frameGeometry()))
        return {QStringLiteral("the window (%1 x %2 at %3, %4) runs off the screen").arg(window->width()).arg(window->height())
                    .arg(window->x()).arg(window->y())};
    return {};
}

inline double Luminance(QColor colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The enabled links of the bottom bar ("OK", "Cancel", "Continue") against the bar behind them:
// a contrast of at least 3 to 1, the least for bold text that reads as active.
inline QStringList RowLinkProblems(QWidget* window)
{
    QStringList problems;
    const QImage picture = window->grab().toImage();
    for (kit::ClickableLabel* link : window->findChildren<kit::ClickableLabel*>(QStringLiteral("lblStatusBarLink"))) {
        if (!link->isVisibleTo(window) || !link->isEnabled() || link->text().trimmed().isEmpty())
            continue;
        const QPoint corner = link->mapTo(window, QPoint(0, 0));
        if (!picture.rect().contains(corner))
            continue;
        const QColor bar = picture.pixelColor(corner);
        const QColor text = link->palette().color(QPalette::Active, link->foregroundRole());
        const double lighter = std::max(Luminance(bar), Luminance(text));
        const double darker = std::min(Luminance(bar), Luminance(text));
        const double contrast = (lighter + 0.05) / (darker + 0.05);
        if (contrast < 3.0)
            problems << QStringLiteral("link \"%1\" (%2 on %3) has a contrast of %4 only")
                            .arg(link->text().trimmed(), text.name(), bar.name()).arg(contrast, 0, 'f', 2);
    }
    return problems;
}

// Every check of a shown window; saves its picture under name.
inline QStringList WindowProblems(QWidget* window, const QString& name)
{
    QApplication::processEvents();
    QStringList problems = TextFitProblems(window) + SkinTitleProblems(window) + LongWordProblems(window)
                           + ScreenProblems(window) + RowLinkProblems(window);
    SaveScreenshot(window, name);
    for (QString& problem : problems)
        problem.prepend(name + QStringLiteral(": "));
    return problems;
}

// The system's box for a recorded request, shown and checked.
inline QStringList PlainBoxProblems(const platform::MessageRequest& request, const QString& name)
{
    const std::unique_ptr<QMessageBox> box = platform::MakeStandardMessageBox(request);
    box->show();
    QStringList problems = WindowProblems(box.get(), name);
    if (box->windowTitle().isEmpty())
        problems << name + QStringLiteral(": the box has no title");
    box->hide();
    return problems;
}

// The skinned box for a recorded request, shown and checked.
inline QStringList SkinnedBoxProblems(const platform::SkinnedMessageRequest& request, const QString& name)
{
    kit::frmMessageBox box(request.owner);
    box.Prepare(request);
    box.show();
    QStringList problems = WindowProblems(&box, name);
    box.hide();
    return problems;
}

} // namespace kit_test

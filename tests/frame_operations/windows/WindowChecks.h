#pragma once
// Checks of a shown window for the frames operations tests: texts that do not fit their control,
// and screenshots saved to VH_SCREENSHOT_DIR when it is set.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QHeaderView>
#include <QTreeWidget>
#include <QWidget>

// A wrapped label lower than its text, a one-line label or a button narrower than its caption, and
// a list entry cut short by its column (the last column, which stretches or scrolls, aside).
inline QStringList ClippedTexts(QWidget* window)
{
    QStringList clipped;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const bool fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                            : label->width() >= label->fontMetrics().horizontalAdvance(label->text());
        if (!fits)
            clipped.append(label->text());
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        // A button whose words wrap needs its height for its width, the others one line.
        const bool fits = button->hasHeightForWidth() ? button->height() >= button->heightForWidth(button->width())
                                                      : button->width() >= button->fontMetrics().horizontalAdvance(button->text());
        if (!fits)
            clipped.append(button->text());
    }
    for (QTreeWidget* view : window->findChildren<QTreeWidget*>()) {
        if (!view->isVisibleTo(window))
            continue;
        for (int row = 0; row < view->topLevelItemCount(); ++row)
            for (int column = 0; column + 1 < view->columnCount(); ++column) {
                const QString text = view->topLevelItem(row)->text(column);
                if (!view->isColumnHidden(column) && !text.isEmpty()
                    && view->header()->sectionSize(column) < view->fontMetrics().horizontalAdvance(text) + 8)
                    clipped.append(text);
            }
    }
    return clipped;
}

inline void SaveScreenshot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VH_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        window->grab().save(folder + "/" + name + ".png");
}

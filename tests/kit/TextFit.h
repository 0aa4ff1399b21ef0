#pragma once
// A walk over a window's labels and buttons: every shown text fits its widget at the widget's
// font, lies inside its parent, and no two shown texts of one parent overlap. Optionally saves a
// picture of the window (VH_SCREENSHOT_DIR) for a look by eye.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace kit_test {

inline QString TextOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return QString();
}

// Problems found, one line each; empty when every text fits.
inline QStringList TextFitProblems(QWidget* window)
{
    QStringList problems;
    QList<QWidget*> texts;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || TextOf(widget).isEmpty())
            continue;
        if (!qobject_cast<QLabel*>(widget) && !qobject_cast<QAbstractButton*>(widget))
            continue;
        texts << widget;
        const QString name = widget->objectName() + " \"" + TextOf(widget).left(40) + "\"";
        auto* label = qobject_cast<QLabel*>(widget);
        if (label && label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                problems << name + " is cut at the bottom";
        } else {
            const QSize wanted = widget->sizeHint();
            if (wanted.width() > widget->width())
                problems << name + QString(" needs %1 pixels, has %2").arg(wanted.width()).arg(widget->width());
            if (wanted.height() > widget->height() + 2)
                problems << name + QString(" needs %1 pixels high, has %2").arg(wanted.height()).arg(widget->height());
        }
        if (QWidget* parent = widget->parentWidget(); parent && !parent->rect().contains(widget->geometry()))
            problems << name + " runs out of its parent";
        if (!window->rect().contains(QRect(widget->mapTo(window, QPoint()), widget->size())))
            problems << name + " runs out of the window";
    }
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (texts[i]->parentWidget() == texts[j]->parentWidget()
                && texts[i]->geometry().intersects(texts[j]->geometry()))
                problems << texts[i]->objectName() + " overlaps " + texts[j]->objectName();
    return problems;
}

// Saves the window's picture as <VH_SCREENSHOT_DIR>/<name>.png when the variable is set.
inline void SaveScreenshot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VH_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        window->grab().save(QDir(folder).filePath(name + ".png"));
}

} // namespace kit_test

/*
 * Reuses scene labels instead of destroying them. giveBackFrom1 pops labels off the end of the
 * caller's array, resets each and pushes it on the spare stack; take pops that stack and makes a
 * new label only when nothing there fits. The two reversals cancel out: labels a, b, c go in as c,
 * b, a and come out as a, b, c. The constructor records the defaults that reset puts back.
 */
#include "player/windows/SceneLabels.h"

#include <QByteArray>
#include <QFont>
#include <QPalette>
#include <QVariant>

namespace player {

SceneLabel::SceneLabel(QWidget* parent)
    : QLabel(parent)
    , freshGeometry_(geometry())
    , freshAlignment_(alignment())
    , freshInteraction_(textInteractionFlags())
    , freshIndent_(indent())
    , freshMargin_(margin())
{
}

void SceneLabel::reset()
{
    hide();
    ++generation_;
    clear();
    setTextFormat(Qt::AutoText);
    if (alignment() != freshAlignment_)
        setAlignment(freshAlignment_);
    if (textInteractionFlags() != freshInteraction_)
        setTextInteractionFlags(freshInteraction_);
    if (indent() != freshIndent_)
        setIndent(freshIndent_);
    if (margin() != freshMargin_)
        setMargin(freshMargin_);
    if (wordWrap())
        setWordWrap(false);
    if (hasScaledContents())
        setScaledContents(false);
    if (openExternalLinks())
        setOpenExternalLinks(false);
    // A new child has its first geometry without having been moved or resized: shown as it is, it
    // takes its size hint.
    setGeometry(freshGeometry_);
    // setGeometry marks the label as moved and resized, so the marks are cleared after it; with
    // them the next show would not adjust the size.
    setAttribute(Qt::WA_Moved, false);
    setAttribute(Qt::WA_Resized, false);
    if (testAttribute(Qt::WA_ForceDisabled))
        setEnabled(true);
    // A default palette or font sets nothing of its own, so the label inherits from its parent
    // again.
    if (testAttribute(Qt::WA_SetPalette))
        setPalette(QPalette());
    if (testAttribute(Qt::WA_SetFont))
        setFont(QFont());
    if (testAttribute(Qt::WA_SetCursor))
        unsetCursor();
    if (!toolTip().isEmpty())
        setToolTip(QString());
    if (!statusTip().isEmpty())
        setStatusTip(QString());
    if (!whatsThis().isEmpty())
        setWhatsThis(QString());
    if (!windowTitle().isEmpty())
        setWindowTitle(QString());
    if (!styleSheet().isEmpty())
        setStyleSheet(QString());
    if (graphicsEffect())
        setGraphicsEffect(nullptr);
    // Setting an invalid QVariant removes a dynamic property; the loop runs over a copied list of
    // names.
    for (const QByteArray& name : dynamicPropertyNames())
        setProperty(name.constData(), QVariant());
    setObjectName(QString());
}

std::uint64_t SceneLabelGeneration(const QWidget* widget)
{
    const auto* label = dynamic_cast<const SceneLabel*>(widget);
    return label ? label->generation() : 0;
}

QLabel* SceneLabels::take(QWidget* parent)
{
    while (!spare_.empty()) {
        SceneLabel* label = spare_.back();
        spare_.pop_back();
        if (!label)
            continue;
        // A spare under another parent is deleted, not moved, and the search goes on.
        if (label->parentWidget() != parent) {
            delete label;
            continue;
        }
        label->raise();
        return label;
    }
    return new SceneLabel(parent);
}

void SceneLabels::giveBackFrom1(std::vector<QLabel*>& labels)
{
    while (labels.size() > 1) {
        QLabel* label = labels.back();
        labels.pop_back();
        if (auto* scene = dynamic_cast<SceneLabel*>(label)) {
            scene->reset();
            spare_.emplace_back(scene);
        } else {
            delete label;
        }
    }
}

} // namespace player

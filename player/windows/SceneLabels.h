#pragma once
// The hotspot and text labels of the scene, kept from one frame to the next. When a frame closes
// its labels are handed back, hidden and put back as `new QLabel(parent)` makes them; the next
// frame takes them again, raised over the other controls as a new label would be. Each hand-back
// starts a new generation of the label, so that whatever held it for a closed frame (a script's
// Hotspot(n) object) can tell it is no longer its own.
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <vector>

namespace player {

class SceneLabel : public QLabel {
public:
    explicit SceneLabel(QWidget* parent);
    // Counts the hand-backs: 0 in the first frame that had the label.
    std::uint64_t generation() const { return generation_; }

private:
    friend class SceneLabels;
    // Hides the label, starts its next generation and puts back what a new label has.
    void reset();

    std::uint64_t generation_ = 0;
    // The label as it was made.
    const QRect freshGeometry_;
    const Qt::Alignment freshAlignment_;
    const Qt::TextInteractionFlags freshInteraction_;
    const int freshIndent_;
    const int freshMargin_;
};

// The generation of a scene label; 0 for any other widget and for none.
std::uint64_t SceneLabelGeneration(const QWidget* widget);

// The labels handed back and not yet taken again, for one kind of label of one scene.
class SceneLabels {
public:
    SceneLabels() = default;
    SceneLabels(const SceneLabels&) = delete;
    SceneLabels& operator=(const SceneLabels&) = delete;

    // A label under parent as a new one is made: hidden, empty, at the default look, over its
    // siblings. Taken back in the order the labels had (the first handed back is the first taken).
    QLabel* take(QWidget* parent);
    // Hands back the labels from index 1 on, leaving element 0 (the template); a label that is no
    // scene label is deleted.
    void giveBackFrom1(std::vector<QLabel*>& labels);

private:
    // The labels to take, the next one last; a label deleted with its parent leaves a null.
    std::vector<QPointer<SceneLabel>> spare_;
};

} // namespace player

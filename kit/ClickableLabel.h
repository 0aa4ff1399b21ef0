#pragma once
// A label that acts as a link or a glyph button: it raises clicked() when the left button is
// pressed and released over it, and shows the hand pointer.
#include <QLabel>

namespace kit {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// A new element of the window's status-bar link array (storage/windows/LinkLabels): a child named
// "lblStatusBarLink" with its "Tag" and "Index", the caption underlined in the link colour.
ClickableLabel* NewStatusBarLink(QWidget* window, const QString& caption, const QString& tag, int index);

} // namespace kit

#pragma once
// A flat check box: a white square that shows a check mark when checked, followed by a grey
// caption. A disabled box ignores clicks but looks the same. Defaults: Checked false, Enabled
// true, Caption "CheckBoxControl2". The caption label sizes itself to its text (the control
// grows with it), so long step captions are never cut.
#include <QWidget>

class QLabel;

namespace kit {

class CheckBoxControl2 : public QWidget {
    Q_OBJECT
public:
    explicit CheckBoxControl2(QWidget* parent = nullptr);

    bool Checked() const { return checked_; }
    // Shows the matching picture; raises no event.
    void setChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void setEnabledState(bool enabled) { enabled_ = enabled; }
    QString Caption() const;
    void setCaption(const QString& caption);

    QLabel* imgCheckMark = nullptr;
    QLabel* lblCaption = nullptr;

signals:
    // After a click has flipped the state; the new state.
    void ButtonClicked(bool bChecked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ToggleChecked();
    void fitToCaption();

    bool checked_ = false;
    bool enabled_ = true;
};

} // namespace kit

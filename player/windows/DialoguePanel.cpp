#include "player/windows/DialoguePanel.h"

#include "platform/MessageBox.h"
#include "platform/TextColour.h"
#include "player/windows/Game.h"
#include "storage/DialogueWizard.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ScreenUnits.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

namespace player {
namespace {

unsigned ColourOf(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
}

void SetColour(QLabel* label, unsigned colour)
{
    platform::SetTextColour(label, QColor::fromRgb(colour));
}

} // namespace

DialoguePanel::DialoguePanel(Game& game, HotspotActionLink* actions)
    : QObject(&game), game_(game), actions_(actions)
{
    QLabel* model = new QLabel(game_.fmeDialogue);
    model->setObjectName("lblDialogue");
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(12);
    font.setBold(true);
    model->setFont(font);
    model->setAttribute(Qt::WA_TranslucentBackground);
    model->setCursor(Qt::PointingHandCursor);
    SetColour(model, QuestionColour);
    model->hide();
    labels_.push_back(model);
    game_.fmeDialogue->setMouseTracking(true);
    game_.fmeDialogue->installEventFilter(this);
}

DialoguePanel::~DialoguePanel() = default;

void DialoguePanel::HideDialoguePanel()
{
    storage::HideDialoguePanel(*this);
}

void DialoguePanel::StartFrameDialogue()
{
    storage::StartFrameDialogue(*this);
}

void DialoguePanel::RuntimeDisplayQuestions()
{
    storage::RuntimeDisplayQuestions(*this);
}

void DialoguePanel::RuntimeQuestionClick(int labelIndex)
{
    if (labelIndex < 1 || labelIndex >= int(labels_.size()))
        return;
    storage::RuntimeQuestionClick(labels_[size_t(labelIndex)]->property("Tag").toInt(), *this);
}

void DialoguePanel::ShowQuestions(const QList<int>& positions)
{
    while (labels_.size() > 1) {
        delete labels_.back();
        labels_.pop_back();
    }
    const storage::DialogueWizardState& dialogue = storage::Dialogue();
    double top = 300;
    for (int position : positions) {
        const storage::DialogueQuestion& question = dialogue.Questions[position];
        QLabel* label = new QLabel(game_.fmeDialogue);
        label->setObjectName("lblDialogue");
        label->setFont(labels_[0]->font());
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setCursor(labels_[0]->cursor());
        label->setMouseTracking(true);
        label->setText(QString(question.QuestionText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        label->setProperty("Tag", position);
        label->adjustSize();
        label->move(storage::TwipsToPixels(360), storage::TwipsToPixels(top));
        SetColour(label, question.Chosen ? ChosenColour : QuestionColour);
        label->installEventFilter(this);
        label->show();
        labels_.push_back(label);
        top = std::round(top + label->height() * storage::TwipsPerPixel + 90);
    }
    const int height = storage::TwipsToPixels(top + 300);
    QWidget* scene = game_.PictureBox;
    game_.fmeDialogue->setGeometry(0, scene->height() - height, scene->width(), height);
    game_.fmeDialogue->show();
    game_.fmeDialogue->raise();
}

void DialoguePanel::HidePanel()
{
    game_.fmeDialogue->hide();
}

void DialoguePanel::ExecuteScript(const QString& code)
{
    GameServices().scriptHost->ExecuteVBScriptAndConsequences(code, true);
}

void DialoguePanel::MakeActionAndConsequences(int hotspot)
{
    if (actions_)
        actions_->MakeActionAndConsequences(hotspot, 0, true);
}

int DialoguePanel::FrameHotspotCount()
{
    return storage::CurrentFrame().FrameHotspotCount;
}

void DialoguePanel::ShowAnswer(const QString& text, bool noTimeOut)
{
    game_.DisplayTextMessage(text, true, noTimeOut);
}

bool DialoguePanel::AnswerShown()
{
    return !game_.FrameMessageBox->isHidden();
}

void DialoguePanel::HideAnswer()
{
    game_.TimerMessageBox_Timer();
}

void DialoguePanel::ShowBoxes(const platform::MessageRequests& boxes)
{
    platform::ShowMessages(boxes);
}

void DialoguePanel::Highlight(int labelIndex)
{
    for (size_t i = 1; i < labels_.size(); ++i) {
        const unsigned colour = ColourOf(labels_[i]);
        if (int(i) == labelIndex) {
            if (colour == QuestionColour)
                SetColour(labels_[i], QuestionHoverColour);
            else if (colour == ChosenColour)
                SetColour(labels_[i], ChosenHoverColour);
        } else if (colour == QuestionHoverColour) {
            SetColour(labels_[i], QuestionColour);
        } else if (colour == ChosenHoverColour) {
            SetColour(labels_[i], ChosenColour);
        }
    }
}

bool DialoguePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == game_.fmeDialogue) {
            Highlight(0);
        } else {
            for (size_t i = 1; i < labels_.size(); ++i) {
                if (watched == labels_[i]) {
                    Highlight(int(i));
                    return true; // the panel under the label must not take the move as its own
                }
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // The label takes the press as its own: a press that no widget accepts gets no release
        // where the scene is drawn scaled (the view hands the release only to an item that
        // accepted the press), so the click would never come.
        for (size_t i = 1; i < labels_.size(); ++i) {
            if (watched == labels_[i]) {
                event->accept();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        for (size_t i = 1; i < labels_.size(); ++i) {
            if (watched == labels_[i]) {
                // The click's labels are rebuilt by the choice: run it after this event. A choice
                // hides the panel while it runs, so the second click of a double click, which
                // comes during the first choice, starts none.
                const int index = int(i);
                QMetaObject::invokeMethod(
                    this,
                    [this, index] {
                        if (!game_.fmeDialogue->isHidden())
                            RuntimeQuestionClick(index);
                    },
                    Qt::QueuedConnection);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace player

#pragma once
// The dialogue panel of the game window: fmeDialogue with one label of the control array
// lblDialogue per offered question, the highlight under the pointer and the player's choice. The
// order of a choice lives in storage/DialogueRun; this class draws and reaches the game.
#include "player/windows/GameServices.h"
#include "storage/DialogueRun.h"

#include <QObject>
#include <vector>

class QLabel;

namespace player {

class Game;

// The hotspot actions of the game (performed as if the hotspot were clicked, the dialogue kept);
// the hotspot-action subsystem installs it. Without one, simulated hotspots do nothing.
class HotspotActionLink {
public:
    virtual ~HotspotActionLink() = default;
    virtual void MakeActionAndConsequences(int hotspot, int item, bool bDoNotQuitDialogue) = 0;
};

class DialoguePanel : public QObject, public DialogueService, public storage::DialogueHost {
    Q_OBJECT
public:
    explicit DialoguePanel(Game& game, HotspotActionLink* actions = nullptr);
    ~DialoguePanel() override;

    void setHotspotActions(HotspotActionLink* actions) { actions_ = actions; }

    // DialogueService
    void HideDialoguePanel() override;
    // What opening a frame does for its dialogue (the scene builder calls it after the frame's
    // script).
    void StartFrameDialogue();
    void RuntimeDisplayQuestions();
    void RuntimeQuestionClick(int labelIndex);

    // Element 0 is the hidden template; 1 and up are the shown questions, in order.
    const std::vector<QLabel*>& lblDialogue() const { return labels_; }

    // storage::DialogueHost
    void ShowQuestions(const QList<int>& positions) override;
    void HidePanel() override;
    void ExecuteScript(const QString& code) override;
    void MakeActionAndConsequences(int hotspot) override;
    int FrameHotspotCount() override;
    void ShowAnswer(const QString& text, bool noTimeOut) override;
    bool AnswerShown() override;
    void HideAnswer() override;
    void ShowBoxes(const platform::MessageRequests& boxes) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pointer on label index (0: on the panel outside the labels).
    void Highlight(int labelIndex);

    Game& game_;
    HotspotActionLink* actions_;
    std::vector<QLabel*> labels_;
};

// The colours of a question label.
inline constexpr unsigned QuestionColour = 0xC8C8C8;
inline constexpr unsigned QuestionHoverColour = 0xFFFFFF;
inline constexpr unsigned ChosenColour = 0x787878;
inline constexpr unsigned ChosenHoverColour = 0xE6E6E6;

} // namespace player

#pragma once
// The item-combination window in its two modes: mode 0 edits what dragging one inventory item onto
// another does (Areas/<first>_on_<second>.drg); mode 1 is the dialogue designer's question editor,
// which works on one entry of the question table. OK writes (mode 0) or stores the question
// (mode 1); Cancel, Esc and the window's close write nothing.
//
// Entries: ShowItemOnItem (the main menu's Item On Item buttons) and InstallQuestionEditor (the
// dialogue designer's editor).
#include "frame_operations/ItemOnItemForm.h"
#include "frame_operations/QuestionForm.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QLineEdit;
class QTabWidget;

namespace kit {
class ClickableLabel;
class TabStrip;
class VHTitleBarControl;
}

namespace frame_operations {

class frmItemOnItem : public QDialog {
    Q_OBJECT
public:
    explicit frmItemOnItem(QWidget* parent = nullptr);

    void SetMode(int mode);
    // Mode 0.
    void LoadEvent(const QString& sFileName);
    void RefreshComboBoxes();
    void RefreshEnabled();
    // The checks of OK; a refusal shows its box and selects its tab.
    bool CheckValidity();
    bool cmdOK_Mode0();
    // "New..." and "Remove" beside picker k (1 to 3).
    void NewItem(int k);
    void RemoveItem(int k);
    // Mode 1.
    void QuestionInitializeDefault();
    void QuestionLoad();
    // ADD and REMOVE of the list of questions to show (visible true) or to hide.
    void AddToList(bool visible);
    void RemoveFromList(bool visible);
    bool cmdOK_Mode1();

    void ClickOK();
    void ClickCancel();

    // The form the controls hold.
    ItemOnItemForm EventFromControls() const;
    QuestionForm QuestionFromControls() const;

    int iMode = 0;
    QString sEditedEventFile;

    kit::VHTitleBarControl* imgTitleBar = nullptr;
    kit::TabStrip* picTabs = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::array<kit::ClickableLabel*, 2> lblStatusBarLink{};
    // Mode 0; index 1 to 3 as the pickers are numbered (0 unused).
    QWidget* fmeItems = nullptr;
    QWidget* fmeAction = nullptr;
    std::array<QComboBox*, 4> Combo{};
    std::array<QLabel*, 4> imgItem{};
    std::array<QPushButton*, 3> cmdNewItem{};
    std::array<QPushButton*, 3> cmdRemoveItem{};
    QCheckBox* chkRemoveFirstItem = nullptr;
    QCheckBox* chkRemoveSecondItem = nullptr;
    QCheckBox* chkAddItem = nullptr;
    QWidget* FramePutItem = nullptr;
    QCheckBox* checkVBScript = nullptr;
    QWidget* fmeVBScript = nullptr;
    QPlainTextEdit* txtVBScript = nullptr;
    // Mode 1.
    QPlainTextEdit* txtQuestion = nullptr;
    QPlainTextEdit* txtAnswer = nullptr;
    std::array<QRadioButton*, 2> optAnswerDuration{};
    QLineEdit* txtAnswerDuration = nullptr;
    QCheckBox* chkDefaultIsVisible = nullptr;
    QCheckBox* chkExitDialogue = nullptr;
    QListWidget* ListMakeVisible = nullptr;
    QListWidget* ListMakeVisibleIDs = nullptr;
    QListWidget* ListMakeHidden = nullptr;
    QListWidget* ListMakeHiddenIDs = nullptr;
    QComboBox* comboQuestions = nullptr;
    std::array<QComboBox*, 4> comboSimulate{};
    std::array<QPlainTextEdit*, 4> txtVBS{};

    // How "New..." creates an inventory item: the frame editor's item creation, answering the new
    // item's name (empty when none was made). Without one the button does nothing.
    static void SetItemCreator(std::function<QString(QWidget* owner)> creator);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // In question mode the question box takes the focus.
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void buildItemPages();
    void buildQuestionPages();
    // "Procedures...", "Variables...", "Help..." and, for a box, "Enlarge...".
    QWidget* scriptButtons(QPlainTextEdit* box);
    void layOut();
    void showItemPicture(int k);
    void showList(QListWidget* list, QListWidget* ids, const QuestionList& content);
    QuestionList listOf(const QListWidget* list, const QListWidget* ids) const;
    void showQuestion(const QuestionForm& form);
    void unload(int result);
};

// Opens the window in mode 0, modally: a new event, or the event file given (a vanished file opens
// as a new event).
void ShowItemOnItem(const QString& eventFile, QWidget* parent = nullptr);

// Installs the window as the dialogue designer's question editor for the program's lifetime.
void InstallQuestionEditor();

} // namespace frame_operations

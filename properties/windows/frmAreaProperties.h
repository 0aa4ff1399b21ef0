#pragma once
// The "Hotspot Properties" window of the frame editor: what a click on hotspot n does and how the
// hotspot looks (mode 0), or what dropping an inventory item on it does (mode 1), over seven
// skinned pages. It keeps every setting in its controls; OK checks them, rebuilds the hotspot on
// the frame editor (mode 0), writes the hotspot's working files in the frame's document and
// accepts; Cancel, Esc and the window's close reject and write nothing.
//
// Entry for the frame editor: ShowForHotspot and ShowForItemDrop, or the steps they take
// (construct for the document and hotspot, SetType, a loader or NewHotspot, RefreshEnabled, exec).
#include "authoring_tools/windows/frmVBScriptVariables.h"
#include "properties/HotspotDialogFiles.h"
#include "properties/windows/PropertyPageParts.h"

#include <QDialog>
#include <QMap>

#include <array>
#include <memory>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QVBoxLayout;

namespace frame_editor {
class FrameDocument;
}

namespace kit {
class ClickableLabel;
class TabStrip;
class VHTitleBarControl;
}

namespace properties {

class PluginsPage;

class frmAreaProperties : public QDialog, public authoring_tools::VariableSmallLists {
    Q_OBJECT
public:
    // The load handler: initial values, the remembered durations, the sound lists, the item and
    // transition lists, for hotspot number hotspot of document.
    frmAreaProperties(frame_editor::FrameDocument& document, int hotspot, QWidget* parent = nullptr);
    ~frmAreaProperties() override;

    // Properties of hotspot n (justDrawn: nothing is loaded, and OK adds the hotspot). True when
    // the window was accepted (OK), false after Cancel.
    static bool ShowForHotspot(QWidget* parent, frame_editor::FrameDocument& document, int n, bool justDrawn);
    // An item dropped on hotspot n. Same answer.
    static bool ShowForItemDrop(QWidget* parent, frame_editor::FrameDocument& document, int n, const QString& item);

    // The operations in their table's order.
    void SetType(HotspotDialogMode mode, const QString& itemName);
    void RefreshComboBoxes();
    Q_INVOKABLE void RefreshEnabled();
    void SaveAreaProperties();
    void LoadAreaProperties();
    bool CheckValidity();
    void UpdateAreaAppearance();
    void SaveObjectOnArea();
    void LoadObjectOnArea();
    // Makes this the dialog of the hotspot just drawn: its OK adds the hotspot to the document.
    void NewHotspot();
    void LoadChannels(const QString& fileName);
    void RefreshIsAnimatedGif();
    void OpenSelectFrame();
    void ClickOK();
    void ClickCancel();

    // Which variables list (0 to 4) the variables window fills; the "Add..." buttons set it.
    int SmallListNumber() const override { return smallListNumber_; }
    void SetSmallListNumber(qint16 list) { smallListNumber_ = list; }
    QListWidget* SmallList(int index) override { return SmallLists[static_cast<size_t>(index)]; }

    // The controls as values, and back.
    HotspotDialogValues ValuesFromControls() const;
    void SetControls(const HotspotDialogValues& values);

    // Handlers, public so that tests click them as the author does.
    void PickPicture();
    void PickVideo(QPushButton* picker);
    void PickCursor();
    void UseHotspotCoordinates();
    void AddVariables(int list);
    void RemoveVariables(int list);
    void CreateItem();
    void RemoveItem();

    // Controls, by their names.
    kit::VHTitleBarControl* imgTitleBar = nullptr;
    QLabel* lblFormCaption = nullptr;
    kit::TabStrip* picTabs = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QMap<int, QCheckBox*> Action;
    QWidget* fmeHyperlink = nullptr;
    QLabel* lblGoToAnotherFrame = nullptr;
    QWidget* FrameGoToAnotherFrame = nullptr;
    QPushButton* ARFrameSelect = nullptr;
    QWidget* FrameTransition = nullptr;
    QComboBox* ComboTransitions = nullptr;
    QLineEdit* txtTransitionDuration = nullptr;
    QWidget* fmeAppearance = nullptr;
    QLabel* lblMousePointer = nullptr;
    QLabel* ImgMousePointer = nullptr;
    QPushButton* ARButton1 = nullptr;
    QPushButton* ARButton2 = nullptr;
    std::array<QRadioButton*, 3> AppearanceOption{};
    QWidget* fmePictureProperties = nullptr;
    QPushButton* ARPictureSelect = nullptr;
    QCheckBox* StretchOption = nullptr;
    QCheckBox* IsAnimatedGifOption = nullptr;
    QWidget* FrameSpeed = nullptr;
    QSlider* SpeedScroll = nullptr;
    QLabel* SpeedText = nullptr;
    QCheckBox* chkRestartAnimation = nullptr;
    QLabel* lblAnigifNote = nullptr;
    QWidget* fmeVideoProperties = nullptr;
    QPushButton* ARFrameVideoSelect = nullptr;
    QCheckBox* chkFrameVideoStretched = nullptr;
    QLineEdit* txtFrameVideoSpeed = nullptr;
    QLineEdit* txtFrameVideoPlayCount = nullptr;
    QSlider* scrFrameVideoVolume = nullptr;
    QLabel* lblFrameVideoVolume = nullptr;
    QLabel* fmeActionCaption = nullptr;
    QWidget* FrameVideo = nullptr;
    QPushButton* ARVideoSelect = nullptr;
    std::array<QRadioButton*, 3> OptionVideo{};
    QWidget* FrameVideoPosition = nullptr;
    QWidget* frameVideoSize = nullptr;
    std::array<QLineEdit*, 4> txtVideo{};
    QPushButton* ARButton3 = nullptr;
    QWidget* FrameMessage = nullptr;
    std::array<QRadioButton*, 2> OptionPopupWindow{};
    QPlainTextEdit* TextMessage = nullptr;
    QLabel* fmeAudioCaption = nullptr;
    std::array<SoundRowControls, 7> AudioRows{};
    QLineEdit* txtFadeDuration = nullptr;
    QCheckBox* ObjectOption0 = nullptr;
    QWidget* fmeAddItem = nullptr;
    QComboBox* cboAddItem = nullptr;
    QLabel* imgItem = nullptr;
    QPushButton* ARButton4 = nullptr;
    QPushButton* ARButton5 = nullptr;
    std::array<QCheckBox*, 2> VariablesOption{};
    QWidget* fmeChangeVariables = nullptr;
    QWidget* fmeEnabledIfVariables = nullptr;
    std::array<QListWidget*, 5> SmallLists{};
    std::array<QPushButton*, 5> cmdAddVariables{};
    std::array<QPushButton*, 5> cmdRemoveVariables{};
    QCheckBox* checkVBScript = nullptr;
    QWidget* fmeVBScript = nullptr;
    QPlainTextEdit* txtVBScript = nullptr;
    ScriptButtons scriptButtons;
    QWidget* picPlugins = nullptr;
    QLabel* txtNoPlugins = nullptr;
    std::array<kit::ClickableLabel*, 2> lblStatusBarLink{};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

private:
    void buildGeneralPage();
    void buildHyperlinkGroup(QWidget* page, QVBoxLayout* layout);
    void buildCursorGroup(QVBoxLayout* appearance);
    void buildAppearanceGroup(QVBoxLayout* appearance);
    void buildPictureProperties(QVBoxLayout* look);
    void buildVideoProperties(QVBoxLayout* look);
    void buildActionPage();
    void buildAudioPage();
    void buildItemPage();
    void buildVariablesPage();
    void buildAdvancedPage();
    void buildPluginsPage(bool itemDrop);
    QCheckBox* addActionBox(int index, const QString& caption, QWidget* page, QVBoxLayout* into);
    static bool showModally(QWidget* parent, frame_editor::FrameDocument& document, int n, HotspotDialogMode mode,
                            const QString& item, bool load);
    void layOut();
    void showCursor();
    void showItemPicture();
    void showLoadReport(const HotspotLoadReport& report);
    QString pickFile(int category, const QString& current);
    int hotspotNumber() const;
    // Puts TextMessage in the video's row, right of FrameVideo, or back into FrameMessage.
    void placeTextMessage(bool besideVideo);

    frame_editor::FrameDocument& document_;
    int hotspot_ = 0;
    qint16 smallListNumber_ = 0;
    QString itemName_;                    // the dropped item in ItemDrop mode, empty for a hotspot
    QString loadedPluginData_;            // kept as loaded while no plugin page is installed
    bool newHotspot_ = false;             // the hotspot just drawn, not yet added to the document
    bool loadFailed_ = false;             // OK first asks to replace what could not be read
    HotspotLoadReport damage_;            // what could not be read, for that question
    std::unique_ptr<PluginsPage> plugins_;
    bool closing_ = false;
    QBoxLayout* videoRow_ = nullptr;       // FrameVideo and, beside it, TextMessage
    QBoxLayout* messageLayout_ = nullptr;  // FrameMessage's own rows
};

} // namespace properties

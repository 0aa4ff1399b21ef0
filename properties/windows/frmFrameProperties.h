#pragma once
// The frame properties dialog: what belongs to one frame as a whole (background, timer with its
// transition, what happens when the frame appears, the seven sound channels, the script and the
// plugin parameters) on five skinned tabs, with the status-bar links "OK   " and "Cancel". The
// controls hold the settings until OK checks them and writes Frames/<frame>.fme; Cancel, Esc and
// the window's close write nothing.
//
// Entry: ShowWindow (the frame editor's Frame Properties button and the Frames window's F6).
#include "properties/FramePropertiesValues.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace kit {
class ClickableLabel;
class ScrollingViewPort;
class TabStrip;
class VHTitleBarControl;
}

namespace properties {

class frmFrameProperties;

// The plugin parameters of a frame, shown on the Plugins tab: the plugins that add a command to
// the frame properties, their check boxes and parameter controls. The plugin editor supplies it.
class FramePluginPage {
public:
    virtual ~FramePluginPage() = default;
    // The page's widget, put on the Plugins tab (the dialog takes ownership of it).
    virtual QWidget* widget() = 0;
    // The plugin data of the ticked plugins; "" when none is ticked.
    virtual QString GetPluginsData() = 0;
    // Ticks the plugins of the data and fills their parameters.
    virtual void SetPluginsData(const QString& data) = 0;
};

// What the dialog reaches outside its own library; the editor fills it once.
struct FramePropertiesHooks {
    // The resource picker: (category, current value) -> the chosen file, or the current value when
    // cancelled. Unset: the project resource window.
    std::function<QString(int category, const QString& current)> pickResource;
    // Builds the Plugins tab's page; unset: the tab explains that no plugin is enabled and the
    // frame's stored plugin data is kept as it is.
    std::function<std::unique_ptr<FramePluginPage>(frmFrameProperties& dialog)> pluginPage;
    // Whether the Frames window is shown, and renewing one frame's thumbnail there after OK.
    std::function<bool()> framesWindowVisible;
    std::function<void(const QString& frame)> updateOneThumbnail;
};
FramePropertiesHooks& FramePropertiesHooksInUse();

class frmFrameProperties : public QDialog {
    Q_OBJECT
public:
    static constexpr int WindowWidth = 368; // 5520 twips

    explicit frmFrameProperties(QWidget* parent = nullptr);
    ~frmFrameProperties() override;

    // Opens the dialog as its callers do: SetTab, LoadFrameProperties, modal, shadows.
    static void ShowWindow(const QString& frame, QWidget* parent = nullptr);

    // The dialog's public operations.
    void LoadFrameProperties(const QString& frame);
    void RefreshComboBoxes();
    // Throws platform::Error (after its box) when the file could not be written.
    void SaveFrameProperties(const QString& frame);
    void SetTab();
    void LoadChannels(const QString& path);
    // True when valid; false when a check failed (its message shown, its tab selected).
    bool CheckValidity();
    Q_INVOKABLE void RefreshEnabled();
    void ClickOK();
    void ClickCancel();

    // The controls as values, and back.
    FramePropertiesValues Values() const;
    void SetValues(const FramePropertiesValues& values);

    // Click handlers, public so that tests click as the author does.
    void ChangeColour();
    void PickPicture();
    void PickVideo();
    // A plugin's file parameter: the category its "Tag" names (1 to 9), else "External Files".
    void PickPluginParameter(QPushButton* picker);
    void EditProcedures();
    void EnlargeScript();
    void ShowVariables();

    // Controls, by their names.
    kit::VHTitleBarControl* imgTitleBar = nullptr;
    kit::TabStrip* picTabs = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtPath = nullptr;
    std::array<QRadioButton*, 2> optBackground{};
    QWidget* FrameSolidColor = nullptr;
    QLabel* Color = nullptr;
    QPushButton* ARButton1 = nullptr;
    QWidget* FramePicture = nullptr;
    QPushButton* ARPictureSelect = nullptr;
    QCheckBox* CheckTILED = nullptr;
    QCheckBox* CheckTIMER = nullptr;
    QWidget* FrameTimer = nullptr;
    QLineEdit* txtSeconds = nullptr;
    QComboBox* comboTimerDestination = nullptr;
    QCheckBox* CheckTransition = nullptr;
    QWidget* FrameTransition = nullptr;
    QComboBox* ComboTransitions = nullptr;
    QLabel* lblTransitionDuration = nullptr;
    QLineEdit* txtTransitionDuration = nullptr;
    QCheckBox* CheckSTOPWAV = nullptr;
    QCheckBox* CheckVideo = nullptr;
    QWidget* FrameVideo = nullptr;
    QPushButton* ARVideoSelect = nullptr;
    std::array<QRadioButton*, 2> OptionVideoWhen{};
    std::array<QRadioButton*, 3> OptionVideo{};
    QWidget* FrameVideoPosition = nullptr;
    QWidget* FrameVideoSize = nullptr;
    std::array<QLineEdit*, 4> txtVideo{};
    std::array<QLabel*, 7> lblChannel{};
    std::array<QComboBox*, 7> ComboAudio{};
    std::array<QCheckBox*, 7> chkAudioFade{};
    std::array<QSlider*, 7> AudioVolume{};
    std::array<QCheckBox*, 7> chkAudioLoop{};
    QLabel* lblFade = nullptr;
    QLabel* lblVolume = nullptr;
    QLabel* lblLoop = nullptr;
    QLineEdit* txtFadeDuration = nullptr;
    QCheckBox* checkVBScript = nullptr;
    QWidget* fmeVBScript = nullptr;
    QPlainTextEdit* txtVBScript = nullptr;
    QPushButton* cmdProcedures = nullptr;
    QPushButton* cmdVariables = nullptr;
    QPushButton* cmdHelp = nullptr;
    kit::ClickableLabel* lblEnlarge = nullptr;
    kit::ScrollingViewPort* ScrollingViewPort1 = nullptr;
    QWidget* picPlugins = nullptr;
    QLabel* txtNoPlugins = nullptr;
    std::array<kit::ClickableLabel*, 2> lblStatusBarLink{};

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormLoad();
    QWidget* buildGeneralPage();
    QWidget* buildActionPage();
    QWidget* buildAudioPage();
    QWidget* buildAdvancedPage();
    QWidget* buildPluginsPage();
    void layOut();
    void setColour(qint32 colour);
    void setPicker(QPushButton* picker, const QString& file);
    QString pick(int category, const QString& current);
    void setChannel(int index, const FrameChannel& channel);
    void applyCorrections(const FramePropertiesValues& checked);

    qint32 colour_ = 0;
    bool loadFailed_ = false;
    bool closing_ = false;
    QString storedPluginData_;
    std::unique_ptr<FramePluginPage> pluginPage_;
};

} // namespace properties

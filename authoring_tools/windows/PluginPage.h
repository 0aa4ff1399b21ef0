#pragma once
// The plugins page of the hotspot and frame property dialogs: a check box for every enabled
// plugin that adds a command to the dialog's kind of object and, under a ticked box, a frame with
// one control per parameter (check box, text box, file link or caption). The ticked plugins and
// their values are the plugin data text that the dialogs store as the last item of their files:
//   for each ticked plugin "{" and its internal name, then "}" and the value of each parameter
//   that is not a caption ("True"/"False", the text, the file name or an empty text);
// characters 164 and 165 read as "{" and "}". Quotes are the dialogs' business (EncodeQuotes).
//
// Positions are kept in twips as the dialogs are designed (15 twips a pixel): boxes at left 240,
// frames at left 120, stacked from top 240 with 300 between them.
//
// Use: put the page on the dialog's "Plugins" tab, call Prepare with the dialog's kind whenever
// the page is set up (loads the project's enabled plugins), then SetPluginsData with the stored
// text (quotes restored) and, when saving, CheckPluginValues and GetPluginsData.
#include "scripting/plugins/PluginInfo.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace authoring {

enum class PluginPageKind {
    Hotspot,     // the hotspot dialog: HotspotCaption
    ItemUsage,   // the hotspot dialog for an item dropped on the hotspot: ItemUsageCaption
    Frame        // the frame dialog: FrameCaption
};

class PluginPage : public QWidget {
    Q_OBJECT
public:
    explicit PluginPage(QWidget* parent = nullptr);

    // Loads the project's enabled plugins (scripting::LoadPlugins) and builds the page for them.
    void Prepare(PluginPageKind kind);
    // Builds the page for the given plugins (the table in the project's order).
    void Prepare(PluginPageKind kind, const QList<scripting::PluginInfo>& plugins);

    // The plugin data text of the ticked plugins, then the kept data of plugins that are not
    // enabled, unchanged.
    QString GetPluginsData() const;
    // Ticks the plugins that the text names and fills their controls. Data of a plugin that is
    // not enabled is kept for GetPluginsData. A piece with too few values, or for a plugin that
    // has no box on this page, shows "Error Loading Plugins Information" and ends the reading.
    void SetPluginsData(const QString& sData);
    // False, after a message, when a text value holds "{", "}" or characters 164 or 165, which
    // the data text can't carry.
    bool CheckPluginValues() const;

    // The file picker of the file links (category 1 to 9, current caption) -> chosen name; the
    // resource picker unless another is set.
    std::function<QString(int category, const QString& current)> chooseFile;

    // The controls, by plugin index from 1 (nullptr for a plugin without a box on this page).
    QCheckBox* chkPlugin(int plugin) const;
    QFrame* fmePlugin(int plugin) const;
    // A plugin's parameter controls in parameter order (nullptr for a caption parameter's entry
    // of `values`); empty until its box was first ticked.
    QList<QWidget*> ParameterControls(int plugin) const;
    QPlainTextEdit* txtNoPlugins() const { return txtNoPlugins_; }
    QWidget* picPlugins() const { return picPlugins_; }
    int PluginsCount() const { return int(plugins_.size()); }

    // Twips of a control's place inside its container.
    static QRect TwipsGeometry(const QWidget* control);

signals:
    void changed();

private:
    struct PluginControls {
        QCheckBox* box = nullptr;
        QFrame* frame = nullptr;
        QList<QWidget*> parameters;   // one per parameter; the caption label for type 3
    };

    bool Qualifies(const scripting::PluginInfo& plugin) const;
    void CreatePluginCheckBoxes();
    void ArrangePluginControls();
    void CreatePluginParameterControls(int plugin);
    void SetPluginData(const QString& sPart);
    void PluginClicked(int plugin);
    void ChooseFile(QPushButton* link);

    PluginPageKind kind_ = PluginPageKind::Hotspot;
    QList<scripting::PluginInfo> plugins_;      // element 0 unused, as the table
    QList<PluginControls> controls_;            // likewise
    QStringList keptData_;                      // pieces for plugins that are not enabled
    QScrollArea* ScrollingViewPort1_ = nullptr;
    QWidget* picPlugins_ = nullptr;
    QPlainTextEdit* txtNoPlugins_ = nullptr;
};

// Shows or hides every control of the list.
void SetControlsVisible(const QList<QWidget*>& controls, bool visible);

} // namespace authoring

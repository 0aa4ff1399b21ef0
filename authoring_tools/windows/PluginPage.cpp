#include "authoring_tools/windows/PluginPage.h"

#include "authoring_tools/windows/frmFileSelect.h"
#include "platform/MessageBox.h"
#include "scripting/plugins/PluginsModule.h"
#include "kit/DialogHelpers.h"
#include "storage/ProjectSettings.h"
#include "storage/ScreenUnits.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace authoring {
namespace {

constexpr int PageWidth = 4935;
constexpr int FrameWidth = 4815;
constexpr int BoxLeft = 240;
constexpr int FrameLeft = 120;
constexpr int Step = 300;

const QString FilePlaceholder = QStringLiteral("Click here to select a file...");

// A failure while reading the data text.
struct DataError {};

void Place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(storage::TwipsRect(left, top, width, height));
}

// A read-only text box grows to show its whole text wrapped at its width, whatever the font.
void FitHeightToText(QPlainTextEdit* box)
{
    const int margins = 2 * (box->frameWidth() + int(std::ceil(box->document()->documentMargin())));
    const QFontMetrics metrics(box->font());
    const QRect text = metrics.boundingRect(QRect(0, 0, std::max(1, box->width() - margins), 1 << 20), Qt::TextWordWrap,
                                            box->toPlainText());
    box->resize(box->width(), std::max(box->height(), text.height() + margins + metrics.lineSpacing() / 2));
}

int TwipsWidth(const QWidget* control)
{
    return storage::PixelsToTwips(control->width());
}

QString ProjectSizeOrText(const QString& text)
{
    const QString lower = text.toLower();
    if (lower == QLatin1String("getprojectwidth"))
        return QString::number(storage::ProjectSettings().ProjectWidth);
    if (lower == QLatin1String("getprojectheight"))
        return QString::number(storage::ProjectSettings().ProjectHeight);
    return text;
}

bool HasSeparator(const QString& text)
{
    return text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}')) || text.contains(QChar(164))
        || text.contains(QChar(165));
}

void ShowSeparatorRefusal()
{
    platform::ShowMessage(QStringLiteral("The values of plugin parameters must not contain the characters { and } (nor ")
                              + QChar(164) + QStringLiteral(" and ") + QChar(165) + QStringLiteral(")."),
                          platform::MessageIcon::Information, QStringLiteral("Invalid Character"));
}

} // namespace

void SetControlsVisible(const QList<QWidget*>& controls, bool visible)
{
    for (QWidget* control : controls)
        if (control)
            control->setVisible(visible);
}

PluginPage::PluginPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PluginPage"));
    ScrollingViewPort1_ = new QScrollArea(this);
    ScrollingViewPort1_->setObjectName(QStringLiteral("ScrollingViewPort1"));
    ScrollingViewPort1_->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollingViewPort1_);
    picPlugins_ = new QWidget;
    picPlugins_->setObjectName(QStringLiteral("picPlugins"));
    picPlugins_->resize(storage::TwipsSize(PageWidth, 4695));
    ScrollingViewPort1_->setWidget(picPlugins_);
    ScrollingViewPort1_->setWidgetResizable(false);
    txtNoPlugins_ = new QPlainTextEdit(picPlugins_);
    txtNoPlugins_->setObjectName(QStringLiteral("txtNoPlugins"));
    txtNoPlugins_->setReadOnly(true);
    txtNoPlugins_->setPlainText(QStringLiteral(
        "No plugin that adds a command to this window is enabled for the project.\n\nTo enable a plugin, open the "
        "Project Properties window, click the \"Plugins\" tab and tick the plugin."));
    Place(txtNoPlugins_, 360, 240, PageWidth - 720, 1215);
    txtNoPlugins_->hide();
    controls_.append(PluginControls());
    plugins_.append(scripting::PluginInfo());
}

void PluginPage::Prepare(PluginPageKind kind)
{
    scripting::LoadPlugins();
    Prepare(kind, scripting::LoadedPlugins().Plugins);
}

void PluginPage::Prepare(PluginPageKind kind, const QList<scripting::PluginInfo>& plugins)
{
    kind_ = kind;
    plugins_ = QList<scripting::PluginInfo>{scripting::PluginInfo()} + plugins;
    keptData_.clear();
    CreatePluginCheckBoxes();
    ArrangePluginControls();
}

bool PluginPage::Qualifies(const scripting::PluginInfo& plugin) const
{
    return kind_ == PluginPageKind::Frame ? plugin.HasFrameCommand : plugin.HasHotspotCommand;
}

void PluginPage::CreatePluginCheckBoxes()
{
    for (const PluginControls& controls : controls_) {
        delete controls.box;
        delete controls.frame;   // with the parameter controls inside
    }
    controls_ = QList<PluginControls>(plugins_.size());
    for (qsizetype i = 1; i < plugins_.size(); ++i) {
        scripting::PluginInfo& plugin = plugins_[i];
        if (!Qualifies(plugin))
            continue;
        plugin.ParameterControlsCreated = false;
        PluginControls& controls = controls_[i];
        controls.frame = new QFrame(picPlugins_);
        controls.frame->setObjectName(QStringLiteral("fmePlugin%1").arg(i));
        controls.frame->setFrameShape(QFrame::Box);
        Place(controls.frame, FrameLeft, 240, FrameWidth, 1935);
        controls.frame->hide();
        controls.box = new QCheckBox(picPlugins_);
        controls.box->setObjectName(QStringLiteral("chkPlugin%1").arg(i));
        controls.box->setAutoFillBackground(true);
        controls.box->setText(kind_ == PluginPageKind::Frame ? plugin.FrameCaption
                              : kind_ == PluginPageKind::ItemUsage ? plugin.HotspotItemCaption
                                                                   : plugin.HotspotCaption);
        Place(controls.box, BoxLeft, 240, 4695, 255);
        kit::AutoSizeControlWidth(controls.box);
        controls.box->resize(controls.box->width() + storage::TwipsToPixels(240), controls.box->height());
        controls.box->hide();
        const int index = int(i);
        connect(controls.box, &QCheckBox::toggled, this, [this, index] { PluginClicked(index); });
    }
}

void PluginPage::PluginClicked(int plugin)
{
    if (controls_[plugin].box->isChecked())
        CreatePluginParameterControls(plugin);
    ArrangePluginControls();
    emit changed();
}

void PluginPage::ArrangePluginControls()
{
    int y = 240;
    bool shown = false;
    for (qsizetype i = 1; i < controls_.size(); ++i) {
        const PluginControls& controls = controls_[i];
        if (!controls.box)
            continue;
        controls.box->move(storage::TwipsPoint(BoxLeft, y));
        controls.frame->move(storage::TwipsPoint(FrameLeft, y));
        controls.box->raise();
        controls.box->show();
        shown = true;
        if (!plugins_[i].ParameterCaptions.isEmpty() && controls.box->isChecked()) {
            controls.frame->show();
            y += storage::PixelsToTwips(controls.frame->height());
        } else {
            controls.frame->hide();
        }
        y += Step;
    }
    if (shown) {
        txtNoPlugins_->hide();
        picPlugins_->resize(picPlugins_->width(), storage::TwipsToPixels(y));
    } else {
        Place(txtNoPlugins_, 360, 240, PageWidth - 720, 1215);
        FitHeightToText(txtNoPlugins_);
        txtNoPlugins_->show();
        picPlugins_->resize(picPlugins_->width(), txtNoPlugins_->geometry().bottom() + 1 + storage::TwipsToPixels(240));
    }
}

void PluginPage::CreatePluginParameterControls(int index)
{
    scripting::PluginInfo& plugin = plugins_[index];
    if (plugin.ParameterControlsCreated)
        return;
    PluginControls& controls = controls_[index];
    QFrame* frame = controls.frame;
    controls.parameters.clear();
    plugin.ParameterControls.clear();
    int y = 360;
    const auto caption = [&](const QString& text) {
        auto* label = new QLabel(text, frame);
        label->move(storage::TwipsPoint(BoxLeft, y));
        label->adjustSize();
        label->show();
        return label;
    };
    for (qsizetype k = 0; k < plugin.ParameterCaptions.size(); ++k) {
        const QString& text = plugin.ParameterCaptions[k];
        const QString defaultValue = plugin.ParameterDefaults.value(k);
        QWidget* control = nullptr;
        switch (plugin.ParameterTypes.value(k)) {
        case scripting::ParameterCheckBox: {
            auto* box = new QCheckBox(text, frame);
            Place(box, BoxLeft, y, 4455, 255);
            bool number = false;
            box->setChecked(defaultValue.trimmed().toDouble(&number) == 1 && number);
            connect(box, &QCheckBox::toggled, this, &PluginPage::changed);
            control = box;
            break;
        }
        case scripting::ParameterTextBox: {
            const QLabel* label = caption(text);
            auto* edit = new QLineEdit(frame);
            const int left = TwipsWidth(label) + 480;
            // 255 high, so the box ends above the next row's control.
            Place(edit, left, y - 30, std::max(FrameWidth - left - 240, int(storage::TwipsPerPixel)), 255);
            edit->setText(ProjectSizeOrText(defaultValue));
            connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& typed) {
                if (HasSeparator(typed)) {
                    QString cleaned = typed;
                    cleaned.remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QChar(164)).remove(QChar(165));
                    edit->setText(cleaned);
                    ShowSeparatorRefusal();
                }
                emit changed();
            });
            control = edit;
            break;
        }
        case scripting::ParameterFileBox: {
            const QLabel* label = caption(text);
            auto* link = new QPushButton(FilePlaceholder, frame);
            link->setFlat(true);
            link->setCursor(Qt::PointingHandCursor);
            link->setStyleSheet(QStringLiteral("QPushButton { color: blue; text-decoration: underline; border: none; "
                                               "text-align: left; padding: 0px; }"));
            link->setProperty("Tag", plugin.ParameterFolders.value(k));
            link->move(storage::TwipsPoint(TwipsWidth(label) + 480, y - 60));
            link->resize(link->sizeHint());
            kit::AutoSizeControlWidth(link);
            connect(link, &QPushButton::clicked, this, [this, link] { ChooseFile(link); });
            control = link;
            break;
        }
        case scripting::ParameterLabel:
            control = caption(text);
            break;
        default:
            break;
        }
        if (control) {
            control->setObjectName(QStringLiteral("PluginParameter%1_%2").arg(index).arg(k + 1));
            control->show();
            if (plugin.ParameterTypes.value(k) != scripting::ParameterLabel)
                plugin.ParameterControls.append(int(k));
        }
        controls.parameters.append(control);
        y += Step;
    }
    frame->resize(frame->width(), storage::TwipsToPixels(y + 90));
    plugin.ParameterControlsCreated = true;
}

void PluginPage::ChooseFile(QPushButton* link)
{
    bool number = false;
    int category = link->property("Tag").toString().toInt(&number);
    if (!number || category < 1 || category > 9)
        category = 7;
    const QString answer = chooseFile ? chooseFile(category, link->text())
                                      : frmFileSelect::ShowDialog(category, link->text(), window());
    link->setText(kit::PlaceholderIfEmpty(answer, false));
    kit::AutoSizeControlWidth(link);
    emit changed();
}

QString PluginPage::GetPluginsData() const
{
    QString data;
    for (qsizetype i = 1; i < controls_.size(); ++i) {
        const PluginControls& controls = controls_[i];
        if (!controls.box || !controls.box->isChecked())
            continue;
        const scripting::PluginInfo& plugin = plugins_[i];
        data += QLatin1Char('{') + plugin.InternalName;
        for (qsizetype k = 0; k < controls.parameters.size(); ++k) {
            QWidget* control = controls.parameters[k];
            if (auto* box = qobject_cast<QCheckBox*>(control))
                data += QLatin1Char('}') + QString(box->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
            else if (auto* edit = qobject_cast<QLineEdit*>(control))
                data += QLatin1Char('}') + edit->text();
            else if (auto* link = qobject_cast<QPushButton*>(control))
                data += QLatin1Char('}') + kit::StripPlaceholderText(link->text());
        }
    }
    for (const QString& piece : keptData_)
        data += QLatin1Char('{') + piece;
    return data;
}

void PluginPage::SetPluginsData(const QString& sData)
{
    keptData_.clear();
    QString text = sData;
    text.replace(QChar(164), QLatin1Char('{'));
    const QStringList pieces = text.split(QLatin1Char('{'));
    try {
        for (qsizetype i = 1; i < pieces.size(); ++i)
            SetPluginData(pieces[i]);
    } catch (const DataError&) {
        platform::ShowMessage(QStringLiteral("Error while loading plugins information. It is very likely that a plugin "
                                             "has been modified without its internal name having been modified."),
                              platform::MessageIcon::Information, QStringLiteral("Error Loading Plugins Information"));
    }
}

void PluginPage::SetPluginData(const QString& sPart)
{
    QString text = sPart;
    text.replace(QChar(165), QLatin1Char('}'));
    const QStringList fields = text.split(QLatin1Char('}'));
    int found = 0;
    for (qsizetype i = 1; i < plugins_.size(); ++i)
        if (plugins_[i].InternalName == fields[0])
            found = int(i);
    if (found == 0) {
        keptData_.append(text);
        return;
    }
    PluginControls& controls = controls_[found];
    if (!controls.box)
        throw DataError();
    controls.box->setChecked(true);
    CreatePluginParameterControls(found);
    if (fields.size() == 1)
        return;
    int k = 1;
    for (QWidget* control : controls.parameters) {
        if (!control || qobject_cast<QLabel*>(control))
            continue;
        if (k >= fields.size())
            throw DataError();
        const QString& value = fields[k++];
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            box->setChecked(value == QLatin1String("True"));
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setText(value);
        } else if (auto* link = qobject_cast<QPushButton*>(control)) {
            link->setText(kit::PlaceholderIfEmpty(value, false));
            kit::AutoSizeControlWidth(link);
        }
    }
}

bool PluginPage::CheckPluginValues() const
{
    for (qsizetype i = 1; i < controls_.size(); ++i) {
        for (QWidget* control : controls_[i].parameters) {
            auto* edit = qobject_cast<QLineEdit*>(control);
            if (edit && HasSeparator(edit->text())) {
                ShowSeparatorRefusal();
                return false;
            }
        }
    }
    return true;
}

QCheckBox* PluginPage::chkPlugin(int plugin) const
{
    return plugin > 0 && plugin < controls_.size() ? controls_[plugin].box : nullptr;
}

QFrame* PluginPage::fmePlugin(int plugin) const
{
    return plugin > 0 && plugin < controls_.size() ? controls_[plugin].frame : nullptr;
}

QList<QWidget*> PluginPage::ParameterControls(int plugin) const
{
    return plugin > 0 && plugin < controls_.size() ? controls_[plugin].parameters : QList<QWidget*>();
}

QRect PluginPage::TwipsGeometry(const QWidget* control)
{
    const QRect r = control->geometry();
    return {storage::PixelsToTwips(r.x()), storage::PixelsToTwips(r.y()), storage::PixelsToTwips(r.width()),
            storage::PixelsToTwips(r.height())};
}

} // namespace authoring

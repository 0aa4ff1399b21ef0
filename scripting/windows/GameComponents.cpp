#include "scripting/windows/GameComponents.h"

#include "platform/MediaEngine.h"
#include "player/windows/Game.h"
#include "scripting/components/MediaPlayerComponent.h"
#include "scripting/windows/GameTransitions.h"
#include "scripting/windows/GameWindowScriptHost.h"

#include <QWidget>
#include <stdexcept>

namespace scripting {
namespace {

// A control's place and visibility through its widget; once the widget is gone the view keeps
// its last values.
class WidgetView : public ComponentView {
public:
    explicit WidgetView(QWidget* widget) : widget_(widget), geometry_(widget->geometry()) {}
    QRect geometry() const override { return widget_ ? widget_->geometry() : geometry_; }
    void setGeometry(const QRect& pixels) override
    {
        geometry_ = pixels;
        if (widget_)
            widget_->setGeometry(pixels);
    }
    bool isVisible() const override { return widget_ ? !widget_->isHidden() : visible_; }
    void setVisible(bool visible) override
    {
        visible_ = visible;
        if (widget_)
            widget_->setVisible(visible);
    }

private:
    QPointer<QWidget> widget_;
    QRect geometry_;
    bool visible_ = false;
};

} // namespace

GameComponents::GameComponents(player::Game& game, GameWindowScriptHost& scriptHost, GameTransitions* transitions,
                               platform::MediaPlayerFactory players)
    : game_(game)
    , scriptHost_(scriptHost)
    , transitions_(transitions)
    , registry_(BuiltInComponentRegistry(std::move(players)))
    , components_(registry_, *this)
    , hostComponents_(registry_, components_)
    , actionComponents_(components_)
{
    components_.setScriptLink(this);
    // The window's load adds the media player's licence.
    components_.AddLicense(QString::fromLatin1(MediaPlayerComponent::MediaPlayerProgId));
    scriptHost_.host().SetComponents(&hostComponents_);
    scriptHost_.host().SetPlugins(&plugins_);
    scriptHost_.module().SetComponents(&actionComponents_);
    if (transitions_)
        transitions_->setComponents(this);
}

GameComponents::~GameComponents()
{
    if (transitions_)
        transitions_->setComponents(nullptr);
    scriptHost_.module().SetComponents(nullptr);
    scriptHost_.host().SetPlugins(nullptr);
    scriptHost_.host().SetComponents(nullptr);
    components_.setScriptLink(nullptr);
    components_.ResetComponents();
}

QWidget* GameComponents::ControlWidget(const QString& name) const
{
    return widgets_.value(name.toLower()).data();
}

std::shared_ptr<ComponentView> GameComponents::AddControl(const QString& name, RuntimeComponent& component)
{
    const QString key = name.toLower();
    if (widgets_.value(key))
        throw std::runtime_error("A control named \"" + name.toStdString() + "\" already exists.");
    QWidget* widget = nullptr;
    if (component.viewKind() == RuntimeComponent::ViewKind::Video) {
        QWidget* video = platform::NewVideoWidget(game_.PictureBox);
        component.setVideoOutput(video);
        widget = video;
    } else {
        widget = new QWidget(game_.PictureBox);
    }
    widget->setObjectName(key);
    widget->setGeometry(0, 0, 32, 32);
    // A control added at run time starts hidden, until a script shows it.
    widget->hide();
    widgets_.insert(key, widget);
    return std::make_shared<WidgetView>(widget);
}

void GameComponents::RemoveControl(const QString& name)
{
    const QString key = name.toLower();
    const QPointer<QWidget> widget = widgets_.take(key);
    if (!widget)
        throw std::runtime_error("There is no control named \"" + name.toStdString() + "\".");
    widget->hide();
    widget->deleteLater();
}

QList<TransitionComponent> GameComponents::ComponentsList()
{
    QList<TransitionComponent> rows;
    for (const ComponentRow& row : components_.ComponentsList())
        rows.append({widgets_.value(row.name), row.bAppearDuringTransitions, row.bDisappearBeforeAlphablending});
    return rows;
}

void GameComponents::ResetActionRequests()
{
    scriptHost_.ResetActionRequests();
}

void GameComponents::RunComponentProcedure(const QString& procedure, std::vector<vb::Value> arguments)
{
    scriptHost_.RunComponentProcedure(procedure, std::move(arguments));
}

void GameComponents::ExecuteConsequences()
{
    scriptHost_.ExecuteConsequences();
}

} // namespace scripting

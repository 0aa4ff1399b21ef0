#include "shell/windows/ShowHidePortable.h"

#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "kit/ClickableLabel.h"
#include "kit/SkinnedTabs.h"
#include "shell/windows/frmMenu.h"
#include "storage/ProjectSettings.h"
#include "storage/windows/LinkLabels.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace shell {

namespace {

struct Control {
    const char* name;
    int index = -1;
};

QWidget* RequireControl(QWidget* window, const Control& control)
{
    QWidget* widget = FindControl(window, QString::fromLatin1(control.name), control.index);
    if (!widget) {
        QString name = QString::fromLatin1(control.name);
        if (control.index >= 0)
            name += QStringLiteral("(%1)").arg(control.index);
        throw storage::MissingControlError(QStringLiteral("The control ") + name + QStringLiteral(" was not found."));
    }
    return widget;
}

void SetArrayControlsEnabled(QWidget* window, bool enabled, std::initializer_list<Control> controls)
{
    for (const Control& control : controls)
        RequireControl(window, control)->setEnabled(enabled);
}

void SetArrayControlsVisible(QWidget* window, bool visible, std::initializer_list<Control> controls)
{
    for (const Control& control : controls)
        RequireControl(window, control)->setVisible(visible);
}

void MainMenu(QWidget* window, bool handheld)
{
    const bool enabled = !handheld;
    SetMenuLinksState(window, enabled, {4, 9, 10, 24, 25, 28, 29});
    SetArrayControlsEnabled(window, enabled, {{"cpvManageInventoryItems"}});
    SetMenuLinksState(window, enabled, {13, 16, 14, 17, 36, 43, 44});
    auto* button = qobject_cast<QAbstractButton*>(RequireControl(window, {"cpvCreatePackage"}));
    if (button)
        button->setText(CreatePackageCaption(handheld));
}

void ProjectProperties(QWidget* window, bool handheld)
{
    const bool enabled = !handheld;
    SetTabLinksState(window, enabled, {QStringLiteral("text"), QStringLiteral("inventory"), QStringLiteral("menu")});
    SetArrayControlsEnabled(window, enabled,
                            {{"fmeFrameSizeContainer"}, {"CheckWindowed"}, {"chkBypassInitialScreen"},
                             {"chkHideDisableTransitions"}, {"chkHideDisableEffects"}, {"CheckHideLoad"},
                             {"CheckHideSave"}, {"ChkDisableDropDownMenu"}, {"chkChangeResolution"},
                             {"chkRightClickOpensInventory"}, {"chkShowOptionToToggleFullScreen"},
                             {"chkHideCursorDuringVideoPlayback"}, {"chkDontSkipVideosOnClick"}});
    SetArrayControlsVisible(window, enabled, {{"fmeChangeResolution"}, {"fmeDefaultCursor"}});
    SetTabLinksState(window, enabled, {QStringLiteral("advanced"), QStringLiteral("plugins")});
    // The dialog's own rules for its dependent groups run last.
    QMetaObject::invokeMethod(window, "RefreshEnabled", Qt::DirectConnection);
}

void AreaProperties(QWidget* window, bool handheld)
{
    const bool enabled = !handheld;
    SetTabLinksState(window, enabled, {QStringLiteral("audio"), QStringLiteral("item")});
    SetTabLinksState(window, enabled, {QStringLiteral("advanced"), QStringLiteral("plugins")});
    if (handheld) {
        SetArrayControlsEnabled(window, false, {{"OptionPopupWindow", 0}});
        SetArrayControlsEnabled(window, false, {{"Action", 3}, {"Action", 4}, {"Action", 5}, {"Action", 7}, {"Action", 10}});
        SetArrayControlsVisible(window, false, {{"Action", 11}, {"FrameTransition"}, {"IsAnimatedGifOption"},
                                                {"AppearanceOption", 2}, {"StretchOption"}});
        SetArrayControlsVisible(window, true, {{"lblAnigifNote"}});
    }
    SetArrayControlsVisible(window, storage::ProjectSettings().TargetPlatform == 1, {{"chkRestartAnimation"}});
}

void FrameProperties(QWidget* window, bool handheld)
{
    const bool enabled = !handheld;
    SetTabLinksState(window, enabled, {QStringLiteral("action"), QStringLiteral("audio")});
    SetTabLinksState(window, enabled, {QStringLiteral("advanced"), QStringLiteral("plugins")});
    if (handheld) {
        SetArrayControlsEnabled(window, false, {{"CheckTILED"}, {"CheckTransition"}});
        SetArrayControlsVisible(window, false, {{"FrameTransition"}, {"ComboTransitions"}, {"lblTransitionDuration"},
                                                {"txtTransitionDuration"}});
    }
}

void Variables(QWidget* window, bool handheld)
{
    if (!handheld)
        return;
    SetArrayControlsEnabled(window, false, {{"cpvNewVariantVariable"}});
    SetArrayControlsVisible(window, false, {{"lblVariablesNote2"}});
}

} // namespace

QWidget* FindControl(QWidget* window, const QString& name, int index)
{
    // The main menu builds its panels when first reached; a look-up by name needs them all.
    if (auto* menu = qobject_cast<frmMenu*>(window))
        menu->BuildAllPanels();
    if (!window)
        return nullptr;
    if (index >= 0)
        if (auto* element = window->findChild<QWidget*>(name + QStringLiteral("(%1)").arg(index)))
            return element;
    const QList<QWidget*> found = window->findChildren<QWidget*>(name);
    for (QWidget* widget : found) {
        const QVariant number = widget->property("Index");
        if (index < 0 ? !number.isValid() || found.size() == 1 : number.isValid() && number.toInt() == index)
            return widget;
    }
    return nullptr;
}

QString CreatePackageCaption(bool handheld)
{
    if (!handheld)
        return QStringLiteral(" Create package   for distribution...  (no VBS/plugins)");
    platform::MessageRequests problems;
    const QString platformName = storage::GetTargetPlatformName(problems);
    platform::ShowMessages(problems);
    return QStringLiteral("  COMPILE               for ") + platformName;
}

void SetMenuLinksState(QWidget* window, bool enabled, const QList<int>& links)
{
    // The main menu greys its links itself and keeps their state for its dispatcher.
    auto* menu = qobject_cast<frmMenu*>(window);
    for (int link : links) {
        auto* label = qobject_cast<QLabel*>(FindControl(window, QStringLiteral("lblLink"), link));
        if (!label)
            throw storage::MissingControlError(QStringLiteral("The link lblLink(%1) was not found.").arg(link));
        if (menu)
            menu->SetLinkEnabled(link, enabled);
        else if (enabled)
            storage::EnableLinkLabel(label);
        else
            storage::DisableLinkLabel(label);
    }
}

void SetTabLinksState(QWidget* window, bool enabled, const QStringList& captions)
{
    for (const QString& caption : captions) {
        QLabel* tab = kit::GetTabLabelByCaption(window, caption);
        if (!tab) {
            platform::ShowMessage(QStringLiteral("The tab named \"") + caption +
                                      QStringLiteral("\" was not found. No tab label carries that caption."),
                                  platform::MessageIcon::Critical, QStringLiteral("Error"));
            return;
        }
        if (enabled)
            storage::EnableLinkLabel(tab);
        else
            storage::DisableLinkLabel(tab);
    }
}

void ShowHidePortable(QWidget* window, bool handheld)
{
    if (!window)
        return;
    const QString name = window->objectName().toLower();
    try {
        if (name == QLatin1String("frmmenu"))
            MainMenu(window, handheld);
        else if (name == QLatin1String("frmprojectproperties"))
            ProjectProperties(window, handheld);
        else if (name == QLatin1String("frmareaproperties"))
            AreaProperties(window, handheld);
        else if (name == QLatin1String("frmframeproperties"))
            FrameProperties(window, handheld);
        else if (name == QLatin1String("frmvbscriptvariables"))
            Variables(window, handheld);
        // frmFrames is known, and nothing of it changes; other windows are not touched.
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Error in ShowHidePortable. ") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
}

} // namespace shell

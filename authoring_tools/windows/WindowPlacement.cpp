#include "authoring_tools/windows/WindowPlacement.h"

#include "platform/FileError.h"
#include "platform/SettingsStore.h"
#include "kit/UIModule.h"
#include "storage/ScreenUnits.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace authoring_tools {
namespace {

const QString Application = QStringLiteral("Settings");
const QString Section = QStringLiteral("A");
constexpr int Twips = static_cast<int>(storage::TwipsPerPixel);
// Smallest size a stored value may give, in pixels, so the window stays usable.
constexpr int MinimumWidth = 200;
constexpr int MinimumHeight = 120;

std::optional<int> ReadTwips(const QString& key)
{
    const QString text = platform::SettingsStore().GetSetting(Application, Section, key);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool OnSomeScreen(const QRect& rect)
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect.adjusted(0, 0, 0, -rect.height() + 21)))
            return true;
    return false;
}

QPoint DefaultPosition(const QWidget* window)
{
    if (const QWidget* menu = kit::MainMenuWindow())
        return {menu->width() / 2 + menu->x(), menu->y()};
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0};
    const QRect area = screen->availableGeometry();
    return area.center() - QPoint(window->width() / 2, window->height() / 2);
}

} // namespace

void RestoreWindowPlacement(QWidget* window, const QString& name, int defaultWidthTwips, int defaultHeightTwips,
                            bool withPosition)
{
    const int width = std::max(MinimumWidth, ReadTwips(name + QStringLiteral(".Width")).value_or(defaultWidthTwips) / Twips);
    const int height = std::max(MinimumHeight, ReadTwips(name + QStringLiteral(".Height")).value_or(defaultHeightTwips) / Twips);
    window->resize(width, height);
    QPoint position = DefaultPosition(window);
    if (withPosition) {
        const std::optional<int> left = ReadTwips(name + QStringLiteral(".Left"));
        const std::optional<int> top = ReadTwips(name + QStringLiteral(".Top"));
        if (left && top && OnSomeScreen(QRect(*left / Twips, *top / Twips, width, height)))
            position = QPoint(*left / Twips, *top / Twips);
    }
    window->move(position);
}

void StoreWindowPlacement(const QWidget* window, const QString& name, bool withPosition)
{
    platform::SettingsStore store;
    auto save = [&](const QString& key, int pixels) {
        try {
            store.SaveSetting(Application, Section, name + key, QString::number(pixels * Twips));
        } catch (const platform::FileError&) {
            // A settings store that can't be written only loses the window's place.
        }
    };
    if (withPosition) {
        save(QStringLiteral(".Left"), window->x());
        save(QStringLiteral(".Top"), window->y());
    }
    save(QStringLiteral(".Width"), window->width());
    save(QStringLiteral(".Height"), window->height());
}

} // namespace authoring_tools

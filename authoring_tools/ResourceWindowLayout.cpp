#include "authoring_tools/ResourceWindowLayout.h"

#include "platform/SettingsStore.h"
#include "storage/ScreenUnits.h"

#include <algorithm>
#include <cmath>

namespace authoring {
namespace {

constexpr int OnePixel = 1;
constexpr int TenPixels = 10;
// The default inner size and the preview pane's default size, wide enough for the tree's longest
// caption at the desktop's usual font.
constexpr int DefaultWidthTwips = 10800;
constexpr int DefaultHeightTwips = 7455;
constexpr int DefaultPreviewWidthTwips = 4200;
constexpr int DefaultPreviewHeightTwips = 2880;

const QString SettingsApplication = QStringLiteral("Settings");
const QString SettingsSection = QStringLiteral("A");

int SettingPixels(const platform::SettingsStore& store, const QString& key, int defaultTwips, int lowest, int highest)
{
    bool ok = false;
    const double twips = store.GetSetting(SettingsApplication, SettingsSection, key).trimmed().toDouble(&ok);
    const int pixels = ok && std::isfinite(twips) ? storage::TwipsToPixels(twips) : storage::TwipsToPixels(defaultTwips);
    return std::clamp(pixels, lowest, highest);
}

} // namespace

ResourceLayout LayOutResourceWindow(const ResourceLayoutInput& in)
{
    ResourceLayout out;
    const int W = in.inner.width();
    const int H = in.inner.height();
    const int bar = in.buttonBarShown ? ResourceButtonBarHeight : 0;
    out.buttonBar = QRect(0, ResourceTitleStrip, W, ResourceButtonBarHeight);
    out.container = QRect(in.edges.left(), ResourceTitleStrip + bar + in.edges.top(),
                          std::max(OnePixel, W - in.edges.left() - in.edges.right() + OnePixel),
                          std::max(OnePixel, H - ResourceTitleStrip - in.edges.top() - in.edges.bottom() + OnePixel - bar
                                                 - ResourceStatusBarHeight));
    const int containerWidth = out.container.width();
    const int containerHeight = out.container.height();
    out.preview = QRect(0, containerHeight - in.previewHeight, in.treeWidth, in.previewHeight);
    out.verticalBar = QRect(in.treeWidth, 0, in.verticalBarWidth, containerHeight);
    const int treeHeight = std::max(OnePixel, containerHeight - in.previewHeight - in.horizontalBarHeight);
    out.tree = QRect(0, 0, in.treeWidth, treeHeight);
    out.list = QRect(in.treeWidth + in.verticalBarWidth, 0,
                     std::max(OnePixel, containerWidth - in.treeWidth - in.verticalBarWidth), containerHeight);
    out.horizontalBar = QRect(0, treeHeight, in.treeWidth, in.horizontalBarHeight);
    out.importNote = QRect(out.list.x() + 10, out.list.y() + 30, std::max(TenPixels, out.list.width() - 20),
                           std::max(TenPixels, out.list.height() - 60));
    return out;
}

ResourceWindowMeasures ReadResourceWindowMeasures()
{
    const platform::SettingsStore store;
    ResourceWindowMeasures measures;
    measures.window = QSize(SettingPixels(store, QStringLiteral("frmFileSelect.Width"), DefaultWidthTwips, 320, 8000),
                            SettingPixels(store, QStringLiteral("frmFileSelect.Height"), DefaultHeightTwips, 300, 8000));
    measures.preview = QSize(
        SettingPixels(store, QStringLiteral("frmFileSelect.FramePreview.Width"), DefaultPreviewWidthTwips, 1, 8000),
        SettingPixels(store, QStringLiteral("frmFileSelect.FramePreview.Height"), DefaultPreviewHeightTwips, 1, 8000));
    return measures;
}

void SaveResourceWindowMeasures(const ResourceWindowMeasures& measures)
{
    platform::SettingsStore store;
    auto save = [&](const char* key, int pixels) {
        store.SaveSetting(SettingsApplication, SettingsSection, QString::fromLatin1(key),
                          QString::number(storage::PixelsToTwips(pixels)));
    };
    save("frmFileSelect.Width", measures.window.width());
    save("frmFileSelect.Height", measures.window.height());
    save("frmFileSelect.FramePreview.Width", measures.preview.width());
    save("frmFileSelect.FramePreview.Height", measures.preview.height());
}

} // namespace authoring

#include "frame_editor/FramesWindowLayout.h"

#include "platform/SettingsStore.h"
#include "storage/ProjectSection.h"
#include "storage/ScreenUnits.h"

#include <algorithm>
#include <exception>

namespace frame_editor {
namespace {

int AtLeastOnePixel(int size)
{
    return std::max(size, 1);
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

const QString PreferencesApplication = QStringLiteral("Settings");
const QString PreferencesSection = QStringLiteral("A");

} // namespace

FramesLayout LayOutFramesWindow(const FramesLayoutInput& in)
{
    const int bar = in.toolbarShown ? FramesToolbarHeight : 0;
    FramesLayout out;
    out.container = QRect(in.edges.left(), in.edges.top() + FramesTitleBand + bar,
                          AtLeastOnePixel(in.inner.width() - in.edges.left() - in.edges.right() + 1),
                          AtLeastOnePixel(in.inner.height() - FramesTitleBand - in.edges.top() - in.edges.bottom() + 1
                                          - bar - FramesStatusBar));
    const int height = out.container.height();
    out.splitter = QRect(in.treeWidth, 0, in.splitterWidth, height);
    out.tree = QRect(0, 0, AtLeastOnePixel(in.treeWidth), AtLeastOnePixel(height + 1));
    const int listLeft = in.foldersShown ? in.treeWidth + in.splitterWidth : 0;
    out.list = QRect(listLeft, 0, AtLeastOnePixel(out.container.width() - listLeft), AtLeastOnePixel(height + 1));
    out.toolbar = QRect(0, FramesTitleBand, in.inner.width(), FramesToolbarHeight);
    return out;
}

QRect FramesWindowPlacement(QRect menuFrame, QRect workArea, std::optional<int> savedWidthTwips,
                            std::optional<int> savedHeightTwips)
{
    const int left = menuFrame.x() + menuFrame.width() + 20;
    const int top = menuFrame.y();
    const int width = savedWidthTwips ? storage::TwipsToWholePixels(*savedWidthTwips) : workArea.x() + workArea.width() - left - 50;
    const int height = savedHeightTwips ? storage::TwipsToWholePixels(*savedHeightTwips) : workArea.y() + workArea.height() - top - 40;
    return QRect(left, top, AtLeastOnePixel(width), AtLeastOnePixel(height));
}

QList<FramesSetting> FramesWindowSettings(const FramesWindowState& state)
{
    using namespace storage::ProjectSectionKey;
    const QString& project = storage::ProjectSectionApplication;
    return {{PreferencesApplication, QStringLiteral("frmFrames.Height"), QString::number(state.sizeTwips.height())},
            {PreferencesApplication, QStringLiteral("frmFrames.Width"), QString::number(state.sizeTwips.width())},
            {project, ViewFolder, Flag(state.foldersShown)},
            {project, Thumbnails, Flag(state.views[0])},
            {project, View1, Flag(state.views[1])},
            {project, View2, Flag(state.views[2])},
            {project, View3, Flag(state.views[3])},
            {project, View4, Flag(state.views[4])},
            {PreferencesApplication, QStringLiteral("frmFrames.TView.Width"), QString::number(state.treeWidthTwips)},
            {project, SelectedFolder, state.foldersShown ? state.selectedFolder : QString()}};
}

void SaveFramesWindowSettings(const FramesWindowState& state)
{
    platform::SettingsStore store;
    for (const FramesSetting& setting : FramesWindowSettings(state)) {
        try {
            if (setting.application == storage::ProjectSectionApplication)
                storage::WriteProjectSetting(setting.key, setting.value);
            else
                store.SaveSetting(setting.application, PreferencesSection, setting.key, setting.value);
        } catch (const std::exception&) {
            // A key that cannot be written is skipped; the next one is written.
        }
    }
}

} // namespace frame_editor

#include "frame_editor/windows/FrameLoader.h"

#include "frame_editor/FrameDocument.h"

#include "frame_editor/windows/frmCoordinates.h"
#include "frame_editor/windows/frmMain.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "shell/MainMenuState.h"
#include "storage/FrameHeader.h"
#include "storage/FrameMerging.h"
#include "storage/FramePacking.h"
#include "storage/FrameSettingsFile.h"
#include "storage/LoadErrorWords.h"
#include "storage/ProjectPaths.h"
#include "storage/windows/FramePackingBoxes.h"

#include <QApplication>

namespace frame_editor {

void OpenFrameInEditor(const QString& name)
{
    if (name.isEmpty())
        return;
    frmMain& window = frmMain::Instance();
    window.GoBackToMenuScreen(0);
    shell::MainMenu().CurrentFrameName = name;
    try {
        storage::ReadFrameHeaderForEditing(name);
    } catch (const platform::FileError& error) {
        // The frame opens with an empty header (the background's usual colour), never with the
        // previous frame's.
        platform::ShowMessages({storage::EditorLoadErrorBox(QStringLiteral("The settings of the frame \"") + name
                                         + QStringLiteral("\" could not be read. The frame opens with its usual "
                                                          "background."),
                                     error)});
    }
    // The files unpacked now are built from as written, not read back.
    storage::UnpackedWorkingFiles unpacked;
    const bool unpacking = !shell::MainMenu().KeepTempFiles;
    if (unpacking) {
        storage::FramePackingProblems problems;
        const bool extracted = storage::ExtractFrameData(name, problems, &unpacked);
        storage::ShowFramePackingProblems(problems);
        if (!extracted) {
            // The working folder may hold part of the frame: the panel stays closed, so leaving
            // never packs it over the frame's packs.
            window.setOpenedFrame(QString());
            return;
        }
    }
    window.setOpenedFrame(name);
    // The frame's records and its count (the working copy) are read afresh as the frame opens.
    window.OpenDocument(name);
    platform::MessageRequests problems;
    window.Document().ReadHotspotCount(problems);
    platform::ShowMessages(problems);
    window.ForgetDrawing();
    window.ChangeResolution();
    window.PaintBackground();
    window.CurrentFont = LoadTextFontSettings();
    window.LoadTextBoxesInEditor(unpacking ? &unpacked : nullptr);
    window.LoadAreasInEditor(unpacking ? &unpacked : nullptr);
    // The title names the frame at once, not only once the pointer has moved over the picture.
    frmCoordinates::Display(0, 0);
    window.GoToMenuScreen(3);
    const FrameEditorMenu& menu = frmMain::Menu();
    if (!menu.MenuVisible || menu.MenuVisible()) {
        window.activateWindow();
        window.setFocus();
    }
}

void ReloadCurrentFrame()
{
    frmMain& window = frmMain::Instance();
    window.CancelAreaResize();
    shell::MainMenuState& state = shell::MainMenu();
    const QString name = window.Document().Frame();
    const bool reopenBrowser = state.ReopenBrowser;
    state.KeepTempFiles = true;
    state.ReloadingFrame = true;
    window.GoBackToMenuScreen(0);
    OpenFrameInEditor(name);
    state.KeepTempFiles = false;
    state.ReloadingFrame = false;
    state.ReopenBrowser = reopenBrowser;
}

void PackAndMergeEditedFrame(const QString& frame)
{
    if (frame.isEmpty() || (frmMain::Exists() && frmMain::Instance().OpenedFrame() != frame))
        return;
    storage::FramePackingProblems problems;
    const QString folder = frmMain::Exists() ? frmMain::Instance().Document().Folder() : QString();
    storage::PackFrameData(frame, folder.isEmpty() ? storage::ProjectPaths().ProjectTempPath : folder, true, problems);
    storage::ShowFramePackingProblems(problems);
    storage::MergeFrameWithAssociatedFrames(frame);
    if (frmMain::Exists())
        frmMain::Instance().setOpenedFrame(QString());
}

bool RemoveItemDrop(const QString& entry)
{
    try {
        // The list shows the working folder's item drops, of the frame the window has open.
        if (frmMain::Exists() && !frmMain::Instance().Document().Folder().isEmpty())
            frmMain::Instance().Document().RemoveItemDrop(entry);
        else
            FrameDocument(storage::ProjectPaths().ProjectTempPath, QString()).RemoveItemDrop(entry);
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

} // namespace frame_editor

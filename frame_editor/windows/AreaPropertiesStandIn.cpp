/*
 * Stands in for a full properties dialog with a single OK/Cancel question, and gives its result
 * through EditorStatus of the shared editor state: "0" to go on, "cancel" to give up. SetType and
 * LoadAreaProperties must run before ShowModal, because the mode and flag they leave decide
 * whether the hotspot counts as new. For a new one, OK reads the rectangle from the hotspot's
 * widget in the main window and saves it with an empty action.
 */
#include "frame_editor/windows/AreaPropertiesStandIn.h"

#include "frame_editor/EditorHotspotFile.h"
#include "frame_editor/windows/frmMain.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"
#include "storage/ScreenUnits.h"

namespace frame_editor {

namespace {

class StandIn : public AreaPropertiesDialog {
public:
    void SetType(int mode, const QString& itemName) override
    {
        mode_ = mode;
        item_ = itemName;
    }
    // Nothing is read; the call itself marks the hotspot as an existing one. The flag is never
    // cleared again, so an object that has had this call writes no files for the rest of its life.
    void LoadAreaProperties() override { existing_ = true; }
    void LoadObjectOnArea() override {}
    void RefreshEnabled() override {}
    void ShowModal() override
    {
        FrameEditorState& state = EditorState();
        const int n = state.statusNumber();
        // Only a new hotspot's files are written: an existing hotspot and item drops keep theirs.
        const QString text = mode_ == 0 && !existing_
                                 ? QStringLiteral("Keep the new hotspot #%1 as a transparent hotspot without actions?").arg(n)
                                 : QStringLiteral("The hotspot properties are not available in this version.");
        const platform::MessageAnswer answer
            = platform::ShowMessage(text, platform::MessageIcon::Question, QStringLiteral("Hotspot Properties"),
                                    platform::MessageButtons::OkCancel);
        if (answer != platform::AnswerOk) {
            state.EditorStatus = QStringLiteral("cancel");
            return;
        }
        if (mode_ == 0 && !existing_ && frmMain::Exists()) {
            const frmMain& window = frmMain::Instance();
            // The test for n below 1 comes first, so a negative number is never cast to a huge
            // index. With an Area of size 4, numbers 1 to 3 pass, provided their slot holds a
            // widget.
            if (n < 1 || size_t(n) >= window.Area.size() || !window.Area[size_t(n)]) {
                state.EditorStatus = QStringLiteral("cancel");
                return;
            }
            const QWidget* area = window.Area[size_t(n)];
            storage::HotspotAppearance look;
            // Widgets measure in pixels and the file in twips, so all four values need the factor.
            look.Left = area->x() * storage::TwipsPerPixel;
            look.Top = area->y() * storage::TwipsPerPixel;
            look.Width = area->width() * storage::TwipsPerPixel;
            look.Height = area->height() * storage::TwipsPerPixel;
            look.Cursor = QStringLiteral("DEFAULT");
            const QString folder = storage::ProjectPaths().ProjectTempPath;
            try {
                storage::SaveHotspotAppearanceFile(HotspotFilePath(folder, n, 'a'), look);
                storage::SaveHotspotActionFile(HotspotFilePath(folder, n, 'b'), storage::HotspotAction());
            } catch (const platform::FileError& error) {
                platform::ShowMessage(QStringLiteral("Unable to save hotspot information.\n\n") + error.message(),
                                      platform::MessageIcon::Critical, QStringLiteral("Error"));
                state.EditorStatus = QStringLiteral("cancel");
                return;
            }
        }
        state.EditorStatus = QStringLiteral("0");
    }

private:
    int mode_ = 0;
    QString item_;
    bool existing_ = false;
};

} // namespace

std::unique_ptr<AreaPropertiesDialog> MakeAreaPropertiesStandIn()
{
    return std::make_unique<StandIn>();
}

} // namespace frame_editor

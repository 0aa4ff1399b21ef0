/*
 * Prepares the surroundings of a frame editor window, clears them away again and gives the tests
 * their helpers for frames, pictures and mouse input. SetUp makes a project in a temporary folder,
 * resets the state shared by the whole process and installs replacements for dialogs and video
 * player. Some of these refer to the fixture itself, so TearDown deletes the windows first and
 * then takes the replacements out. The mouse helpers take points of the drawing surface and send
 * real Qt events to the window, so they need the surface to exist.
 */
#include "FrameEditorFixture.h"

#include "frame_editor/FrameDocument.h"
#include "frame_editor/FrameEditorState.h"
#include "frame_editor/windows/frmCoordinates.h"
#include "platform/Error.h"
#include "platform/SettingsStore.h"
#include "shell/MainMenuState.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>

namespace {

// The hotspot dialog of these tests, in place of the property dialogs: it asks whether to keep the
// hotspot; OK adds a new hotspot to the document from its rectangle (a transparent hotspot without
// actions: its two working files and the count), Cancel writes nothing.
class KeepHotspotDialog : public frame_editor::AreaPropertiesDialog {
public:
    KeepHotspotDialog(frame_editor::FrameDocument& document, int hotspot) : document_(document), hotspot_(hotspot) {}
    void SetType(frame_editor::HotspotDialogMode, const QString&) override {}
    void LoadAreaProperties() override {}
    void LoadObjectOnArea() override {}
    // Has to come before ShowModal. Without it the dialog takes the hotspot for an existing one
    // and writes nothing, even on OK.
    void NewHotspot() override { drawn_ = true; }
    void RefreshEnabled() override {}
    bool ShowModal() override
    {
        const bool drawn = drawn_;
        const QString text = drawn ? QStringLiteral("Keep the new hotspot #%1 as a transparent hotspot without actions?").arg(hotspot_)
                                   : QStringLiteral("The hotspot properties are not available in this version.");
        if (platform::ShowMessage(text, platform::MessageIcon::Question, QStringLiteral("Hotspot Properties"),
                                  platform::MessageButtons::OkCancel)
            != platform::AnswerOk)
            return false;
        // OK on an existing hotspot counts as accepted although nothing changed.
        if (!drawn)
            return true;
        const frame_editor::frmMain& window = frame_editor::frmMain::Instance();
        // Hotspot numbers start at 1 and index Area directly. The bounds are tested before the
        // slot is read, and a slot may be empty.
        if (hotspot_ < 1 || size_t(hotspot_) >= window.Area.size() || !window.Area[size_t(hotspot_)])
            return false;
        const QRect rect = window.Area[size_t(hotspot_)]->geometry();
        storage::HotspotAppearance look;
        // The rectangle is read from the control on the surface in pixels, while the document
        // keeps stored units, so each of the four values is converted.
        look.Left = frame_editor::FrameDocument::StoredOf(rect.x());
        look.Top = frame_editor::FrameDocument::StoredOf(rect.y());
        look.Width = frame_editor::FrameDocument::StoredOf(rect.width());
        look.Height = frame_editor::FrameDocument::StoredOf(rect.height());
        look.Cursor = QStringLiteral("DEFAULT");
        // A failed write is shown to the user and then reported like Cancel, so the caller does
        // not take the hotspot for added.
        try {
            document_.AddHotspot(hotspot_, look, storage::HotspotAction());
        } catch (const platform::Error& error) {
            platform::ShowMessage(error.words(), platform::MessageIcon::Critical, QStringLiteral("Hotspot Properties"));
            return false;
        }
        return true;
    }

private:
    // Held by reference, so the document must outlive the dialog.
    frame_editor::FrameDocument& document_;
    int hotspot_;
    bool drawn_ = false;
};

} // namespace

void FrameEditorTest::SetUp()
{
    platform::SettingsStore::SetDefaultRootFolder(home.mkdir("settings"));
    project = std::make_unique<ProjectFixture>(home.path(), "Castle");
    project->createAsEditor();
    storage::ProjectSettings().ProjectWidth = 640;
    storage::ProjectSettings().ProjectHeight = 480;
    storage::ProjectSettings().TargetPlatform = 0;
    // The current frame, the menu state and the editor state are shared by all tests in the
    // process. Without these resets a test would start with the frame the last one left open.
    storage::ResetCurrentFrame();
    shell::ResetMainMenuState();
    frame_editor::EditorState() = frame_editor::FrameEditorState();
    frame_editor::SetAreaPropertiesFactory([](frame_editor::FrameDocument& document, int hotspot) {
        return std::make_unique<KeepHotspotDialog>(document, hotspot);
    });
    frame_editor::frmMain::SetMenu({});
    // The window owns each player it asks for. The list keeps plain pointers for the tests, which
    // are valid only while the window keeps its player.
    frame_editor::frmMain::SetVideoPlayerFactory([this] {
        auto player = std::make_unique<platform::RecordingMediaPlayer>();
        player->setImageSourceSize(QSize(160, 120));
        players.append(player.get());
        return player;
    });
    frame_editor::frmMain::SetTextAsker([this](int mode, const QString& text) {
        textAsked.append({mode, text});
        // An empty queue answers with an empty text. The request is recorded either way.
        return textAnswers.isEmpty() ? QString() : textAnswers.takeFirst();
    });
    storage::SetOpenFileDialogService(&dialogs);
}

void FrameEditorTest::TearDown()
{
    // The windows go first, while the settings, factories and dialogs they may use are still in
    // place. Exists is asked before Instance, so a test that opened no window has nothing to
    // delete.
    if (frame_editor::frmMain::Exists())
        delete &frame_editor::frmMain::Instance();
    if (frame_editor::frmCoordinates::Exists())
        delete &frame_editor::frmCoordinates::Instance();
    // These lambdas capture the fixture, and the dialog service is one of its members. Left
    // installed, they would point at a destroyed object.
    frame_editor::frmMain::SetVideoPlayerFactory({});
    frame_editor::frmMain::SetTextAsker({});
    frame_editor::SetAreaPropertiesFactory(nullptr);
    storage::SetOpenFileDialogService(nullptr);
    platform::SettingsStore::SetDefaultRootFolder(QString());
}

QString FrameEditorTest::temp(const QString& name) const
{
    // Joined without a separator, so the path must already end with one.
    return storage::ProjectPaths().ProjectTempPath + name;
}

void FrameEditorTest::colourFrame(const QString& frame, const QList<FixtureHotspot>& hotspots,
                                  const QList<storage::TextBoxFile>& texts, qint32 colour)
{
    // Style 0 is a colour background, written as a decimal number with red in the lowest byte:
    // 0x0000FF is red and is stored as 255.
    WriteNewFrame(*project, frame, 0, QString::number(colour));
    WriteFramePacks(*project, frame, hotspots, texts);
}

void FrameEditorTest::pictureFrame(const QString& frame, const QString& picture, bool tiled)
{
    // Style 1 is a picture background, named relative to the Frames folder.
    WriteNewFrame(*project, frame, 1, picture, tiled);
    WriteFramePacks(*project, frame, {});
}

void FrameEditorTest::writePicture(const QString& relative, const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is given outright, so the bytes are PNG whatever extension the file name has.
    image.save(&buffer, "PNG");
    project->writeFile(relative, bytes);
}

QByteArray FrameEditorTest::SolidGif(int width, int height)
{
    QByteArray gif("GIF89a");
    // GIF stores numbers with the low byte first: 320 becomes 0x40 0x01.
    const auto word = [&](int value) {
        gif.append(char(value & 0xFF));
        gif.append(char((value >> 8) & 0xFF));
    };
    word(width);
    word(height);
    gif.append(char(0x80)); // a global table of two colours
    gif.append(char(0));
    gif.append(char(0));
    // Entry 0 is red and entry 1 blue. Every pixel uses entry 0, so the picture is red all over.
    gif.append(QByteArray::fromHex("ff0000" "0000ff"));
    gif.append(',');
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append(char(0));
    // With two bits, codes 0 to 3 stand for colours, 4 clears the table and 5 ends the data, so
    // codes start out three bits wide.
    gif.append(char(2)); // the smallest code size
    // Three-bit codes: a clear code before every two pixels keeps the code width at three.
    QByteArray data;
    // Codes are packed from the lowest bit up. The first three, 4, 0 and 0, make nine bits: the
    // byte 0x04 goes out and one bit waits for the next code.
    quint32 bits = 0;
    int count = 0;
    const auto code = [&](int value) {
        bits |= quint32(value) << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (int pixel = 0; pixel < width * height; ++pixel) {
        // After a clear the first code adds nothing to the decoder's table and the second adds
        // entry 6. A third would add entry 7, fill the eight places and widen the codes to four
        // bits.
        if (pixel % 2 == 0)
            code(4);
        code(0);
    }
    code(5);
    // The bits left after the end code go out as a last byte padded with zeros.
    if (count > 0)
        data.append(char(bits & 0xFF));
    // Image data goes in blocks of at most 255 bytes, each led by its length: 300 bytes become 255
    // and 45. The zero after the loop ends the series.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append(char(0));
    gif.append(';');
    return gif;
}

void FrameEditorTest::answerText(const QString& text)
{
    textAnswers.append(text);
}

storage::TextFont FrameEditorTest::Font(const QString& name, double size, qint32 colour)
{
    storage::TextFont font;
    font.name = name;
    font.size = size;
    font.colour = colour;
    return font;
}

namespace {

void SendMouse(QWidget* on, QEvent::Type type, QPoint surfacePoint, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget* surface = frame_editor::frmMain::Instance().picBack;
    // The widget must be the surface or lie inside it, as mapFrom needs an ancestor. For a control
    // at (100, 100) the surface point (105, 110) becomes (5, 10).
    const QPoint local = on == surface ? surfacePoint : on->mapFrom(surface, surfacePoint);
    QMouseEvent event(type, QPointF(local), QPointF(on->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    // Delivered at once and not queued, so the handlers have run when the helper returns.
    QApplication::sendEvent(on, &event);
}

} // namespace

void FrameEditorTest::press(QWidget* on, QPoint surfacePoint, Qt::MouseButton button)
{
    SendMouse(on, QEvent::MouseButtonPress, surfacePoint, button, button);
}

void FrameEditorTest::move(QWidget* on, QPoint surfacePoint, Qt::MouseButtons buttons)
{
    SendMouse(on, QEvent::MouseMove, surfacePoint, Qt::NoButton, buttons);
}

void FrameEditorTest::release(QWidget* on, QPoint surfacePoint, Qt::MouseButton button)
{
    // As in Qt's own events, the released button is named but no longer counts among those held
    // down.
    SendMouse(on, QEvent::MouseButtonRelease, surfacePoint, button, Qt::NoButton);
}

QImage FrameEditorTest::surfacePixels()
{
    // grab draws the widget even when the window is not shown, so most tests can check pixels
    // without showing it.
    return window().picBack->grab().toImage();
}

/*
 * Routes status and message-box calls to whichever shell is installed, or to a built-in fallback.
 * One file-level pointer holds the choice, and Shell() consults it on each call, so a reference
 * kept by a caller does not follow a later change.
 */
#include "imaging/EditorShell.h"

#include "platform/MessageBox.h"

namespace imaging {
namespace {

// Without the editor shell: no progress window, and the skinned box becomes the platform's box.
class FallbackShell : public EditorShell {
public:
    void ShowStatusWindow(const QString&, const QString&, int, int, int) override {}
    void UpdateStatusWindow(double) override {}
    void HideStatusWindow() override {}
    QString ShowMessageBox(const SkinnedMessage& message) override
    {
        QString text = message.text;
        // The literal is two backslash characters once C++ has read it; a single backslash in the
        // text stays as it is.
        text.replace(QStringLiteral("\\\\"), QStringLiteral("\n"));
        QString title = message.title;
        title.replace(QStringLiteral("\\\\"), QStringLiteral("\n"));
        platform::ShowMessage(text, message.iconKind == 6 ? platform::MessageIcon::Critical : platform::MessageIcon::Information, title);
        // The captions are not passed to the platform box, so the answer is the first one whatever
        // the user does: "Yes, No" gives "yes".
        return message.buttons.section(',', 0, 0).trimmed().toLower();
    }
};

// Not owned: an installed shell must be uninstalled before it is destroyed.
EditorShell* installedShell = nullptr;

} // namespace

EditorShell& Shell()
{
    static FallbackShell fallback;
    return installedShell ? *installedShell : fallback;
}

void SetEditorShell(EditorShell* shell)
{
    installedShell = shell;
}

void RecordingEditorShell::ShowStatusWindow(const QString& message, const QString& title, int, int, int value)
{
    shown_ = true;
    statusEvents.append({StatusEvent::Show, double(value), message, title});
}

void RecordingEditorShell::UpdateStatusWindow(double value)
{
    // Recorded even when no window is shown, and the shown state stays as it was.
    statusEvents.append({StatusEvent::Update, value, QString(), QString()});
}

void RecordingEditorShell::HideStatusWindow()
{
    shown_ = false;
    statusEvents.append({StatusEvent::Hide, 0.0, QString(), QString()});
}

QString RecordingEditorShell::ShowMessageBox(const SkinnedMessage& message)
{
    messages.append(message);
    return message.buttons.section(',', 0, 0).trimmed().toLower();
}

} // namespace imaging

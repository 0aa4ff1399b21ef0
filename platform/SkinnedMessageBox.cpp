/*
 * Shows message boxes through an exchangeable service and remembers the messages the user no
 * longer wants to see. A request for a suppressed message is answered without the service;
 * otherwise the service's answer may first be stored as a suppression and is then reduced to one
 * text, a button or a chosen option. Suppressions lie in the settings store under a key made from
 * title and text, so a change in either brings the message back.
 */
#include "platform/SkinnedMessageBox.h"
#include "platform/InstalledService.h"

#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

platform::InstalledService<SkinnedMessageBoxService, PlainSkinnedMessageBox> installedService;

} // namespace

SkinnedMessageBoxService& SkinnedMessages()
{
    return installedService.get();
}

void SetSkinnedMessageBoxService(SkinnedMessageBoxService* service)
{
    installedService.install(service);
}

QString SkinnedLineBreaks(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\\\\"), QStringLiteral("\n"));
    return result;
}

QString WithoutLineBreakMarkers(const QString& text)
{
    QString result = text;
    // Puts an invisible word joiner after each backslash, so two in a row are no longer neighbours
    // and SkinnedLineBreaks leaves them alone.
    result.replace(QLatin1Char('\\'), QStringLiteral("\\\u2060"));
    return result;
}

qint16 GetMessageChecksum(const QString& text)
{
    qint32 sum = 0;
    // The cast keeps bytes above 127 positive, and the remainder keeps the sum at 31999 or less,
    // which fits the qint16. "AB" gives 65 + 66 = 131.
    for (const char code : EncodeWindows1252(text))
        sum = (sum + static_cast<unsigned char>(code)) % 32000;
    return static_cast<qint16>(sum);
}

QString NeverDisplayAgainKey(const QString& title, const QString& text)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(title.toUtf8());
    digest.addData(QByteArrayView("\0", 1)); // keeps "ab" + "c" apart from "a" + "bc"
    digest.addData(text.toUtf8());
    return QString::number(GetMessageChecksum(title + text)) + QLatin1Char('-')
         + QString::fromLatin1(digest.result().toHex());
}

namespace {
const QString StoreApplication = QStringLiteral("Settings");
const QString StoreSection = QStringLiteral("NeverDisplayAgain");
} // namespace

bool IsMessageSuppressed(const QString& title, const QString& text)
{
    return SettingsStore().GetSetting(StoreApplication, StoreSection, NeverDisplayAgainKey(title, text),
                                      QStringLiteral("0")) == QLatin1String("1");
}

void SuppressMessage(const QString& title, const QString& text)
{
    SettingsStore().SaveSetting(StoreApplication, StoreSection, NeverDisplayAgainKey(title, text),
                                QStringLiteral("1"));
}

QString ShowMessageBox(const SkinnedMessageRequest& request)
{
    // A suppressed message looks to the caller like a press of Cancel, even when the request has
    // no such button.
    if (request.neverDisplayAgainOption && IsMessageSuppressed(request.title, request.text))
        return QStringLiteral("cancel");
    const SkinnedMessageAnswer answer = SkinnedMessages().show(request);
    if (request.neverDisplayAgainOption && answer.neverDisplayAgain)
        SuppressMessage(request.title, request.text);
    if (request.showOptionList && !request.options.isEmpty()
        && answer.clickedButton.compare(request.OptionsButton, Qt::CaseInsensitive) == 0) {
        // Brings the index into range: with three options -1 becomes 0 and 7 becomes 2. The list
        // is not empty here, so the upper bound is at least 0.
        const int option = qBound(0, answer.selectedOption, int(request.options.size()) - 1);
        return request.options[option].trimmed().toLower();
    }
    return answer.clickedButton.trimmed();
}

SkinnedMessageAnswer PlainSkinnedMessageBox::show(const SkinnedMessageRequest& request)
{
    QMessageBox box(request.owner ? request.owner : QApplication::activeWindow());
    box.setWindowTitle(SkinnedLineBreaks(request.title));
    box.setText(SkinnedLineBreaks(request.text));
    switch (request.icon) {
    case SkinnedIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case SkinnedIcon::Question: box.setIcon(QMessageBox::Question); break;
    case SkinnedIcon::Stop:
    case SkinnedIcon::Error: box.setIcon(QMessageBox::Critical); break;
    default: box.setIcon(QMessageBox::Information); break;
    }
    QList<QPair<QAbstractButton*, QString>> buttons;
    for (const QString& caption : request.buttons)
        buttons.append({box.addButton(caption.trimmed(), QMessageBox::AcceptRole), caption.trimmed()});
    // This OK button is not entered in the list, so pressing it leaves clickedButton empty.
    if (buttons.isEmpty())
        box.addButton(QMessageBox::Ok);
    box.exec();
    SkinnedMessageAnswer answer;
    for (const auto& [button, caption] : buttons)
        if (box.clickedButton() == button)
            answer.clickedButton = caption.toLower();
    return answer;
}

SkinnedMessageAnswer RecordingSkinnedMessageBox::show(const SkinnedMessageRequest& request)
{
    shown_.append(request);
    // Prepared answers are used up in order; once they run out, the first button counts as
    // pressed, or none when the request has no buttons.
    if (!answers_.isEmpty())
        return answers_.takeFirst();
    SkinnedMessageAnswer answer;
    if (!request.buttons.isEmpty())
        answer.clickedButton = request.buttons.first().toLower();
    return answer;
}

} // namespace platform

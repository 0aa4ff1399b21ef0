#include "platform/SkinnedMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

SkinnedMessageBoxService* installedService = nullptr;

} // namespace

SkinnedMessageBoxService& SkinnedMessages()
{
    static PlainSkinnedMessageBox plain;
    return installedService ? *installedService : plain;
}

void SetSkinnedMessageBoxService(SkinnedMessageBoxService* service)
{
    installedService = service;
}

QString SkinnedLineBreaks(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\\\\"), QStringLiteral("\n"));
    return result;
}

QString ShowMessageBox(const SkinnedMessageRequest& request)
{
    return SkinnedMessages().show(request);
}

QString PlainSkinnedMessageBox::show(const SkinnedMessageRequest& request)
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
    if (buttons.isEmpty())
        box.addButton(QMessageBox::Ok);
    box.exec();
    for (const auto& [button, caption] : buttons)
        if (box.clickedButton() == button)
            return caption.toLower();
    return QStringLiteral("cancel");
}

QString RecordingSkinnedMessageBox::show(const SkinnedMessageRequest& request)
{
    shown_.append(request);
    if (!answers_.isEmpty())
        return answers_.takeFirst();
    return request.buttons.isEmpty() ? QStringLiteral("cancel") : request.buttons.first().trimmed().toLower();
}

} // namespace platform

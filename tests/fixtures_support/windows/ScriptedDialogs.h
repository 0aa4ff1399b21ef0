#pragma once
// The common dialog and the small standard dialogs answered from the test: installed for the
// object's lifetime; every request and prompt is recorded. Queued answers are taken in order; an
// empty queue answers as Cancel.
#include "storage/windows/OpenFileDialog.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <optional>

class ScriptedDialogs : public storage::OpenFileDialogService {
public:
    ScriptedDialogs() { storage::SetOpenFileDialogService(this); }
    ~ScriptedDialogs() override { storage::SetOpenFileDialogService(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    QStringList chooseFiles(const storage::OpenFileRequest& request) override
    {
        requests << request;
        return files.isEmpty() ? QStringList() : files.takeFirst();
    }
    QString chooseSaveFile(const storage::OpenFileRequest& request) override
    {
        requests << request;
        return saveFiles.isEmpty() ? QString() : saveFiles.takeFirst();
    }
    std::optional<QColor> chooseColour(const QColor&) override
    {
        return colours.isEmpty() ? std::nullopt : colours.takeFirst();
    }
    std::optional<QString> askText(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        asked << prompt + u'|' + title + u'|' + defaultText;
        return texts.isEmpty() ? std::nullopt : texts.takeFirst();
    }
    QString chooseFolder(QWidget*, const QString& prompt) override
    {
        asked << prompt;
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }

    QList<QStringList> files;                // one list per open dialog
    QStringList saveFiles;
    QList<std::optional<QColor>> colours;
    QList<std::optional<QString>> texts;     // std::nullopt: Cancel
    QStringList folders;

    QList<storage::OpenFileRequest> requests;
    QStringList asked;                       // "prompt|title|default" for input boxes
};

#pragma once
// A recorder of the exports' questions: each question, failure and box in the order met. It goes on
// past warnings and into the new folder as goOn says, and has the folder opened as openFolder says.
#include "publishing/ExportQuestions.h"

#include <QList>
#include <QStringList>

class ExportQuestionsRecorder : public publishing::ExportQuestions {
public:
    bool continueDespiteWarnings(const QStringList& problems) override
    {
        warnings = problems;
        return answer(QStringLiteral("warnings"));
    }
    bool createOutputFolder(const QString& name, const QString&) override { return answer(QStringLiteral("create ") + name); }
    bool openOutputFolder(const QString& name) override
    {
        asked.append(QStringLiteral("open ") + name);
        return openFolder;
    }
    void failed(const publishing::ExportFailure& failure) override
    {
        failures.append(failure);
        asked.append(QStringLiteral("failed"));
    }
    void showBoxes(const platform::MessageRequests& shown) override
    {
        for (const platform::MessageRequest& box : shown)
            asked.append(QStringLiteral("box ") + box.title);
        boxes.append(shown);
    }

    bool goOn = true;
    bool openFolder = false;
    QStringList asked;
    QStringList warnings;
    QList<publishing::ExportFailure> failures;
    platform::MessageRequests boxes;

private:
    bool answer(const QString& question)
    {
        asked.append(question);
        return goOn;
    }
};

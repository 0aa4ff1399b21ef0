#pragma once
// The exports' questions and failures as the editor shows them: skinned boxes centred on the
// screen, one "Close" button for a failure.
#include "publishing/ExportQuestions.h"

namespace publishing {

class ExportBoxes : public ExportQuestions {
public:
    explicit ExportBoxes(ExportKind kind) : kind_(kind) {}

    // "The project has some warnings:": the first five problems; "Continue anyway" or "Cancel".
    bool continueDespiteWarnings(const QStringList& problems) override;
    bool createOutputFolder(const QString& name, const QString& output) override;
    bool openOutputFolder(const QString& name) override;
    void failed(const ExportFailure& failure) override;
    // The system's boxes, as they stand.
    void showBoxes(const platform::MessageRequests& boxes) override;

private:
    ExportKind kind_;
};

// The editor's two export commands, asking with the boxes above.
bool CompileHTMLWithBoxes(const QString& location, bool publishing);
void CompilePortableWithBoxes(const QString& folder);

} // namespace publishing

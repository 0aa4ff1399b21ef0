#pragma once
// The progress window of a folder copy: a simple progress bar without file names and a Cancel
// button, and the question before a file is replaced (through the message-box layer). The
// editor installs one with SetFolderCopyFeedback.
#include "storage/FolderCopy.h"

#include <memory>

class QProgressDialog;
class QWidget;

namespace storage {

class CopyProgressWindow : public FolderCopyFeedback {
public:
    explicit CopyProgressWindow(QWidget* owner = nullptr);
    ~CopyProgressWindow() override;

    void begin(int fileCount) override;
    bool fileCopied(int filesDone) override;
    ReplaceAnswer askReplace(const QString& targetFile) override;
    void end() override;
    void tell(const platform::MessageRequest& box) override;

    QProgressDialog* dialog() const { return dialog_.get(); }

private:
    QWidget* owner_;
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace storage

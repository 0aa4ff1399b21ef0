#pragma once
// Asking the desktop to open a document or a web address with the user's usual program. Tests
// install a recording opener, so nothing reaches a browser or the network.
#include <QList>
#include <QUrl>

namespace storage {

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // False when the request could not be made at all.
    virtual bool open(const QUrl& address) = 0;
};

// The opener in use: the desktop's (QDesktopServices) unless another is installed.
ShellOpener& Shell();
// Installs an opener (the caller keeps ownership); nullptr goes back to the desktop's.
void SetShellOpener(ShellOpener* opener);

// For tests: records every request and answers with a set result.
class RecordingShellOpener : public ShellOpener {
public:
    RecordingShellOpener() { SetShellOpener(this); }
    ~RecordingShellOpener() override { SetShellOpener(nullptr); }
    bool open(const QUrl& address) override
    {
        opened.append(address);
        return answer;
    }
    QList<QUrl> opened;
    bool answer = true;
};

} // namespace storage

#include "storage/ShellOpen.h"

#include <QDesktopServices>

namespace storage {
namespace {

class DesktopOpener : public ShellOpener {
public:
    bool open(const QUrl& address) override { return QDesktopServices::openUrl(address); }
};

ShellOpener* installedOpener = nullptr;

} // namespace

ShellOpener& Shell()
{
    static DesktopOpener desktop;
    return installedOpener ? *installedOpener : desktop;
}

void SetShellOpener(ShellOpener* opener)
{
    installedOpener = opener;
}

} // namespace storage

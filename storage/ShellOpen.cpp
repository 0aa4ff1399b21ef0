/*
 * Sends requests to open an address through one replaceable opener, which passes them to
 * QDesktopServices until another is installed.
 */
#include "storage/ShellOpen.h"
#include "platform/InstalledService.h"

#include <QDesktopServices>

namespace storage {
namespace {

class DesktopOpener : public ShellOpener {
public:
    bool open(const QUrl& address) override { return QDesktopServices::openUrl(address); }
};

platform::InstalledService<ShellOpener, DesktopOpener> installedOpener;

} // namespace

ShellOpener& Shell()
{
    return installedOpener.get();
}

void SetShellOpener(ShellOpener* opener)
{
    installedOpener.install(opener);
}

} // namespace storage

// A library that looks like a Qt plugin to Qt: its metadata names the interface PLANTED_IID and
// the keys in PlantedPlugin.json. When a program loads it, it writes a marker file beside itself
// ("<its file>.loaded"). The end-to-end tests plant copies in game folders, where no program may
// load them.
#include <QObject>
#include <QtPlugin>

#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

__attribute__((constructor)) void WriteMarker()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&WriteMarker), &info) == 0 || !info.dli_fname)
        return;
    const std::string marker = std::string(info.dli_fname) + ".loaded";
    const int file = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file >= 0)
        ::close(file);
}

} // namespace

class PlantedPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PLANTED_IID FILE "PlantedPlugin.json")
};

#include "PlantedPlugin.moc"

// A Qt platform plugin a hostile user leaves in a folder of theirs, for the
// tests of a copy holding a capability: it calls itself "hostile", so a
// program that searches that folder and is asked for that platform
// (QT_QPA_PLATFORM="hostile;xcb") loads it, and the moment it is loaded,
// before Qt asks anything of it, it leaves a file "loaded-by-PID" beside
// itself.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <QObject>
#include <QtPlugin>
#include <string>

namespace {

__attribute__((constructor)) void MarkLoaded() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&MarkLoaded), &self) == 0 || self.dli_fname == nullptr) return;
    std::string marker = self.dli_fname;
    marker.erase(marker.find_last_of('/') + 1);
    marker += "loaded-by-" + std::to_string(getpid());
    const int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
}

}  // namespace

class HostilePlatformPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                      "hostile_platform_plugin.json")
};

#include "hostile_platform_plugin.moc"

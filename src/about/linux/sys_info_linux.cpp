// Linux: the first desktop information tool found on the PATH is started.
#include "about/linux/sys_info_linux.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "about/sys_info.h"

extern char** environ;

namespace kolt {

namespace {

std::vector<std::string> PathFolders() {
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    if (path == nullptr) return folders;
    std::string rest = path;
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t colon = rest.find(':', start);
        const std::size_t end = colon == std::string::npos ? rest.size() : colon;
        if (end > start) folders.push_back(rest.substr(start, end - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return folders;
}

// A regular file we may execute; a folder of the same name does not count.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindExecutable(const std::string& name, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return {};
}

// Starts `program` in a new session (a closed pinger's terminal or process
// group takes it nowhere) and reaps it from a detached thread when it ends,
// so it never lingers as a zombie while the pinger runs on.
bool StartDetached(const std::string& program) {
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace

std::vector<std::string> SysInfoToolCandidates() {
    return {
        "hardinfo2",             // full hardware and system report
        "hardinfo",              // its older name
        "kinfocenter",           // KDE Plasma
        "gnome-system-monitor",  // GNOME
        "mate-system-monitor",   // MATE
        "xfce4-taskmanager",     // Xfce
        "lxtask",                // LXDE
    };
}

bool LaunchFirstTool(const std::vector<std::string>& names, const std::vector<std::string>& searchPaths) {
    const std::vector<std::string> folders = searchPaths.empty() ? PathFolders() : searchPaths;
    for (const std::string& name : names) {
        const std::string program = FindExecutable(name, folders);
        if (program.empty()) continue;
        if (StartDetached(program)) return true;
    }
    return false;
}

bool LaunchSysInfoTool() { return LaunchFirstTool(SysInfoToolCandidates()); }

}  // namespace kolt

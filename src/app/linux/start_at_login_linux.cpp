// Linux: an autostart entry in the user's configuration folder, as the
// desktop's session manager reads it at login.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/base/platform.h"
#include "app/start_at_login.h"

namespace kolt {

namespace {

std::string ConfigHome() {
    // Relative values are to be ignored, as for every XDG folder variable.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && home[0] != '\0' ? home : "/tmp") + "/.config";
}

bool MakeDirs(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (::mkdir(path.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

class AutostartEntry final : public StartAtLogin {
public:
    explicit AutostartEntry(std::string programPath)
        : folder_(ConfigHome() + "/autostart"), file_(folder_ + "/koltpinger.desktop"),
          program_(std::move(programPath)) {}

    bool IsOn() const override {
        std::ifstream in(file_);
        if (!in) return false;
        // An entry with Hidden=true counts as deleted for the session manager.
        std::string line;
        while (std::getline(in, line)) {
            if (line == "Hidden=true") return false;
        }
        return true;
    }

    bool Set(bool on) override {
        if (!on) {
            if (std::remove(file_.c_str()) != 0 && errno != ENOENT) return false;
            return !IsOn();
        }
        if (!MakeDirs(folder_)) return false;
        std::string reason;
        if (!platform::ReplaceFileContent(file_, AutostartDesktopEntry(program_), reason)) return false;
        return IsOn();
    }

private:
    std::string folder_;
    std::string file_;
    std::string program_;
};

}  // namespace

std::unique_ptr<StartAtLogin> MakeStartAtLogin(const std::string& programPath) {
    return std::make_unique<AutostartEntry>(programPath);
}

}  // namespace kolt

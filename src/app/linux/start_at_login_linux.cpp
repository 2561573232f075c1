// Linux: an autostart entry in the user's configuration folder, as the
// desktop's session manager reads it at login.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/base/platform.h"
#include "app/start_at_login.h"

namespace kolt {

namespace {

// An autostart entry is a few lines; anything larger is not ours to read.
constexpr std::size_t kMaxEntryBytes = 64 * 1024;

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
        // Read as bytes: asked at every start, where C++'s file streams
        // would build their locale (over half a megabyte) for one line.
        const platform::FileContent entry = platform::ReadWholeFile(file_, kMaxEntryBytes);
        if (entry.state != platform::FileContent::State::Read) return false;
        // An entry with Hidden=true counts as deleted for the session manager.
        const std::string& text = entry.bytes;
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            if (text.compare(start, end - start, "Hidden=true") == 0) return false;
            start = end + 1;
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

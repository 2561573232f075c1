// Linux: XDG folders for the files, POSIX time and locale.
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/base/platform.h"

namespace kolt::platform {

LocalDateTime LocalTimeOf(Seconds t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

namespace {

// The first character of a strftime pattern that is neither a conversion
// nor a letter: "%d.%m.%Y" gives ".".
std::string SeparatorIn(const char* pattern, const char* fallback) {
    if (pattern == nullptr) return fallback;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p == '%') {
            if (p[1] == '\0') break;
            ++p;
            if (*p == 'E' || *p == 'O') ++p;  // modifiers
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80 && c != ' ' && !std::isalnum(c)) return std::string(1, *p);
    }
    return fallback;
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v != nullptr && v[0] == '/') ? std::string(v) : fallback;  // XDG: relative paths are ignored
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    return (home != nullptr && home[0] != '\0') ? std::string(home) : std::string("/tmp");
}

void MakeDirs(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
        }
    }
}

std::string InFolder(const char* xdgVariable, const std::string& fallback, const char* file) {
    const std::string folder = EnvOr(xdgVariable, fallback);
    MakeDirs(folder);
    return folder + "/" + file;
}

}  // namespace

DateTimeSeparators LocaleSeparators() {
    // Follow the user's LC_TIME without changing the process-wide locale.
    DateTimeSeparators s;
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return s;
    s.date = SeparatorIn(nl_langinfo_l(D_FMT, loc), "/");
    s.time = SeparatorIn(nl_langinfo_l(T_FMT, loc), ":");
    freelocale(loc);
    return s;
}

std::string SettingsFilePath() {
    return InFolder("XDG_CONFIG_HOME", HomeDir() + "/.config", "koltpinger.ini");
}

std::string EventLogPath() {
    return InFolder("XDG_STATE_HOME", HomeDir() + "/.local/state", "KoltPinger.log");
}

bool ReplaceWholeFile(const std::string& source, const std::string& target) {
    // The data must be on disk before the rename makes it the file.
    const int fd = ::open(source.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return std::rename(source.c_str(), target.c_str()) == 0;
}

}  // namespace kolt::platform

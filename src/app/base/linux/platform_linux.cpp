// Linux: XDG folders for the files, POSIX time and locale.
#include <fcntl.h>
#include <langinfo.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/base/linux/temporary_file.h"
#include "app/base/locale_pattern.h"
#include "app/base/platform.h"

namespace kolt::platform {

LocalDateTime LocalTimeOf(Seconds t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

namespace {

std::string_view PatternOf(const char* pattern) {
    return pattern != nullptr ? std::string_view(pattern) : std::string_view();
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v != nullptr && v[0] == '/') ? std::string(v) : fallback;  // XDG: relative paths are ignored
}

// $HOME, else the home folder the user database gives; empty when there is
// none. Never a shared folder such as /tmp, where another user could have
// prepared the files first.
std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/' && std::strcmp(found->pw_dir, "/") != 0)
        return found->pw_dir;
    return {};
}

std::string ErrorText(int error) { return std::strerror(error); }

void MakeDirs(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
        }
    }
}

// Empty when neither the XDG variable nor a home folder gives a place.
std::string InFolder(const char* xdgVariable, const char* belowHome, const char* file) {
    const std::string home = HomeDir();
    const std::string folder = EnvOr(xdgVariable, home.empty() ? std::string() : home + belowHome);
    if (folder.empty()) return {};
    MakeDirs(folder);
    return folder + "/" + file;
}

// Where a symbolic link at the path finally leads (the path itself when it
// is none); the target need not exist yet.
std::string FinalTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t n = readlink(path.c_str(), target.data(), target.size() - 1);
        if (n <= 0) return path;
        std::string next(target.data(), static_cast<std::size_t>(n));
        if (next[0] != '/') {
            const auto slash = path.rfind('/');
            next = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + next;
        }
        path = next;
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

class FdLogFile final : public LogFile {
public:
    explicit FdLogFile(int fd) : fd_(fd) {}
    ~FdLogFile() override { ::close(fd_); }
    FdLogFile(const FdLogFile&) = delete;
    FdLogFile& operator=(const FdLogFile&) = delete;

    std::uint64_t Size() override {
        struct stat st {};
        return fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    bool EndsWithLineFeed() override {
        const std::uint64_t size = Size();
        char last = '\n';
        return size == 0 || (::pread(fd_, &last, 1, static_cast<off_t>(size - 1)) == 1 && last == '\n');
    }
    std::size_t WriteOnce(std::string_view bytes, std::string& reason) override {
        ssize_t n = 0;
        do {
            n = ::write(fd_, bytes.data(), bytes.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            reason = ErrorText(errno);
            return 0;
        }
        // A write that falls short says nothing of why; the next one will.
        if (static_cast<std::size_t>(n) < bytes.size()) reason = "only part of a line went in";
        return static_cast<std::size_t>(n);
    }
    bool CutTo(std::uint64_t size) override { return ::ftruncate(fd_, static_cast<off_t>(size)) == 0; }

private:
    int fd_;
};

}  // namespace

FileContent ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    FileContent content;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a
    // writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return content;
        content.state = FileContent::State::Unreadable;
        content.reason = ErrorText(errno);
        return content;
    }
    content.state = FileContent::State::Unreadable;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        content.reason = ErrorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        content.reason = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        content.reason = "it is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        std::string bytes;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                content.reason = ErrorText(errno);
                break;
            }
            if (n == 0) {
                content.state = FileContent::State::Read;
                content.bytes = std::move(bytes);
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
            if (bytes.size() > maxBytes) {  // it grew while being read
                content.reason = "it is larger than " + std::to_string(maxBytes) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    return content;
}

bool ReplaceFileContent(const std::string& path, const std::string& bytes, std::string& reason) {
    const std::string target = FinalTarget(path);
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        return false;
    }
    // Replacing takes only the right to write the folder; the user must
    // also be allowed to write the file itself, or a folder open to all
    // would let anyone's file be replaced. Opening without truncating
    // changes nothing.
    if (exists) {
        const int current = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (current < 0) {
            reason = (errno == EACCES || errno == EPERM) ? "you may not write to it" : ErrorText(errno);
            return false;
        }
        const bool same = fstat(current, &st) == 0 && S_ISREG(st.st_mode);
        ::close(current);
        if (!same) {
            reason = "it is not a regular file";
            return false;
        }
    }
    const mode_t mode = exists ? (st.st_mode & 07777) : 0600;

    RemoveStaleTemporaries(target, std::time(nullptr));
    // Beside the target, so the rename stays on one file system; a file of
    // this save's own, so another copy saving at the same moment never
    // writes into it.
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary, reason);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    if (!ok) reason = ErrorText(errno == 0 ? EIO : errno);
    // The file keeps its owner where we may give it (as root); otherwise
    // the new copy is ours, and the save goes on all the same.
    if (ok && exists && st.st_uid != geteuid() && fchown(fd, st.st_uid, st.st_gid) != 0) errno = 0;
    if (ok && fchmod(fd, mode) != 0) {
        reason = ErrorText(errno);
        ok = false;
    }
    // The data must be on disk before the rename makes it the file.
    if (ok && ::fsync(fd) != 0) {
        reason = ErrorText(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        reason = ErrorText(errno);
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        reason = ErrorText(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());  // our own file, and nothing else
        return false;
    }
    // And the rename itself must be on disk, or a crash can bring back the
    // old file, or none.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

const char* NativeLineEnd() { return "\n"; }

std::unique_ptr<LogFile> OpenLogFile(const std::string& path, LogOpening how, std::string& reason) {
    // Read as well, to see whether an earlier run left its last line whole.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                          0600);
    if (fd < 0) {
        reason = errno == ELOOP ? "it is a symbolic link" : ErrorText(errno);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        reason = !S_ISREG(st.st_mode) ? "it is not a regular file" : "it belongs to another user";
        ::close(fd);
        return nullptr;
    }
    if (how == LogOpening::Afresh && ::ftruncate(fd, 0) != 0) {
        reason = ErrorText(errno);
        ::close(fd);
        return nullptr;
    }
    // The non-blocking flag was for the open only.
    ::fcntl(fd, F_SETFL, O_APPEND);
    return std::make_unique<FdLogFile>(fd);
}

bool MoveFileAside(const std::string& from, const std::string& to, std::string& reason) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    reason = ErrorText(errno);
    return false;
}

DateTimeSeparators LocaleSeparators() {
    // Follow the user's LC_TIME without changing the process-wide locale.
    DateTimeSeparators s;
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return s;
    s.date = SeparatorInPattern(PatternOf(nl_langinfo_l(D_FMT, loc)), "/");
    s.time = SeparatorInPattern(PatternOf(nl_langinfo_l(T_FMT, loc)), ":");
    freelocale(loc);
    return s;
}

std::string SettingsFilePath() { return InFolder("XDG_CONFIG_HOME", "/.config", "koltpinger.ini"); }

std::string EventLogPath() { return InFolder("XDG_STATE_HOME", "/.local/state", "KoltPinger.log"); }

std::string HistoryFilePath() { return InFolder("XDG_STATE_HOME", "/.local/state", "koltpinger.history"); }

}  // namespace kolt::platform

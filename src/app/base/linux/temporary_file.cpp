#include "app/base/linux/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kolt::platform {

namespace {

// Enough to get past any number of names planted by someone else; a folder
// that refuses this many random names is full or hostile.
constexpr int kNamesToTry = 100;

std::string FolderPart(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int CreateTemporaryBeside(const std::string& target, std::string& name, std::string& reason,
                          const TemporarySuffixes& suffixes) {
    const std::string prefix = TemporaryPrefixOf(target);
    for (int attempt = 0; attempt < kNamesToTry; ++attempt) {
        const std::string candidate = prefix + suffixes();
        // O_EXCL: the file is made by this call or not opened at all, so
        // nothing already at the name (a FIFO that would block, a link to
        // somebody's file) is ever opened or followed.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                              0600);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            reason = std::strerror(errno);
            return -1;
        }
    }
    reason = "no free name for a temporary file beside it";
    return -1;
}

void RemoveStaleTemporaries(const std::string& target, std::time_t now) {
    const int folder = ::open(FolderPart(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    DIR* entries = ::fdopendir(folder);
    if (entries == nullptr) {
        ::close(folder);
        return;
    }
    const std::string fileName = NamePart(target);
    while (const dirent* entry = ::readdir(entries)) {
        if (!IsTemporaryNameOf(fileName, entry->d_name)) continue;
        struct stat st {};
        if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // A younger one may be another copy's save in progress.
        if (now - st.st_mtime <= kStaleTemporarySeconds) continue;
        ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);  // closes `folder` too
}

}  // namespace kolt::platform

// LD_PRELOAD helper for the scripts: reads of the file named by
// KOLT_FAIL_READ_PATH give its first KOLT_FAIL_READ_AFTER bytes (100 by
// default), then fail with EIO, as a disk with a bad sector does.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using ReadFn = ssize_t (*)(int, void*, size_t);

// Bytes handed out so far per descriptor of the file; -1: another file.
long long handedOut[4096];
bool known[4096];

bool IsTheFile(int fd) {
    const char* wanted = std::getenv("KOLT_FAIL_READ_PATH");
    if (wanted == nullptr) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX + 1];
    const ssize_t n = readlink(link, target, PATH_MAX);
    if (n <= 0) return false;
    target[n] = '\0';
    char resolved[PATH_MAX + 1];
    return realpath(wanted, resolved) != nullptr && std::strcmp(resolved, target) == 0;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    static ReadFn real = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
    if (fd < 0 || fd >= 4096) return real(fd, buffer, count);
    if (!known[fd]) {
        known[fd] = true;
        handedOut[fd] = IsTheFile(fd) ? 0 : -1;
    }
    if (handedOut[fd] < 0) return real(fd, buffer, count);
    const char* after = std::getenv("KOLT_FAIL_READ_AFTER");
    const long long limit = after != nullptr ? std::atoll(after) : 100;
    if (handedOut[fd] >= limit) {
        errno = EIO;
        return -1;
    }
    const size_t allowed = static_cast<size_t>(limit - handedOut[fd]);
    const ssize_t n = real(fd, buffer, count < allowed ? count : allowed);
    if (n > 0) handedOut[fd] += n;
    return n;
}

extern "C" int close(int fd) {
    using CloseFn = int (*)(int);
    static CloseFn real = reinterpret_cast<CloseFn>(dlsym(RTLD_NEXT, "close"));
    if (fd >= 0 && fd < 4096) known[fd] = false;
    return real(fd);
}

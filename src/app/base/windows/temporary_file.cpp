#include "app/base/windows/temporary_file.h"

#include <cstdint>

#include "app/base/windows/file_owner.h"

namespace kolt::platform {

namespace {

constexpr int kNamesToTry = 100;
constexpr std::uint64_t kTicksPerSecond = 10'000'000;  // FILETIME counts 100 ns

std::string FolderPart(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::uint64_t Ticks(const FILETIME& t) { return (std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

}  // namespace

HANDLE CreateTemporaryBeside(const std::string& target, std::string& name, std::string& reason,
                             const TemporarySuffixes& suffixes) {
    const std::string prefix = TemporaryPrefixOf(target);
    // Made this user's, even by an elevated copy, whose files would be the
    // Administrators group's: where the settings file is kept depends on
    // whose it is (platform_windows.cpp). The rights come from the folder.
    SECURITY_DESCRIPTOR descriptor{};
    SECURITY_ATTRIBUTES ownedByUser{sizeof ownedByUser, nullptr, FALSE};
    if (InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) && ThisUser() != nullptr &&
        SetSecurityDescriptorOwner(&descriptor, ThisUser(), FALSE))
        ownedByUser.lpSecurityDescriptor = &descriptor;
    for (int attempt = 0; attempt < kNamesToTry; ++attempt) {
        const std::string candidate = prefix + suffixes();
        HANDLE file = CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, &ownedByUser, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // A system that will not have the user named as the owner: the
        // default owner, as any new file.
        if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_OWNER)
            file = CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            name = candidate;
            return file;
        }
        const DWORD error = GetLastError();
        // Something is at the name already (a folder answers "access
        // denied" on some systems): the next name.
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
            (error == ERROR_ACCESS_DENIED && GetFileAttributesA(candidate.c_str()) != INVALID_FILE_ATTRIBUTES))
            continue;
        reason = error == ERROR_ACCESS_DENIED ? "no file may be made beside it"
                                              : "no file can be made beside it (error " + std::to_string(error) + ")";
        return INVALID_HANDLE_VALUE;
    }
    reason = "no free name for a temporary file beside it";
    return INVALID_HANDLE_VALUE;
}

void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderPart(target);
    const std::string fileName = NamePart(target);
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((target + ".tmp*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME nowTime{};
    GetSystemTimeAsFileTime(&nowTime);
    const std::uint64_t now = Ticks(nowTime);
    do {
        if (!IsTemporaryNameOf(fileName, found.cFileName)) continue;
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
        // A younger one may be another copy's save in progress.
        const std::uint64_t written = Ticks(found.ftLastWriteTime);
        if (now < written || now - written <= kStaleTemporarySeconds * kTicksPerSecond) continue;
        const std::string path = folder + found.cFileName;
        if (OwnedByThisUser(path)) DeleteFileA(path.c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace kolt::platform

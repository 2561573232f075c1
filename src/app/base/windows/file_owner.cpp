/*
 * Decides whether a file belongs to the user this process runs as. ThisUser reads the user's SID
 * from the process token once and keeps it for the process's life. OwnedByThisUser opens the file
 * for its security information only and compares the owner SID with that one. Where the path is a
 * reparse point, it checks the link itself as well as the file the link leads to. The narrow
 * overload converts from the ANSI code page and hands the result to the wide one.
 */
#include "app/base/windows/file_owner.h"

#include <aclapi.h>

#include <vector>

namespace kolt::platform {

namespace {

std::vector<unsigned char> ReadTokenUser() {
    std::vector<unsigned char> buffer;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return buffer;
    DWORD size = 0;
    // This first call only asks how big the buffer must be; it fails with size set.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    buffer.resize(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) buffer.clear();
    CloseHandle(token);
    return buffer;
}

// Asked of the open file itself, so the answer is about what was opened.
bool OwnerIs(const std::wstring& path, DWORD flags, PSID user) {
    HANDLE file = CreateFileW(path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const bool read = GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                      nullptr, &descriptor) == ERROR_SUCCESS;
    // An unreadable descriptor or a missing owner counts as not ours.
    const bool same = read && owner != nullptr && EqualSid(owner, user);
    LocalFree(descriptor);
    CloseHandle(file);
    return same;
}

}  // namespace

PSID ThisUser() {
    // The returned SID points into this static buffer, so it stays valid all run. A failed read is
    // kept too: nullptr every time.
    static const std::vector<unsigned char> tokenUser = ReadTokenUser();
    return tokenUser.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(tokenUser.data())->User.Sid;
}

bool OwnedByThisUser(const std::wstring& path) {
    const PSID user = ThisUser();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (user == nullptr || attributes == INVALID_FILE_ATTRIBUTES) return false;
    // A link of someone else's may name a file of ours.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !OwnerIs(path, FILE_FLAG_OPEN_REPARSE_POINT, user))
        return false;
    // With no flags the open follows a link, so this checks the file it names.
    return OwnerIs(path, 0, user);
}

bool OwnedByThisUser(const std::string& path) {
    const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (n <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
    // n counts the terminating null. For "c:\a", n is 5 and the name keeps 4 characters.
    wide.resize(static_cast<std::size_t>(n - 1));
    return OwnedByThisUser(wide);
}

}  // namespace kolt::platform

// Windows: the settings file and the log at the places the README's table
// of files gives users to look for (c:\koltpinger.ini, c:\KoltPinger.log
// where those are the user's own, else a folder of the program's own in
// the user's profile); Win32 time and locale.
#include <windows.h>
#include <aclapi.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdint>
#include <ctime>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "app/base/platform.h"
#include "app/base/windows/file_owner.h"
#include "app/base/windows/temporary_file.h"

namespace kolt::platform {

// The system's time zone, as the clock in the taskbar shows it. The C
// run-time's localtime would follow a TZ variable in the environment
// instead, which Windows itself ignores and which holds zone names the
// run-time cannot read (wine passes the Linux one through: "Europe/Paris").
LocalDateTime LocalTimeOf(Seconds t) {
    constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;
    const std::uint64_t ticks = static_cast<std::uint64_t>(t * 10'000'000LL + kUnixEpochIn100ns);
    FILETIME utc{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utcTime{};
    SYSTEMTIME local{};
    if (!FileTimeToSystemTime(&utc, &utcTime) || !SystemTimeToTzSpecificLocalTime(nullptr, &utcTime, &local)) {
        return {};
    }
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

namespace {
std::string LocaleText(LCTYPE what, const char* fallback) {
    char buffer[8] = {};
    const int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, what, buffer, sizeof buffer);
    return n > 1 ? std::string(buffer, static_cast<std::size_t>(n - 1)) : std::string(fallback);
}
}  // namespace

DateTimeSeparators LocaleSeparators() {
    return {LocaleText(LOCALE_SDATE, "/"), LocaleText(LOCALE_STIME, ":")};
}

namespace {

constexpr const wchar_t* kClassicSettings = L"c:\\koltpinger.ini";
constexpr const wchar_t* kClassicLog = L"c:\\KoltPinger.log";

// A read-only file says so by its attribute too (which an administrator's
// open would pass over).
bool OpensForWriting(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Makes the file and takes it away again: nothing is left behind.
bool CanCreate(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// The logic opens files by narrow names, which Windows reads in the ANSI
// code page: a folder whose name that page cannot spell (a user name in
// another script) is given by its short name instead.
std::string NarrowPath(const std::wstring& path) {
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1, nullptr, 0, nullptr, &lossy);
    if (n > 0 && !lossy) {
        std::string narrow(static_cast<std::size_t>(n), '\0');
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1, narrow.data(), n, nullptr, nullptr);
        narrow.resize(static_cast<std::size_t>(n - 1));
        return narrow;
    }
    wchar_t shortPath[MAX_PATH] = {};
    const DWORD m = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    std::string narrow;
    for (DWORD i = 0; i < m && m < MAX_PATH; ++i) narrow += static_cast<char>(shortPath[i] < 0x80 ? shortPath[i] : '_');
    return narrow;
}

// %LOCALAPPDATA%\koltpinger, made when missing: the user's own place for
// a program's files, always writable for that user.
std::wstring OwnFolder() {
    PWSTR base = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &base))) folder = base;
    CoTaskMemFree(base);
    if (folder.empty()) {
        wchar_t temp[MAX_PATH] = {};
        folder.assign(temp, GetTempPathW(MAX_PATH, temp));
    }
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    folder += L"koltpinger";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::string OwnFolderFile(const wchar_t* name) { return NarrowPath(OwnFolder() + L"\\" + name); }

// A file another copy is replacing at this moment, or still reading, is
// busy for a few milliseconds: such calls are tried again a while.
constexpr int kBusyTries = 100;
constexpr DWORD kBusyPauseMs = 10;

// "Access denied" is also what a file being deleted answers; a read-only
// file says it for good.
bool IsBusy(DWORD error, const std::string& path) {
    if (error == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    }
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_DELETE_PENDING;
}

// The new file takes the old one's attributes and access rights: what the
// user (or an administrator) set on the file stays. Inherited rights come
// from the folder again, as for any file. Where either cannot be read or
// given, the new file has the rights a new file in that folder has.
void TakeOverLooks(const std::string& from, const std::string& to) {
    const DWORD attributes = GetFileAttributesA(from.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if ((attributes & kKept) != 0) SetFileAttributesA(to.c_str(), attributes & kKept);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (dacl != nullptr && GetSecurityDescriptorControl(descriptor, &control, &revision)) {
        const SECURITY_INFORMATION what =
            DACL_SECURITY_INFORMATION |
            ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                : UNPROTECTED_DACL_SECURITY_INFORMATION);
        SetNamedSecurityInfoA(const_cast<char*>(to.c_str()), SE_FILE_OBJECT, what, nullptr, nullptr, dacl, nullptr);
    }
    LocalFree(descriptor);
}

// Puts the temporary file in the target's place in one step: a rename
// that replaces, so a reader finds the old file or the new one, never none
// (ReplaceFile moves the old file away first on some systems). Two copies
// at once: the one that comes last wins.
bool MoveIntoPlace(const std::string& temporary, const std::string& target, std::string& reason) {
    DWORD error = 0;
    for (int attempt = 0; attempt < kBusyTries; ++attempt) {
        if (attempt > 0) Sleep(kBusyPauseMs);
        if (MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
            return true;
        error = GetLastError();
        if (!IsBusy(error, target)) break;
    }
    reason = "it cannot be replaced (error " + std::to_string(error) + ")";
    return false;
}

}  // namespace

// The root of C: is shared by every user of the machine, and files an
// elevated copy made there belong to the Administrators group. A file in
// its classic place there is used only where it is this user's own and
// can still be written (and, for the settings, saved beside); everything
// else goes to the user's own folder, where no other user reads, empties
// or replaces it. No file is made in the root anew: a standard user cannot
// make one there, so only an elevated copy would, and the next user of
// the machine would find it where they look for their own.
std::string SettingsFilePath() {
    const std::wstring classic = kClassicSettings;
    const std::string suffix = RandomTemporarySuffix();
    const std::wstring probe = classic + L".tmp-" + std::wstring(suffix.begin(), suffix.end());
    const bool usable = OwnedByThisUser(classic) && OpensForWriting(classic) && CanCreate(probe);
    return usable ? NarrowPath(classic) : OwnFolderFile(L"koltpinger.ini");
}

// Not in the root of C: where the classic files may be: the history is new
// and the user's own.
std::string HistoryFilePath() { return OwnFolderFile(L"koltpinger.history"); }

std::string EventLogPath() {
    const std::wstring classic = kClassicLog;
    const bool usable = OwnedByThisUser(classic) && OpensForWriting(classic);
    return usable ? NarrowPath(classic) : OwnFolderFile(L"KoltPinger.log");
}

FileContent ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    FileContent content;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return content;
        content.state = FileContent::State::Unreadable;
        content.reason = "it cannot be examined (error " + std::to_string(error) + ")";
        return content;
    }
    content.state = FileContent::State::Unreadable;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        content.reason = "it is a folder";
        return content;
    }
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        content.reason = "it is not a regular file";
        return content;
    }
    // Shared for every use, so that reading never stands in the way of a
    // save replacing the file, ours or another copy's.
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    for (int attempt = 0; attempt < kBusyTries; ++attempt) {
        file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) break;
        error = GetLastError();
        if (!IsBusy(error, path)) break;
        Sleep(kBusyPauseMs);
    }
    if (file == INVALID_HANDLE_VALUE) {
        if (error == ERROR_FILE_NOT_FOUND) {
            content.state = FileContent::State::Missing;
            return content;
        }
        content.reason = "it cannot be opened (error " + std::to_string(error) + ")";
        return content;
    }
    // A name the system gives to a device or a pipe opens too.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        content.reason = "it is not a regular file";
        CloseHandle(file);
        return content;
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
            content.reason = "a read failed";
            CloseHandle(file);
            return content;
        }
        if (n == 0) break;
        bytes.append(buffer, n);
        if (bytes.size() > maxBytes) {
            content.reason = "it is larger than " + std::to_string(maxBytes) + " bytes";
            CloseHandle(file);
            return content;
        }
    }
    CloseHandle(file);
    content.state = FileContent::State::Read;
    content.bytes = std::move(bytes);
    return content;
}

bool ReplaceFileContent(const std::string& path, const std::string& bytes, std::string& reason) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = "it is a folder";
        return false;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        reason = "you may not write to it";
        return false;
    }
    // Replacing takes only the right to change the folder; the user must
    // also be allowed to write the file itself (not read-only, not another
    // user's that this one may only read). Opening it changes nothing.
    if (exists) {
        HANDLE current = INVALID_HANDLE_VALUE;
        DWORD error = 0;
        for (int attempt = 0; attempt < kBusyTries; ++attempt) {
            current = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (current != INVALID_HANDLE_VALUE) break;
            error = GetLastError();
            if (!IsBusy(error, path)) break;
            Sleep(kBusyPauseMs);
        }
        if (current == INVALID_HANDLE_VALUE) {
            if (error == ERROR_ACCESS_DENIED) {
                reason = "you may not write to it";
                return false;
            }
            // Gone in the meantime (another copy replacing it): saved as new.
            if (error != ERROR_FILE_NOT_FOUND) {
                reason = "it cannot be opened for writing (error " + std::to_string(error) + ")";
                return false;
            }
        } else {
            CloseHandle(current);
        }
    }

    RemoveStaleTemporaries(path);
    // A file of this save's own, so another copy saving at the same moment
    // never writes into it.
    std::string temporary;
    HANDLE out = CreateTemporaryBeside(path, temporary, reason);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = bytes.empty() ||
              (WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
               written == bytes.size());
    // The data must be on disk before the replacement makes it the file.
    ok = ok && FlushFileBuffers(out) != 0;
    if (!ok) reason = "the disk refused the data (error " + std::to_string(GetLastError()) + ")";
    CloseHandle(out);
    if (!ok) {
        DeleteFileA(temporary.c_str());  // our own file, and nothing else
        return false;
    }
    if (exists) TakeOverLooks(path, temporary);
    if (!MoveIntoPlace(temporary, path, reason)) {
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}

const char* NativeLineEnd() { return "\r\n"; }

namespace {
// Straight to the system, no buffer of our own: each write is in the file
// when it returns. (The C++ streams would also wake the run-time's locale
// machinery, which costs the program memory it never needs.)
class HandleLogFile final : public LogFile {
public:
    explicit HandleLogFile(HANDLE file) : file_(file) {}
    ~HandleLogFile() override { CloseHandle(file_); }
    HandleLogFile(const HandleLogFile&) = delete;
    HandleLogFile& operator=(const HandleLogFile&) = delete;

    std::uint64_t Size() override {
        LARGE_INTEGER size{};
        return GetFileSizeEx(file_, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    }
    bool EndsWithLineFeed() override {
        const std::uint64_t size = Size();
        if (size == 0) return true;
        char last = 0;
        DWORD read = 0;
        return MoveTo(size - 1) && ReadFile(file_, &last, 1, &read, nullptr) && read == 1 && last == '\n';
    }
    // At the end, wherever another writer sharing the file has left it.
    std::size_t WriteOnce(std::string_view bytes, std::string& reason) override {
        DWORD written = 0;
        LARGE_INTEGER end{};
        const bool ok = SetFilePointerEx(file_, end, nullptr, FILE_END) &&
                        WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        if (!ok) {
            reason = "the disk refused it (error " + std::to_string(GetLastError()) + ")";
        } else if (written < bytes.size()) {
            reason = "only part of a line went in";
        }
        return ok ? written : 0;
    }
    bool CutTo(std::uint64_t size) override { return MoveTo(size) && SetEndOfFile(file_); }

private:
    bool MoveTo(std::uint64_t offset) {
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(offset);
        return SetFilePointerEx(file_, to, nullptr, FILE_BEGIN);
    }

    HANDLE file_;
};
}  // namespace

std::unique_ptr<LogFile> OpenLogFile(const std::string& path, LogOpening how, std::string& reason) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotAFile) != 0) {
        reason = "it is not a regular file";
        return nullptr;
    }
    // Others may read the log while it is written. Emptied rather than made
    // anew, so the attributes and rights the user gave the file stay. Read
    // as well, to see whether an earlier run left its last line whole.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = "it cannot be opened";
        return nullptr;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        reason = "it is not a regular file";
        return nullptr;
    }
    if (how == LogOpening::Afresh && !SetEndOfFile(file)) {
        CloseHandle(file);
        reason = "it cannot be emptied";
        return nullptr;
    }
    return std::make_unique<HandleLogFile>(file);
}

bool MoveFileAside(const std::string& from, const std::string& to, std::string& reason) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    reason = "it cannot be renamed (error " + std::to_string(GetLastError()) + ")";
    return false;
}

}  // namespace kolt::platform

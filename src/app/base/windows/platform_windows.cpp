// Windows: the settings file and the log at the places the README's table
// of files gives users to look for (c:\koltpinger.ini, c:\KoltPinger.log,
// or a folder of the program's own where those cannot be written); Win32
// time and locale.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "app/base/platform.h"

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

bool OpensForWriting(const std::wstring& path) {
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

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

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

}  // namespace

// The classic places in the root of C: are kept where they work; a
// standard user often cannot create files there (and the settings are
// saved through a temporary file beside them), so otherwise the files go
// to a folder of the program's own.
std::string SettingsFilePath() {
    const std::wstring classic = kClassicSettings;
    const bool usable = CanCreate(classic + L".tmp") && (!Exists(classic) || OpensForWriting(classic));
    return usable ? NarrowPath(classic) : OwnFolderFile(L"koltpinger.ini");
}

std::string EventLogPath() {
    const std::wstring classic = kClassicLog;
    const bool usable = Exists(classic) ? OpensForWriting(classic) : CanCreate(classic);
    return usable ? NarrowPath(classic) : OwnFolderFile(L"KoltPinger.log");
}

FileContent ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    FileContent content;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return content;
    content.state = FileContent::State::Unreadable;
    if (ec) {
        content.reason = ec.message();
        return content;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        content.reason = status.type() == std::filesystem::file_type::directory ? "it is a folder"
                                                                                 : "it is not a regular file";
        return content;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        content.reason = "it cannot be opened";
        return content;
    }
    std::string bytes;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > maxBytes) {
            content.reason = "it is larger than " + std::to_string(maxBytes) + " bytes";
            return content;
        }
    }
    if (in.bad()) {
        content.reason = "a read failed";
        return content;
    }
    content.state = FileContent::State::Read;
    content.bytes = std::move(bytes);
    return content;
}

bool ReplaceFileContent(const std::string& path, const std::string& bytes, std::string& reason) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            reason = "it cannot be written";
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            DeleteFileA(temporary.c_str());
            reason = "the disk refused the data";
            return false;
        }
    }
    // An existing file is replaced keeping its attributes and access
    // rights; a new one is simply moved into place.
    const bool exists = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    const bool replaced =
        exists ? ReplaceFileA(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                              nullptr) != 0
               : MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) {
        const DWORD error = GetLastError();
        DeleteFileA(temporary.c_str());
        reason = "it cannot be replaced (error " + std::to_string(error) + ")";
        return false;
    }
    return true;
}

const char* NativeLineEnd() { return "\r\n"; }

namespace {
class LogFile final : public AppendFile {
public:
    explicit LogFile(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}
    bool IsOpen() const { return out_.is_open(); }
    bool Append(const std::string& line) override {
        out_ << line;
        out_.flush();
        return static_cast<bool>(out_);
    }

private:
    std::ofstream out_;
};
}  // namespace

std::unique_ptr<AppendFile> StartFileAfresh(const std::string& path, std::string& reason) {
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(path, ec).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        reason = "it is not a regular file";
        return nullptr;
    }
    auto file = std::make_unique<LogFile>(path);
    if (!file->IsOpen()) {
        reason = "it cannot be opened";
        return nullptr;
    }
    return file;
}

}  // namespace kolt::platform

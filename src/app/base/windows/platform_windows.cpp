// Windows: the settings file and the log in the root of C:
// (c:\koltpinger.ini, c:\KoltPinger.log), the names the README's table of
// files gives users to look for, or where that cannot be written a folder
// under local application data; Win32 time and locale.
#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <string>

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

// The classic place in the root of C: when the file is there or can be
// made there; otherwise a folder of the program's own under the user's
// local application data, because a standard user often cannot create
// files in the root of C:.
std::string PlaceOf(const std::string& name) {
    const std::string classic = "c:\\" + name;
    if (GetFileAttributesA(classic.c_str()) != INVALID_FILE_ATTRIBUTES) return classic;
    const HANDLE trial = CreateFileA(classic.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (trial != INVALID_HANDLE_VALUE) {
        CloseHandle(trial);
        return classic;
    }
    char base[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, base) != S_OK) {
        return classic;  // nowhere better: the attempt to write reports nothing (as for C:)
    }
    const std::string folder = std::string(base) + "\\Kolt Ruduzo";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

}  // namespace

std::string SettingsFilePath() { return PlaceOf("koltpinger.ini"); }

std::string EventLogPath() { return PlaceOf("KoltPinger.log"); }

bool ReplaceWholeFile(const std::string& source, const std::string& target) {
    return MoveFileExA(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace kolt::platform

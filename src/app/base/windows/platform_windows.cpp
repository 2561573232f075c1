// Windows: the settings file and the log at fixed places in the root of C:
// (c:\koltpinger.ini, c:\KoltPinger.log), the names the README's table of
// files gives users to look for; Win32 time and locale.
#include <windows.h>

#include <ctime>
#include <string>

#include "app/base/platform.h"

namespace kolt::platform {

LocalDateTime LocalTimeOf(Seconds t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_s(&tm, &tt);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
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

std::string SettingsFilePath() { return "c:\\koltpinger.ini"; }

std::string EventLogPath() { return "c:\\KoltPinger.log"; }

bool ReplaceWholeFile(const std::string& source, const std::string& target) {
    return MoveFileExA(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace kolt::platform

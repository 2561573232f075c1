// Windows: the settings file and the log at fixed places in the root of C:
// (c:\koltpinger.ini, c:\KoltPinger.log), the names the README's table of
// files gives users to look for; Win32 time and locale.
#include <windows.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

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

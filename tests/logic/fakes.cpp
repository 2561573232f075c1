/*
 * Test helpers: a clock set from calendar fields and read back as UTC fields, a view split into
 * lines at CRLF, a temporary folder that lasts as long as its object, and a whole-file reader. Set
 * stores milliseconds while local takes seconds.
 */
#include "fakes.h"

#include <unistd.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <sstream>

namespace kolt::test {

LocalDateTime FakeClock::local(Seconds t) const {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    // UTC fields keep results independent of the machine's time zone.
    gmtime_r(&tt, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void FakeClock::Set(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    ms = static_cast<std::int64_t>(timegm(&tm)) * 1000;
}

std::vector<std::string> FakeView::Lines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        // A trailing CRLF yields a final empty line, and empty text yields one empty line.
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

TempDir::TempDir() {
    // The process id separates runs, and the counter separates folders within one run.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("kolt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace kolt::test

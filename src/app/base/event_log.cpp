/*
 * Keeps the event log within a size bound. Lines go through the injected LogFileSystem, and a line
 * that would push the file past the bound first moves the file to its .old name and starts a fresh
 * one. Failures are gathered as troubles, one per kind, for a caller to collect with TakeTroubles.
 */
#include "app/base/event_log.h"

#include <string_view>
#include <utility>

#include "app/base/text.h"

namespace kolt {

std::uint64_t LogLimitBytes(const std::string& storedValue) {
    std::size_t begin = storedValue.find_first_not_of(" \t");
    const std::size_t end = storedValue.find_last_not_of(" \t");
    std::uint64_t megabytes = 0;
    bool valid = begin != std::string::npos;
    for (std::size_t i = begin; valid && i <= end; ++i) {
        // The bound is checked before each digit is added, so a long run of digits cannot
        // overflow; blank, non-digit, zero or too large values all fall back to
        // kDefaultLogLimitMB.
        valid = IsAsciiDigit(storedValue[i]) && megabytes <= kMaxLogLimitMB;
        if (valid) megabytes = megabytes * 10 + static_cast<std::uint64_t>(storedValue[i] - '0');
    }
    if (!valid || megabytes < 1 || megabytes > kMaxLogLimitMB) megabytes = kDefaultLogLimitMB;
    return megabytes * kLogMegabyte;
}

std::string OlderLogPath(const std::string& path) {
    constexpr std::string_view kEnd = ".log";
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Example: "logs/kolt.log" becomes "logs/kolt.old.log"; a name that is just ".log", or has
    // another ending, gets ".old" appended.
    if (path.size() > nameStart + kEnd.size() && path.compare(path.size() - kEnd.size(), kEnd.size(), kEnd) == 0)
        return path.substr(0, path.size() - kEnd.size()) + ".old" + std::string(kEnd);
    return path + ".old";
}

EventLog::EventLog(LogFileSystem files) : files_(std::move(files)) {}

EventLog::~EventLog() = default;

bool EventLog::StartLogging(const std::string& path, const LogStart& how, std::string& whyNot) {
    file_.reset();
    path_ = path;
    limit_ = how.limitBytes;
    lineOpen_ = false;
    if (path.empty()) {
        whyNot = "there is no home folder to keep it in";
        return false;
    }
    file_ = files_.open(path, how.keepEarlier ? platform::LogOpening::Append : platform::LogOpening::Afresh, whyNot);
    if (!file_) return false;
    // A run that ended inside a line (a full disk, a crash) left it open.
    lineOpen_ = how.keepEarlier && !file_->EndsWithLineFeed();
    return true;
}

void EventLog::LogEvent(const std::string& text) {
    if (!file_) return;
    const std::string line = WithoutControlChars(text) + platform::NativeLineEnd();
    const std::uint64_t size = file_->Size();
    // A line longer than the bound goes into a file of its own.
    if (size > 0 && size + line.size() > limit_) MoveAside();
    // MoveAside leaves no file when reopening fails, and the line is then dropped.
    if (file_) Write(line);
}

std::vector<LogTrouble> EventLog::TakeTroubles() { return std::exchange(troubles_, {}); }

void EventLog::Trouble(LogTroubleKind kind, const std::string& reason) {
    const unsigned bit = 1u << static_cast<unsigned>(kind);
    // TakeTroubles does not clear these bits, so each kind is reported at most once for the life
    // of the log.
    if ((troubleKindsSeen_ & bit) != 0) return;
    troubleKindsSeen_ |= bit;
    troubles_.push_back({kind, reason});
}

// Closed first: Windows renames no file that is open.
void EventLog::MoveAside() {
    file_.reset();
    std::string why;
    // One that cannot be moved aside starts again in place all the same,
    // so that the bound holds.
    if (!files_.moveAside(path_, OlderLogPath(path_), why)) Trouble(LogTroubleKind::NotMovedAside, why);
    // The reopened file is empty, so no earlier partial line needs ending.
    lineOpen_ = false;
    file_ = files_.open(path_, platform::LogOpening::Afresh, why);
    if (!file_) Trouble(LogTroubleKind::NotWritten, why);
}

void EventLog::Write(const std::string& line) {
    // An unfinished line left behind is ended first, so this line starts on its own.
    const std::string bytes = lineOpen_ ? platform::NativeLineEnd() + line : line;
    const std::uint64_t lineStart = file_->Size();
    std::size_t done = 0;
    std::string why;
    while (done < bytes.size()) {
        const std::size_t n = file_->WriteOnce(std::string_view(bytes).substr(done), why);
        if (n == 0) break;
        done += n;
    }
    if (done == bytes.size()) {
        lineOpen_ = false;
        return;
    }
    // A partial write is cut back to where this write began; only if the cut fails does the
    // fragment stay, and the next line then starts after a line end.
    if (done > 0 && !file_->CutTo(lineStart)) lineOpen_ = true;
    Trouble(LogTroubleKind::NotWritten, why);
}

}  // namespace kolt

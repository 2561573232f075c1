// The optional event log: a plain text file, one line per event, each line
// on disk as soon as it is written. It is bounded: a line that would take
// the file past its bound first moves the file aside (KoltPinger.log to
// KoltPinger.old.log, replacing the older one) and starts a new one, so the
// log and its one older file hold at most twice the bound, and every line
// stays whole in one of them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/platform.h"

namespace kolt {

// The settings key of the bound, in megabytes (1 MB = 1,048,576 bytes),
// in the settings file's one section.
inline constexpr const char* kLogLimitKey = "LogLimitMB";
inline constexpr std::uint64_t kLogMegabyte = 1024 * 1024;
// A year of a run's lines is about 0.9 GB; the default keeps weeks of them.
inline constexpr int kDefaultLogLimitMB = 10;
inline constexpr int kMaxLogLimitMB = 4096;

// The bound a stored value gives, in bytes: a whole number of megabytes
// from 1 to kMaxLogLimitMB, blanks around it allowed; anything else (empty,
// 0, a fraction, text, more) gives the default.
std::uint64_t LogLimitBytes(const std::string& storedValue);

// Where the log goes when it reaches its bound: ".old" before a ".log" end
// ("KoltPinger.log" to "KoltPinger.old.log"), else after the name.
std::string OlderLogPath(const std::string& path);

struct LogStart {
    // Keep what the file holds and write after it, rather than start it
    // afresh: a service manager restarts the program after a failure, and
    // the lines before that failure are what its user needs.
    bool keepEarlier = false;
    std::uint64_t limitBytes = kDefaultLogLimitMB * kLogMegabyte;
};

// What went wrong with the log, for the user to hear of.
enum class LogTroubleKind {
    NotWritten,     // a line could not be written (a full disk), or the new file after a move not opened
    NotMovedAside,  // the file could not be moved aside at its bound: it was started again in place
};
struct LogTrouble {
    LogTroubleKind kind;
    std::string reason;  // in words for the user
};

// How the log reaches its files: the system's, or a failing disk in tests.
struct LogFileSystem {
    std::function<std::unique_ptr<platform::LogFile>(const std::string& path, platform::LogOpening how,
                                                     std::string& reason)>
        open = platform::OpenLogFile;
    std::function<bool(const std::string& from, const std::string& to, std::string& reason)> moveAside =
        platform::MoveFileAside;
};

class EventLog {
public:
    explicit EventLog(LogFileSystem files = {});
    virtual ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Starts the log at the path: afresh (discarding what the file held) or
    // after what it holds. Only a regular file of this user is opened,
    // never one reached through a symbolic link; a new file is open to its
    // user only. False, with the reason in words, when the log cannot be
    // had (nothing is logged then).
    virtual bool StartLogging(const std::string& path, const LogStart& how, std::string& whyNot);
    // Appends one line. Control characters in the text are dropped, so an
    // event can never add a line of its own. The line goes in whole or not
    // at all: a write that falls short (a full disk) is finished or cut
    // back to where the line began, and where even that fails the next line
    // starts on a line of its own. A line that is not written is a trouble.
    virtual void LogEvent(const std::string& text);
    // The troubles not yet taken, oldest first; each kind comes once for
    // the life of the log, however often it recurs.
    std::vector<LogTrouble> TakeTroubles();

protected:
    void Trouble(LogTroubleKind kind, const std::string& reason);

private:
    void MoveAside();
    void Write(const std::string& line);

    LogFileSystem files_;
    std::unique_ptr<platform::LogFile> file_;
    std::string path_;
    std::uint64_t limit_ = 0;
    // The file's last line has no end yet (torn by a failed write that
    // could not be cut back, or by an earlier run).
    bool lineOpen_ = false;
    std::vector<LogTrouble> troubles_;
    unsigned troubleKindsSeen_ = 0;
};

}  // namespace kolt

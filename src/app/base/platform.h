// The few things the logic needs from the operating system. One
// implementation per system, chosen by the build (linux/, windows/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/base/clock.h"

namespace kolt::platform {

LocalDateTime LocalTimeOf(Seconds t);

struct DateTimeSeparators {
    std::string date = "/";
    std::string time = ":";
};
// The user's locale separators for dates and times.
DateTimeSeparators LocaleSeparators();

// Where the settings file and the event log live; folders are created
// when missing. Both honour the per-user folders of the system. Empty when
// the user has no home folder: then nothing is kept on disk.
std::string SettingsFilePath();
std::string EventLogPath();
// The connection history's file, beside the event log.
std::string HistoryFilePath();

// What reading a file whole found.
struct FileContent {
    enum class State { Read, Missing, Unreadable };
    State state = State::Missing;
    std::string bytes;
    std::string reason;  // why it could not be read, in words for the user
};

// Reads a regular file whole, never blocking: anything else at the path (a
// FIFO, a device, a folder), a file of more than maxBytes and a read that
// fails part-way are Unreadable, never a part of the file.
FileContent ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Replaces the file's content in one step, so a reader never sees it half
// written. A symbolic link at the path stays and its target is replaced;
// the file keeps its permission bits (and owner, where that is allowed); a
// new file is open to its user only. A file the user may not open for
// writing is never replaced, whatever its folder allows. Every call writes
// through a temporary file of its own beside the file (temporary_name.h),
// so two copies of the program saving at once leave the file of the one
// that finished last, whole; the temporary files of killed saves are
// cleared away. The data, then the folder, are on disk before it returns
// true. On false, `reason` says why in words for the user, the file is as
// it was and nothing is left behind.
bool ReplaceFileContent(const std::string& path, const std::string& bytes, std::string& reason);

// How a new text file of this system ends its lines.
const char* NativeLineEnd();

// The event log's file, written at its end, each write in the file as soon
// as it returns. It holds only what the log makes of it: whole lines are
// the log's business (event_log.h), this is the system's part.
class LogFile {
public:
    virtual ~LogFile() = default;
    // Bytes in the file now.
    virtual std::uint64_t Size() = 0;
    // Whether the file is empty or its last byte is a line feed.
    virtual bool EndsWithLineFeed() = 0;
    // One write of the bytes at the end of the file; how many went in. Fewer
    // than given (none, or a part: a full disk) sets `reason` in words.
    virtual std::size_t WriteOnce(std::string_view bytes, std::string& reason) = 0;
    // Cuts the file back to `size` bytes, taking off what a write that fell
    // short left of a line.
    virtual bool CutTo(std::uint64_t size) = 0;
};

// How a log file is opened: emptied, or kept with new lines after the old.
enum class LogOpening { Afresh, Append };

// Opens the file, creating it open to its user only. Never follows a link
// at the last part of the path and never opens anything but a regular file
// of this user. Null, with `reason` in words, when it cannot.
std::unique_ptr<LogFile> OpenLogFile(const std::string& path, LogOpening how, std::string& reason);

// Renames the file at `from` to `to`, in one step, replacing a file there
// (a link at `to` is replaced, never followed). False, with `reason` in
// words, when it cannot.
bool MoveFileAside(const std::string& from, const std::string& to, std::string& reason);

}  // namespace kolt::platform

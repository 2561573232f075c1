// The optional event log: a plain text file, one line per event, each line
// on disk as soon as it is written.
#pragma once

#include <memory>
#include <string>

#include "app/base/platform.h"

namespace kolt {

class EventLog {
public:
    virtual ~EventLog() = default;
    // Starts the log afresh at the path, discarding what the file held. Only
    // a regular file of this user is emptied, never one reached through a
    // symbolic link; a new file is open to its user only. False, with the
    // reason in words, when the log cannot be had (nothing is logged then).
    virtual bool StartLogging(const std::string& path, std::string& whyNot);
    // Appends one line. Control characters in the text are dropped, so an
    // event can never add a line of its own.
    virtual void LogEvent(const std::string& text);

private:
    std::unique_ptr<platform::AppendFile> file_;
};

}  // namespace kolt

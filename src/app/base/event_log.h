// The optional event log: a plain text file, one line per event, each line
// on disk as soon as it is written.
#pragma once

#include <fstream>
#include <string>

namespace kolt {

class EventLog {
public:
    virtual ~EventLog() = default;
    // Starts the log afresh at the path, discarding what the file held.
    virtual void StartLogging(const std::string& path);
    // Appends one line. Control characters in the text are dropped, so an
    // event can never add a line of its own.
    virtual void LogEvent(const std::string& text);

private:
    std::ofstream out_;
};

}  // namespace kolt

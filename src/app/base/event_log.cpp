#include "app/base/event_log.h"

#include "app/base/text.h"

namespace kolt {

void EventLog::StartLogging(const std::string& path) {
    if (out_.is_open()) out_.close();
    out_.open(path, std::ios::trunc);
}

void EventLog::LogEvent(const std::string& text) {
    if (!out_.is_open()) return;
    out_ << WithoutControlChars(text) << '\n';
    out_.flush();
}

}  // namespace kolt

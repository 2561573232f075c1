#include "app/base/event_log.h"

#include "app/base/text.h"

namespace kolt {

bool EventLog::StartLogging(const std::string& path, std::string& whyNot) {
    file_.reset();
    if (path.empty()) {
        whyNot = "there is no home folder to keep it in";
        return false;
    }
    file_ = platform::StartFileAfresh(path, whyNot);
    return file_ != nullptr;
}

void EventLog::LogEvent(const std::string& text) {
    if (file_) file_->Append(WithoutControlChars(text) + platform::NativeLineEnd());
}

}  // namespace kolt

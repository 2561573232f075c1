// Opens a web address with WinINet, bounded in time.
#pragma once

#include <functional>

#include "connect/web_opener.h"

namespace kolt {

class WinInetOpener final : public WebOpener {
public:
    static constexpr int kDefaultTimeoutMs = kWebOpenDefaultTimeoutMs;
    static constexpr int kMaxTimeoutMs = kWebOpenMaxTimeoutMs;

    // Called every few milliseconds while a request is out, to let the
    // window handle its events; returning false gives the request up (the
    // application is quitting).
    using WhileWaiting = std::function<bool()>;

    // The time-out is cut to 1..kMaxTimeoutMs.
    explicit WinInetOpener(int timeoutMs = kDefaultTimeoutMs, WhileWaiting whileWaiting = {});

    // A session under the system's internet settings (proxy included), then
    // the address without cache, the agent name being the address itself. A
    // URL handle coming back is an answer, whatever its HTTP status; nothing
    // of it is read. SessionFailed when no session can be opened.
    OpenResult Open(const std::string& url) override;

private:
    int timeoutMs_;
    WhileWaiting whileWaiting_;
};

}  // namespace kolt

// Opens a web address with WinINet, bounded in time. WinINet's call blocks,
// so each open runs on a worker thread whose only job is that call; its
// answer comes back through the event loop.
#pragma once

#include <memory>
#include <vector>

#include "app/base/event_loop.h"
#include "connect/web_opener.h"

namespace kolt {

class WinInetOpener final : public WebOpener {
public:
    static constexpr int kDefaultTimeoutMs = kWebOpenDefaultTimeoutMs;
    static constexpr int kMaxTimeoutMs = kWebOpenMaxTimeoutMs;

    // The time-out is cut to 1..kMaxTimeoutMs. Without a loop StartOpen
    // answers in the call.
    explicit WinInetOpener(EventLoop* loop, int timeoutMs = kDefaultTimeoutMs);
    // Gives up every open still under way and lets their workers end, but
    // waits no longer than the cancel grace for them: a program that is
    // quitting does not sit out a request's time-out.
    ~WinInetOpener() override;
    WinInetOpener(const WinInetOpener&) = delete;
    WinInetOpener& operator=(const WinInetOpener&) = delete;

    // A session under the system's internet settings (proxy included), then
    // the address without cache, the agent name being the address itself,
    // plain HTTP redirects followed while they stay in the space the host's
    // addresses are in, and never through a proxy (redirect_rule.h). A URL handle with a status line is an answer,
    // whatever the status; nothing of the body is read. SessionFailed when no
    // session can be opened. The answer comes at the time-out at the
    // latest (the worker is not waited for); letting go of the Pending
    // closes the request's handles, which ends the call.
    PendingPtr StartOpen(const std::string& url, OpenDone done) override;

    // The same open, waiting in the call (tests): the time-out and, for a
    // worker that must be stopped, the cancel grace at most.
    OpenResult Open(const std::string& url);

    struct Request;

private:
    std::shared_ptr<Request> Launch(const std::string& url);

    EventLoop* loop_;
    int timeoutMs_;
    std::vector<std::shared_ptr<Request>> launched_;  // whose workers may still run
};

}  // namespace kolt

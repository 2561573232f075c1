// Opening a web address, behind an interface so tests never touch a network.
#pragma once

#include <functional>
#include <string>

#include "app/base/pending.h"

namespace kolt {

// How long one open may take: a dead site must not hold a run for long, and
// a slow dial-up line still answers well inside 15 s.
inline constexpr int kWebOpenDefaultTimeoutMs = 15000;
// No caller can make an open hold the run for more than this.
inline constexpr int kWebOpenMaxTimeoutMs = 30000;

enum class OpenResult {
    Opened,         // an HTTP answer came back (after any redirects), whatever its status
    Failed,         // the address did not open
    SessionFailed,  // no session could be had at all
};

class WebOpener {
public:
    virtual ~WebOpener() = default;
    // Opens the URL and lets it go again; nothing of the body is read. The
    // answer comes through `done`, from the event loop, within the opener's
    // time-out; the window's thread never blocks meanwhile. Several opens
    // may be under way at once (a run's check and an About box link).
    using OpenDone = std::function<void(OpenResult)>;
    virtual PendingPtr StartOpen(const std::string& url, OpenDone done) = 0;
};

}  // namespace kolt

// Opening a web address, behind an interface so tests never touch a network.
#pragma once

#include <string>

namespace kolt {

// How long one open may take: a dead site must not hold a run for long, and
// a slow dial-up line still answers well inside 15 s.
inline constexpr int kWebOpenDefaultTimeoutMs = 15000;
// No caller can make an open hold the run for more than this.
inline constexpr int kWebOpenMaxTimeoutMs = 30000;
// While an open waits, the window handles its events this often: well under
// the 50 ms at which a person notices a window lagging.
inline constexpr int kWebOpenEventSliceMs = 15;

enum class OpenResult {
    Opened,         // an HTTP answer came back (after any redirects), whatever its status
    Failed,         // the address did not open
    SessionFailed,  // no session could be had at all
};

class WebOpener {
public:
    virtual ~WebOpener() = default;
    // Opens the URL and lets it go again; nothing of the body is read. Waits
    // a bounded time, during which the window keeps handling events.
    virtual OpenResult Open(const std::string& url) = 0;
};

}  // namespace kolt

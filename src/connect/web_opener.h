// Opening a web address, behind an interface so tests never touch a network.
#pragma once

#include <string>

namespace kolt {

enum class OpenResult {
    Opened,         // any HTTP answer came back, whatever its status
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

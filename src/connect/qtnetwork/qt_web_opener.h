// Opens a web address with Qt's sockets, the window staying responsive.
#pragma once

#include <string>

#include "connect/web_opener.h"

namespace kolt {

// Speaks the little HTTP the check needs on a socket of its own in the
// window's thread, rather than through QNetworkAccessManager: that one
// reads an answer's header block on a thread of its own, one byte at a time
// and without bound, and a host that sends header lines without end keeps
// that thread (and its memory) busy for good, even after the reply is
// aborted and the manager gone. Here every byte read is read on purpose,
// and the socket is closed as soon as the open has its answer.
class QtWebOpener final : public WebOpener {
public:
    static constexpr int kDefaultTimeoutMs = kWebOpenDefaultTimeoutMs;
    static constexpr int kMaxTimeoutMs = kWebOpenMaxTimeoutMs;

    // The time-out is cut to 1..kMaxTimeoutMs, so no open can hold a run
    // up for long.
    explicit QtWebOpener(int timeoutMs = kDefaultTimeoutMs);

    // Sends one GET for the address (through the system's proxy, when it
    // names one), bypassing any cache, and answers from the event loop once
    // a status line comes back, the connection fails or ends, the answer
    // turns out not to be HTTP or the time-out passes. Any status line
    // counts as Opened except a redirect to a plain HTTP address in the
    // space the host is in (redirect_rule.h), without a proxy: that one is
    // followed on a new connection, up to kMaxRedirectsFollowed of them, all
    // within the one time-out. A redirect's connection that reaches another
    // space is closed before anything is sent on it. At most kMaxAnswerHeadBytes are read from
    // each connection, nothing of a body, and every connection is closed on
    // every way out, also when the returned Pending is dropped first.
    PendingPtr StartOpen(const std::string& url, OpenDone done) override;

    int timeoutMs() const { return timeoutMs_; }

private:
    int timeoutMs_;
};

}  // namespace kolt

// Opens a web address with Qt Network, the window staying responsive.
#pragma once

#include <memory>

#include <QNetworkAccessManager>

#include "connect/web_opener.h"

namespace kolt {

class QtWebOpener final : public WebOpener {
public:
    static constexpr int kDefaultTimeoutMs = kWebOpenDefaultTimeoutMs;
    static constexpr int kMaxTimeoutMs = kWebOpenMaxTimeoutMs;

    // The time-out is cut to 1..kMaxTimeoutMs, so no open can hold a run
    // up for long.
    explicit QtWebOpener(int timeoutMs = kDefaultTimeoutMs);

    // Sends one request through the system's proxy settings, bypassing any
    // cache, and waits in a nested event loop (the window keeps painting and
    // taking clicks) until the response headers arrive, the request fails,
    // the time-out passes or the application is told to quit. Any HTTP
    // status counts as Opened, redirects included (they are not followed);
    // the body is never read: the request is aborted once the headers are in.
    OpenResult Open(const std::string& url) override;

    int timeoutMs() const { return timeoutMs_; }

private:
    int timeoutMs_;
    int opensInProgress_ = 0;  // an open can run inside another's wait
    QNetworkAccessManager& Manager();

    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace kolt

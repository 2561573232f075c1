// A web server on 127.0.0.1 for the WinINet tests: it answers every
// request with one fixed status, or accepts and never answers.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kolt::test {

class LoopbackHttpServer {
public:
    // An empty status line makes a server that accepts and stays silent.
    explicit LoopbackHttpServer(std::string statusLine);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int accepted() const { return accepted_.load(); }

private:
    void Serve();

    std::string statusLine_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::vector<SOCKET> held_;  // connections of the silent server, closed at the end
    std::thread thread_;
};

// A loopback port that nobody listens on (bound once, then let go).
int ClosedLoopbackPort();

}  // namespace kolt::test

// The WinINet opener against real web servers on loopback, under wine: what
// counts as opened, the agent name, redirects, and the bound on the wait.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/base/win32/win32_event_loop.h"
#include "connect/windows/wininet_opener.h"
#include "loopback_http_server.h"

namespace kolt::test {
namespace {

// Serves connections on a loopback port, one after another: reads each
// request's header block and answers it with the next reply of the script
// (an empty reply: hang up at once; kSilent: say nothing until stopped).
class LoopbackServer {
public:
    static constexpr const char* kSilent = "<silent>";

    explicit LoopbackServer(std::vector<std::string> replies) : replies_(std::move(replies)) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        listen(listener_, 4);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stopping_ = true;
        closesocket(listener_);
        thread_.join();
        WSACleanup();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string FirstRequest() const { return requests_.empty() ? std::string() : requests_.front(); }
    int Connections() const { return connections_; }

private:
    void Serve() {
        for (const std::string& reply : replies_) {
            SOCKET s = accept(listener_, nullptr, nullptr);
            if (s == INVALID_SOCKET) return;
            ++connections_;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const int n = recv(s, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            requests_.push_back(request);
            if (reply == kSilent) {
                while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            } else if (!reply.empty()) {
                send(s, reply.data(), static_cast<int>(reply.size()), 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            closesocket(s);
        }
    }

    std::vector<std::string> replies_;
    std::vector<std::string> requests_;
    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

TEST(WinInetOpener, AStatusLineOpensAndTheAgentNameIsTheAddress) {
    for (const std::string& reply : {kOk, std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")}) {
        LoopbackServer server({reply});
        WinInetOpener opener(nullptr, 5000);
        EXPECT_EQ(opener.Open(server.Url()), OpenResult::Opened) << reply;
        EXPECT_NE(server.FirstRequest().find("\r\nUser-Agent: " + server.Url() + "\r\n"), std::string::npos)
            << server.FirstRequest();
    }
}

TEST(WinInetOpener, AConnectionClosedBeforeAStatusLineFails) {
    LoopbackServer server({"", "", ""});  // hang up, also on any retry
    WinInetOpener opener(nullptr, 5000);
    EXPECT_EQ(opener.Open(server.Url()), OpenResult::Failed);
}

TEST(WinInetOpener, RedirectsAreFollowedToTheirAnswer) {
    LoopbackServer target({kOk});
    LoopbackServer server({"HTTP/1.1 302 Found\r\nLocation: " + target.Url() + "/home\r\nContent-Length: 0\r\n\r\n"});
    WinInetOpener opener(nullptr, 5000);
    EXPECT_EQ(opener.Open(server.Url()), OpenResult::Opened);
    EXPECT_EQ(target.Connections(), 1);
}

// Any HTTP answer is an answer: the connection is there.
TEST(WinInetOpener, EveryHttpAnswerOpensWhateverItsStatus) {
    for (const char* status : {"200 OK", "404 Not Found", "500 Internal Server Error"}) {
        LoopbackHttpServer server(status);
        WinInetOpener opener(nullptr, 5000);
        EXPECT_EQ(opener.Open(server.url()), OpenResult::Opened) << status;
        EXPECT_EQ(server.accepted(), 1) << status;
    }
}

TEST(WinInetOpener, ClosedPortFails) {
    WinInetOpener opener(nullptr, 5000);
    EXPECT_EQ(opener.Open("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort())), OpenResult::Failed);
}

// The run's form: the answer comes from the window's loop, which counts
// its own turns meanwhile (a timer every 10 ms).
struct LoopedOpen {
    win32::Win32EventLoop loop;
    int turns = 0;
    PendingPtr tick;
    std::function<void()> beat = [this] {
        ++turns;
        tick = loop.After(10, beat);
    };
};

TEST(WinInetOpener, AnAnswerComesThroughTheLoop) {
    LoopbackHttpServer server("200 OK");
    LoopedOpen run;
    WinInetOpener opener(&run.loop, 5000);
    std::optional<OpenResult> result;
    PendingPtr open = opener.StartOpen(server.url(), [&](OpenResult r) {
        result = r;
        run.loop.Quit();
    });
    EXPECT_FALSE(result) << "answered inside the call";
    run.loop.Run();
    EXPECT_EQ(result, OpenResult::Opened);
}

// A server that takes the connection and never answers must not hold the
// window for longer than the opener's time-out and its cancel grace.
TEST(WinInetOpener, ServerThatNeverAnswersFailsWithinItsTimeOut) {
    LoopbackHttpServer silent("");
    constexpr int kTimeoutMs = 1500;
    LoopedOpen run;
    WinInetOpener opener(&run.loop, kTimeoutMs);
    const ULONGLONG start = GetTickCount64();
    std::optional<OpenResult> result;
    run.beat();
    PendingPtr open = opener.StartOpen(silent.url(), [&](OpenResult r) {
        result = r;
        run.loop.Quit();
    });
    run.loop.Run();
    EXPECT_EQ(result, OpenResult::Failed);
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_GE(took, static_cast<ULONGLONG>(kTimeoutMs) - 100);
    EXPECT_LT(took, static_cast<ULONGLONG>(kTimeoutMs) + 2000 + 3000) << "the wait is not bounded";
    EXPECT_GT(run.turns, 10) << "the window got no turns while the request was out";
    EXPECT_EQ(silent.accepted(), 1);
    // The blocking form is bounded the same way.
    const ULONGLONG blockingStart = GetTickCount64();
    WinInetOpener blocking(nullptr, kTimeoutMs);
    EXPECT_EQ(blocking.Open(silent.url()), OpenResult::Failed);
    EXPECT_LT(GetTickCount64() - blockingStart, static_cast<ULONGLONG>(kTimeoutMs) + 2000 + 3000);
}

// The program is quitting: the request is given up at once rather than at
// the time-out, nothing answers, and the opener's end waits only its grace.
TEST(WinInetOpener, QuittingGivesTheRequestUp) {
    LoopbackHttpServer silent("");
    const ULONGLONG start = GetTickCount64();
    bool answered = false;
    {
        LoopedOpen run;
        WinInetOpener opener(&run.loop, WinInetOpener::kMaxTimeoutMs);
        PendingPtr open = opener.StartOpen(silent.url(), [&](OpenResult) { answered = true; });
        PendingPtr quit = run.loop.After(300, [&] {
            open.reset();
            run.loop.Quit();
        });
        run.loop.Run();
    }
    EXPECT_FALSE(answered);
    EXPECT_LT(GetTickCount64() - start, 10'000u);
}

}  // namespace
}  // namespace kolt::test

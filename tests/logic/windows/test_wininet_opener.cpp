// The WinINet opener against real web servers on loopback, under wine: what
// counts as opened, the agent name, redirects, and the bound on the wait.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/base/win32/win32_event_loop.h"
#include "connect/http_answer_head.h"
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

// A redirect is followed by hand, and only while it stays in the space of
// the check's host: a plain-HTTP answer anyone on the path can forge must
// not aim the check at this machine or the user's own network. A redirect
// not followed is the host's answer. 0.0.0.0 is "this" network, not
// loopback, yet a connection to it would reach this machine's loopback
// servers: the test sees one made, and nothing can leave the machine.
TEST(WinInetOpener, ARedirectIntoAnotherSpaceIsTheAnswerAndNotFollowed) {
    struct Case {
        const char* what;
        std::string location;  // %PORT%: the target server's port
        bool followed;
    };
    const Case cases[] = {
        {"loopback to loopback", "http://127.0.0.1:%PORT%/home", true},
        {"loopback to this network", "http://0.0.0.0:%PORT%/cgi-bin/admin?action=factory_reset", false},
        {"to a secure address", "https://127.0.0.1:%PORT%/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer target({kOk});
        std::string location = c.location;
        const std::string port = target.Url().substr(target.Url().rfind(':') + 1);
        location.replace(location.find("%PORT%"), 6, port);
        LoopbackServer server({"HTTP/1.1 302 Found\r\nLocation: " + location +
                               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"});
        WinInetOpener opener(nullptr, 5000);
        EXPECT_EQ(opener.Open(server.Url()), OpenResult::Opened);
        EXPECT_EQ(server.Connections(), 1);
        EXPECT_EQ(target.Connections(), c.followed ? 1 : 0);
    }
}

// Inside the tests' own namespace, where the user's network is a private
// address with no route: followed, that redirect would fail the check.
TEST(WinInetOpener, ARedirectToAPrivateAddressIsTheAnswer) {
    const char* network = std::getenv("KOLT_TEST_NETWORK");
    if (network == nullptr || std::string(network) != "namespaces")
        GTEST_SKIP() << "needs the network namespace run_logic_tests.sh builds as root";
    for (const char* location : {"http://10.77.0.1/cgi-bin/admin?action=factory_reset", "http://169.254.169.254/",
                                 "http://192.168.1.1:8080/"}) {
        LoopbackServer server({"HTTP/1.1 302 Found\r\nLocation: " + std::string(location) +
                               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"});
        WinInetOpener opener(nullptr, 5000);
        EXPECT_EQ(opener.Open(server.Url()), OpenResult::Opened) << location;
    }
}

// A chain no longer than the cap is followed to its end; one longer (a
// loop) is no answer.
TEST(WinInetOpener, TheRedirectChainIsCapped) {
    for (const int redirects : {kMaxRedirectsFollowed, kMaxRedirectsFollowed + 1}) {
        std::vector<std::string> script;
        for (int i = 0; i < redirects; ++i)
            script.push_back("HTTP/1.1 307 Temporary Redirect\r\nLocation: /h" + std::to_string(i + 1) +
                             "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        script.push_back(kOk);
        LoopbackServer server(script);
        WinInetOpener opener(nullptr, WinInetOpener::kMaxTimeoutMs);
        const bool withinCap = redirects <= kMaxRedirectsFollowed;
        EXPECT_EQ(opener.Open(server.Url() + "/h0"), withinCap ? OpenResult::Opened : OpenResult::Failed)
            << redirects;
        EXPECT_EQ(server.Connections(), withinCap ? redirects + 1 : kMaxRedirectsFollowed + 1) << redirects;
    }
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

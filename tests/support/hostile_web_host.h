// A web host on 127.0.0.1 that answers every request badly, run on a thread
// of its own (plain sockets, no event loop) so it keeps pushing whatever the
// client's thread does. Counts what it sent and sees when the client lets go.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

namespace kolt::test {

enum class Hostility {
    EndlessHeaders,     // a status line, then header lines without end
    EndlessGarbage,     // bytes without a line end, never a status line
    EndlessBody,        // a whole header block, then a body without end
    StatusThenSilence,  // a status line, then nothing, the connection kept open
    RedirectThenEndlessHeaders,  // a redirect's status line, then header lines without end
};

inline const char* NameOf(Hostility h) {
    switch (h) {
        case Hostility::EndlessHeaders: return "endless headers";
        case Hostility::EndlessGarbage: return "endless garbage";
        case Hostility::EndlessBody: return "endless body";
        case Hostility::StatusThenSilence: return "status line then silence";
        case Hostility::RedirectThenEndlessHeaders: return "redirect, endless headers";
    }
    return "?";
}

class HostileWebHost {
public:
    explicit HostileWebHost(Hostility hostility) : hostility_(hostility) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener_, 8) == 0 &&
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~HostileWebHost() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    HostileWebHost(const HostileWebHost&) = delete;
    HostileWebHost& operator=(const HostileWebHost&) = delete;

    int port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    long long bytesSent() const { return sent_; }
    int connections() const { return connections_; }
    // Connections the client has closed (the server noticed).
    int closedByClient() const { return closed_; }

private:
    bool Wait(int fd, short events) const {
        pollfd p{fd, events, 0};
        while (!stop_) {
            if (::poll(&p, 1, 50) > 0) return true;
        }
        return false;
    }

    // False once the client has gone (or we stop).
    bool Send(int fd, const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            if (!Wait(fd, POLLOUT)) return false;
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
            sent_ += n;
        }
        return true;
    }

    void Converse(int fd) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!Wait(fd, POLLIN)) return;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string header(40, 'h');
        std::string chunk;
        bool ok = true;
        switch (hostility_) {
            case Hostility::EndlessHeaders:
            case Hostility::RedirectThenEndlessHeaders:
                ok = Send(fd, hostility_ == Hostility::EndlessHeaders ? "HTTP/1.1 200 OK\r\n"
                                                                      : "HTTP/1.1 302 Found\r\n");
                for (int i = 0; i < 400; ++i) chunk += "X-Pad-" + std::to_string(i) + ": " + header + "\r\n";
                while (ok) ok = Send(fd, chunk);
                break;
            case Hostility::EndlessGarbage:
                chunk.assign(16384, 'g');
                while (ok) ok = Send(fd, chunk);
                break;
            case Hostility::EndlessBody:
                ok = Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n");
                chunk.assign(16384, 'b');
                while (ok) ok = Send(fd, chunk);
                break;
            case Hostility::StatusThenSilence:
                ok = Send(fd, "HTTP/1.1 200 OK\r\n");
                while (ok && Wait(fd, POLLIN)) ok = ::recv(fd, buffer, sizeof buffer, 0) > 0;
                break;
        }
        if (!stop_) ++closed_;
    }

    void Serve() {
        while (!stop_) {
            if (!Wait(listener_, POLLIN)) break;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++connections_;
            Converse(fd);
            ::close(fd);
        }
    }

    Hostility hostility_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<long long> sent_{0};
    std::atomic<int> connections_{0};
    std::atomic<int> closed_{0};
    std::thread thread_;
};

}  // namespace kolt::test

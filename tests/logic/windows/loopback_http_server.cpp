/*
 * Runs a small HTTP server on a loopback port chosen by the system, served on its own thread until
 * the object is destroyed. The constructor binds and listens before starting the thread, so port()
 * and url() are valid on return and clients can connect at once. Serve wakes every 50 ms to check
 * stopping_, and the destructor joins it before closing any socket. With a status line, each
 * connection gets one response whose body is that line. With an empty line, connections are
 * counted and kept open until destruction.
 */
#include "loopback_http_server.h"

#include <ws2tcpip.h>

namespace kolt::test {

namespace {

struct SocketLayer {
    SocketLayer() {
        WSADATA data{};
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~SocketLayer() { WSACleanup(); }
};

SOCKET BoundLoopbackSocket(int& port) {
    // The function-local static starts Winsock on the first bind in the process and cleans it up
    // at process exit.
    static SocketLayer layer;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname reads the chosen one back.
    address.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

// Reads until the blank line that ends the request's header (or the peer goes).
void ReadRequestHead(SOCKET s) {
    std::string request;
    char buffer[1024];
    // Only the header is read; any request body is ignored. A peer that closes early ends the
    // wait.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const int n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::string statusLine) : statusLine_(std::move(statusLine)) {
    listener_ = BoundLoopbackSocket(port_);
    listen(listener_, 8);
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    // The thread is joined before held_ is read, because Serve appends to it with no lock.
    thread_.join();
    closesocket(listener_);
    for (SOCKET s : held_) closesocket(s);
}

void LoopbackHttpServer::Serve() {
    while (!stopping_) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(listener_, &readable);
        timeval tick{0, 50'000};  // to notice the end of the test
        if (select(0, &readable, nullptr, nullptr, &tick) <= 0) continue;
        const SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        ++accepted_;
        if (statusLine_.empty()) {
            held_.push_back(client);
            continue;
        }
        ReadRequestHead(client);
        const std::string body = statusLine_;
        const std::string answer = "HTTP/1.1 " + statusLine_ + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        send(client, answer.data(), static_cast<int>(answer.size()), 0);
        // Shutting down the send side first lets the client see the whole response end before the
        // socket closes.
        shutdown(client, SD_SEND);
        closesocket(client);
    }
}

// The port is free once the socket closes, so connections there should be refused unless something
// else takes the port.
int ClosedLoopbackPort() {
    int port = 0;
    closesocket(BoundLoopbackSocket(port));
    return port;
}

}  // namespace kolt::test

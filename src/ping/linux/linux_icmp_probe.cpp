#include "ping/linux/linux_icmp_probe.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "ping/icmp_status_map.h"
#include "ping/linux/early_icmp_socket.h"
#include "ping/system_probe.h"

namespace kolt {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Room for the largest datagram an error or reply can be.
constexpr std::size_t kReceiveBufferSize = 65536;

// A socket error the system reports once per read; the packet that caused it
// is still queued, so the read goes on.
constexpr int kMaxErrorsPerRead = 64;

sockaddr_in SocketAddress(std::uint32_t address) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    return sa;
}

std::string ProgramPath() {
    std::array<char, PATH_MAX> path{};
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), static_cast<std::size_t>(n)) : std::string("koltpinger");
}

std::string NoRightToPingMessage() {
    return "This computer does not let Kolt Ruduzo send pings, so every ping would fail. "
           "To allow them, let your group open ping sockets "
           "(sudo sysctl -w net.ipv4.ping_group_range=\"0 2147483647\", kept across restarts in "
           "/etc/sysctl.d/) or give the program the raw-socket capability "
           "(sudo setcap cap_net_raw+p " +
           ProgramPath() + "), then press Start again.";
}

bool IsAccessError(int error) { return error == EACCES || error == EPERM; }

std::uint16_t FreshIdentifier() {
    // Raw sockets see every program's ICMP, so each probe of each process
    // gets an identifier of its own.
    static std::atomic<unsigned> probesMade{0};
    return static_cast<std::uint16_t>(static_cast<unsigned>(getpid()) + 0x9E37u * probesMade++);
}

}  // namespace

LinuxIcmpProbe::LinuxIcmpProbe(EventLoop* loop) : loop_(loop), rawIdentifier_(FreshIdentifier()) {}

LinuxIcmpProbe::~LinuxIcmpProbe() { KeepNetwork(false); }

void LinuxIcmpProbe::Use(const IcmpSocket& socket, bool early) {
    fd_ = socket.fd;
    early_ = early;
    kind_ = socket.kind;
    identifier_ = socket.kind == SocketKind::Raw ? rawIdentifier_ : socket.identifier;
}

bool LinuxIcmpProbe::OpenDatagramSocket(int& error) {
    const auto socket = OpenPingSocket(error);
    if (socket) Use(*socket, false);
    return socket.has_value();
}

bool LinuxIcmpProbe::OpenRawSocket(int& error) {
    const auto socket = OpenRawIcmpSocket(error);
    if (socket) Use(*socket, false);
    return socket.has_value();
}

// Socket set-up, failure by failure. The ping socket (SOCK_DGRAM) comes
// first because it needs no privilege; the raw socket is the fall-back.
//
// socket(SOCK_DGRAM, IPPROTO_ICMP):
//   EACCES           our group is outside net.ipv4.ping_group_range (Debian's
//                    default "1 0" admits nobody) -> try the raw socket.
//   EPROTONOSUPPORT, EAFNOSUPPORT, ESOCKTNOSUPPORT
//                    the kernel has no ping sockets (built without them or
//                    older than 3.0) -> try the raw socket.
//   EMFILE, ENFILE, ENOBUFS, ENOMEM
//                    out of descriptors or memory -> try the raw socket,
//                    which will most likely fail the same way (below).
// setsockopt(IP_RECVERR) fails only on a kernel without it -> the socket
//                    is closed and the raw socket tried, since without it
//                    every network error would read as a time-out.
// bind(port 0) -> EADDRINUSE: every one of the 65,535 echo identifiers is
//                    taken by other ping sockets -> try the raw socket.
//
// socket(SOCK_RAW, IPPROTO_ICMP):
//   EPERM            no CAP_NET_RAW: the usual case for an ordinary user.
//   EACCES           a security module (AppArmor, SELinux) refuses it.
//                    If the ping socket was refused for want of rights too
//                    (EACCES/EPERM), AccessProblem() names both fixes: Start
//                    (or a cycle, when the right goes during a run) shows
//                    them and the run ends, the window back and idle; the
//                    next Start tries the set-up again, so a fix made
//                    meanwhile takes effect then.
//   any other errno  StartNetwork() fails without an access problem: the
//                    cycle shows "You may not be connected to the internet
//                    right now" and the run loop goes on to the next wait.
// setsockopt(ICMP_FILTER) failing only costs reading the host's other ICMP
//                    traffic, which the reply matching skips anyway.
//
// Each set-up starts afresh (a right given or taken meanwhile counts at the
// next one: each cycle, or each run while a run keeps its socket), but the
// kind that opened last is tried first: where the ping socket is refused,
// asking for it again every time only cost a refused socket call. Either
// order ends in the same access problem when both are refused.
//
// A process that held CAP_NET_RAW opened its socket before it dropped the
// capability (ping/linux/early_icmp_socket.h): that one serves every set-up
// and is never closed, since it could not be opened again.
bool LinuxIcmpProbe::StartNetwork() {
    if (fd_ >= 0) return true;
    if (const auto early = EarlyIcmpSocket()) {
        Use(*early, true);
        accessProblem_.reset();
        return true;
    }
    int datagramError = 0;
    int rawError = 0;
    const bool opened = lastOpened_ == SocketKind::Raw
                            ? OpenRawSocket(rawError) || OpenDatagramSocket(datagramError)
                            : OpenDatagramSocket(datagramError) || OpenRawSocket(rawError);
    if (opened) {
        lastOpened_ = kind_;
        accessProblem_.reset();
        return true;
    }
    if (IsAccessError(datagramError) && IsAccessError(rawError)) accessProblem_ = NoRightToPingMessage();
    return false;
}

bool LinuxIcmpProbe::StopNetwork() {
    if (fd_ < 0 || keep_) return true;
    const bool closed = early_ || close(fd_) == 0;
    fd_ = -1;
    early_ = false;
    kind_ = SocketKind::None;
    return closed;
}

void LinuxIcmpProbe::KeepNetwork(bool keep) {
    keep_ = keep;
    if (!keep) StopNetwork();
}

std::optional<std::int32_t> LinuxIcmpProbe::Send(const EchoKey& key, const std::string& payload) {
    if (fd_ < 0) return ipstatus::kGeneralFailure;
    const std::vector<std::uint8_t> request = BuildEchoRequest(key.identifier, key.sequence, payload);
    const sockaddr_in to = SocketAddress(key.address);
    ssize_t sent;
    do {
        sent = sendto(fd_, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) return StatusForSendFailure(static_cast<std::errc>(errno));
    return std::nullopt;
}

std::optional<std::int32_t> LinuxIcmpProbe::Collect(const EchoKey& key, bool errorQueued) {
    if (kind_ == SocketKind::Datagram && errorQueued) {
        if (const auto status = ReadQueuedErrors(key)) return status;
    }
    return ReadAnswers(key);
}

std::int32_t LinuxIcmpProbe::Echo(std::uint32_t address, const std::string& payload, int timeoutMs) {
    const EchoKey key{address, identifier_, ++sequence_};
    if (const auto failed = Send(key, payload)) return *failed;
    return AwaitAnswer(key, timeoutMs);
}

std::int32_t LinuxIcmpProbe::AwaitAnswer(const EchoKey& key, int timeoutMs) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) return ipstatus::kReqTimedOut;
        pollfd pfd{fd_, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return ipstatus::kGeneralFailure;
        }
        if (ready == 0) return ipstatus::kReqTimedOut;
        if (pfd.revents & POLLNVAL) return ipstatus::kGeneralFailure;
        if (const auto status = Collect(key, (pfd.revents & POLLERR) != 0)) return *status;
    }
}

namespace {

// One echo under way on the event loop: a watch on the socket and the
// time-out, whichever answers first; the other is never heard.
class PendingEcho final : public Pending {
public:
    explicit PendingEcho(IcmpProbe::EchoDone done) : done_(std::make_shared<IcmpProbe::EchoDone>(std::move(done))) {}
    // Hands the status on, once.
    static void Finish(const std::shared_ptr<IcmpProbe::EchoDone>& done, std::int32_t status) {
        if (!*done) return;
        const IcmpProbe::EchoDone report = std::move(*done);
        *done = nullptr;
        report(status);  // may destroy the PendingEcho: nothing of it is touched after
    }
    std::shared_ptr<IcmpProbe::EchoDone> done_;
    PendingPtr watch;
    PendingPtr timeout;
};

}  // namespace

PendingPtr LinuxIcmpProbe::StartEcho(std::uint32_t address, const std::string& payload, int timeoutMs,
                                     EchoDone done) {
    const EchoKey key{address, identifier_, ++sequence_};
    if (const auto failed = Send(key, payload)) {
        done(*failed);  // nothing was sent: nothing to wait for
        return nullptr;
    }
    if (loop_ == nullptr) {
        // No event loop (a tool, a test): wait in the call for the answer
        // to the request just sent.
        done(AwaitAnswer(key, timeoutMs));
        return nullptr;
    }
    auto echo = std::make_unique<PendingEcho>(std::move(done));
    const std::shared_ptr<EchoDone> report = echo->done_;
    // Every error and answer of this socket arrives as something to read;
    // an error queued on a datagram socket is read first, and reading it
    // when there is none costs one call that returns at once.
    echo->watch = loop_->Watch(fd_, [this, key, report] {
        if (const auto status = Collect(key, true)) PendingEcho::Finish(report, *status);
    });
    echo->timeout = loop_->After(timeoutMs, [report] { PendingEcho::Finish(report, ipstatus::kReqTimedOut); });
    return echo;
}

std::optional<std::int32_t> LinuxIcmpProbe::ReadAnswers(const EchoKey& key) {
    auto buffer = std::make_unique<std::uint8_t[]>(kReceiveBufferSize);
    int errorsSeen = 0;
    for (;;) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n = recvfrom(fd_, buffer.get(), kReceiveBufferSize, MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return std::nullopt;
            if (errno == EINTR || ++errorsSeen < kMaxErrorsPerRead) continue;
            return std::nullopt;
        }
        const std::span<const std::uint8_t> bytes(buffer.get(), static_cast<std::size_t>(n));
        const std::optional<std::int32_t> status = kind_ == SocketKind::Raw
                                                       ? MatchRawDatagram(bytes, key)
                                                       : MatchIcmpMessage(bytes, ntohl(from.sin_addr.s_addr), key);
        if (status) return status;
    }
}

std::optional<std::int32_t> LinuxIcmpProbe::ReadQueuedErrors(const EchoKey& key) {
    std::array<std::uint8_t, 576> data{};
    alignas(cmsghdr) std::array<char, 512> control{};
    for (;;) {
        sockaddr_in original{};
        iovec iov{data.data(), data.size()};
        msghdr msg{};
        msg.msg_name = &original;
        msg.msg_namelen = sizeof original;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control.data();
        msg.msg_controllen = control.size();
        const ssize_t n = recvmsg(fd_, &msg, MSG_ERRQUEUE | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        const std::uint32_t destination = ntohl(original.sin_addr.s_addr);
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level != SOL_IP || c->cmsg_type != IP_RECVERR) continue;
            sock_extended_err err{};
            if (c->cmsg_len < CMSG_LEN(sizeof err)) continue;
            std::memcpy(&err, CMSG_DATA(c), sizeof err);
            if (err.ee_origin == SO_EE_ORIGIN_ICMP) {
                const std::span<const std::uint8_t> request(data.data(), static_cast<std::size_t>(n));
                if (const auto status = MatchQueuedError(err.ee_type, err.ee_code, destination, request, key)) {
                    return status;
                }
            } else if (err.ee_origin == SO_EE_ORIGIN_LOCAL && destination == key.address) {
                return StatusForSendFailure(static_cast<std::errc>(err.ee_errno));
            }
        }
    }
}

std::unique_ptr<IcmpProbe> MakeSystemProbe(EventLoop* loop) { return std::make_unique<LinuxIcmpProbe>(loop); }

}  // namespace kolt

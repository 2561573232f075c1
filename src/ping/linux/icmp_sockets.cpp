#include "ping/linux/icmp_sockets.h"

#include <arpa/inet.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace kolt {

std::optional<IcmpSocket> OpenPingSocket(int& error) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    // Without IP_RECVERR the network's errors never reach us and every one
    // of them would look like a time-out. The system writes its own
    // identifier, the socket's port, into every request; binding tells it now.
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t localSize = sizeof local;
    if (setsockopt(fd, SOL_IP, IP_RECVERR, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) {
        error = errno;
        close(fd);
        return std::nullopt;
    }
    return IcmpSocket{fd, IcmpSocketKind::Datagram, ntohs(local.sin_port)};
}

std::optional<IcmpSocket> OpenRawIcmpSocket(int& error) {
    const int fd = socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    // Only the types that can answer an echo; the rest of the host's ICMP
    // traffic is left out in the kernel. A failure here only costs reading.
    icmp_filter filter{};
    filter.data = ~((1u << ICMP_ECHOREPLY) | (1u << ICMP_DEST_UNREACH) | (1u << ICMP_SOURCE_QUENCH) |
                    (1u << ICMP_TIME_EXCEEDED) | (1u << ICMP_PARAMETERPROB));
    setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    return IcmpSocket{fd, IcmpSocketKind::Raw, 0};
}

}  // namespace kolt

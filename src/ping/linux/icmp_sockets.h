// The two kinds of socket an ICMP echo can go out through on Linux, each
// opened and set up ready to send.
#pragma once

#include <cstdint>
#include <optional>

namespace kolt {

enum class IcmpSocketKind { None, Datagram, Raw };

struct IcmpSocket {
    int fd = -1;
    IcmpSocketKind kind = IcmpSocketKind::None;
    // A ping socket's echo identifier, which the system chose and writes
    // into every request; a raw socket leaves it to the sender (0).
    std::uint16_t identifier = 0;
};

// The kernel's ping socket (SOCK_DGRAM, IPPROTO_ICMP), which needs no
// privilege where net.ipv4.ping_group_range admits the process's group.
// Nothing and `error` set to the errno when it cannot be had.
std::optional<IcmpSocket> OpenPingSocket(int& error);

// A raw ICMP socket, which needs CAP_NET_RAW.
std::optional<IcmpSocket> OpenRawIcmpSocket(int& error);

}  // namespace kolt

#include "ping/linux/early_icmp_socket.h"

#include <linux/capability.h>

#include "app/base/linux/process_rights.h"

namespace kolt {

namespace {

std::optional<IcmpSocket>& Kept() {
    static std::optional<IcmpSocket> socket;
    return socket;
}

}  // namespace

void OpenIcmpSocketWhileCapable() {
    if (Kept() || !RaiseCapability(CAP_NET_RAW)) return;
    // Where the group may open ping sockets the capability is not needed
    // at all; the raw socket would see every program's ICMP.
    int error = 0;
    Kept() = OpenPingSocket(error);
    if (!Kept()) Kept() = OpenRawIcmpSocket(error);
}

std::optional<IcmpSocket> EarlyIcmpSocket() { return Kept(); }

}  // namespace kolt

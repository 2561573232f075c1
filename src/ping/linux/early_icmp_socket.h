// A process that may send ICMP only by a capability of its file opens its
// socket before anything else and keeps it for its life, as ping(8) does:
// the capability can then be dropped before any toolkit, plugin or outside
// input is touched, and a socket let go could not be opened again.
#pragma once

#include <optional>

#include "ping/linux/icmp_sockets.h"

namespace kolt {

// Opens that socket when CAP_NET_RAW is permitted: the kernel's ping
// socket where the process's group may open one (net.ipv4.ping_group_range),
// the raw socket only where not. Does nothing otherwise. Call once, first
// thing, before the capabilities are dropped.
void OpenIcmpSocketWhileCapable();

// The socket opened then, which every probe of the process sends through;
// nothing when none was.
std::optional<IcmpSocket> EarlyIcmpSocket();

}  // namespace kolt

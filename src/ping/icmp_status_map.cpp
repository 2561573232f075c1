#include "ping/icmp_status_map.h"

#include <array>

#include "ping/icmp_probe.h"

namespace kolt {

namespace {

struct IcmpErrorStatus {
    std::uint8_t type;
    std::int16_t code;  // -1: any code not listed for the type
    std::int32_t status;
};

// Every ICMP error an echo can meet. Codes without a status of their own go
// to the nearest one the program knows: a fault of a whole network (unknown,
// prohibited, wrong type of service) to network unreachable, a fault of one host or of the path to it to host unreachable.
constexpr std::array kIcmpErrorTable{
    IcmpErrorStatus{icmptype::kDestUnreachable, 0, ipstatus::kDestNetUnreachable},    // network
    IcmpErrorStatus{icmptype::kDestUnreachable, 1, ipstatus::kDestHostUnreachable},   // host
    IcmpErrorStatus{icmptype::kDestUnreachable, 2, ipstatus::kDestProtUnreachable},   // protocol
    IcmpErrorStatus{icmptype::kDestUnreachable, 3, ipstatus::kDestPortUnreachable},   // port
    IcmpErrorStatus{icmptype::kDestUnreachable, 4, ipstatus::kPacketTooBig},          // fragmentation needed
    IcmpErrorStatus{icmptype::kDestUnreachable, 5, ipstatus::kBadRoute},              // source route failed
    IcmpErrorStatus{icmptype::kDestUnreachable, 6, ipstatus::kDestNetUnreachable},    // network unknown
    IcmpErrorStatus{icmptype::kDestUnreachable, 7, ipstatus::kDestHostUnreachable},   // host unknown
    IcmpErrorStatus{icmptype::kDestUnreachable, 8, ipstatus::kDestHostUnreachable},   // source host isolated
    IcmpErrorStatus{icmptype::kDestUnreachable, 9, ipstatus::kDestNetUnreachable},    // network prohibited
    IcmpErrorStatus{icmptype::kDestUnreachable, 10, ipstatus::kDestHostUnreachable},  // host prohibited
    IcmpErrorStatus{icmptype::kDestUnreachable, 11, ipstatus::kDestNetUnreachable},   // network, for the TOS
    IcmpErrorStatus{icmptype::kDestUnreachable, 12, ipstatus::kDestHostUnreachable},  // host, for the TOS
    IcmpErrorStatus{icmptype::kDestUnreachable, 13, ipstatus::kDestHostUnreachable},  // administratively filtered
    IcmpErrorStatus{icmptype::kDestUnreachable, 14, ipstatus::kDestHostUnreachable},  // host precedence violation
    IcmpErrorStatus{icmptype::kDestUnreachable, 15, ipstatus::kDestHostUnreachable},  // precedence cut-off
    IcmpErrorStatus{icmptype::kDestUnreachable, -1, ipstatus::kDestHostUnreachable},
    IcmpErrorStatus{icmptype::kTimeExceeded, 0, ipstatus::kTtlExpiredTransit},
    IcmpErrorStatus{icmptype::kTimeExceeded, 1, ipstatus::kTtlExpiredReassem},
    IcmpErrorStatus{icmptype::kTimeExceeded, -1, ipstatus::kTtlExpiredTransit},
    IcmpErrorStatus{icmptype::kParameterProblem, -1, ipstatus::kParamProblem},
    IcmpErrorStatus{icmptype::kSourceQuench, -1, ipstatus::kSourceQuench},
};

}  // namespace

std::optional<std::int32_t> StatusForIcmpError(std::uint8_t type, std::uint8_t code) {
    // Exact rows come before the catch-all row of their type.
    for (const IcmpErrorStatus& row : kIcmpErrorTable) {
        if (row.type == type && (row.code == code || row.code == -1)) return row.status;
    }
    return std::nullopt;
}

std::int32_t StatusForSendFailure(std::errc error) {
    switch (error) {
        case std::errc::network_unreachable: return ipstatus::kDestNetUnreachable;
        case std::errc::host_unreachable: return ipstatus::kDestHostUnreachable;
        default: return ipstatus::kGeneralFailure;
    }
}

}  // namespace kolt

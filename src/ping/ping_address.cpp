#include "ping/ping_address.h"

#include "ping/target_address.h"

namespace kolt {

std::string MakeEchoPayload(RandomSource& random) {
    return std::to_string(DrawWhole(random, 98));
}

std::int32_t PingAddress(IcmpProbe& probe, RandomSource& random, const std::string& address) {
    // The data is drawn even for a bad address, so the random sequence the
    // rest of the program sees does not depend on the target.
    const std::string payload = MakeEchoPayload(random);
    const std::optional<std::uint32_t> target = ParseDottedQuad(address);
    if (!target) return ipstatus::kBadAddress;
    return probe.Echo(*target, payload, kEchoTimeoutMs);
}

}  // namespace kolt

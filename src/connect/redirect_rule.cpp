/*
 * Allows a redirect only when every host and target address shares the first host address's space;
 * an empty list on either side refuses it.
 */
#include "connect/redirect_rule.h"

#include <algorithm>

namespace kolt {

bool MayFollowRedirect(const std::vector<AddressSpace>& host, const std::vector<AddressSpace>& target) {
    if (host.empty() || target.empty()) return false;
    const AddressSpace space = host.front();
    const auto same = [space](AddressSpace s) { return s == space; };
    return std::all_of(host.begin(), host.end(), same) && std::all_of(target.begin(), target.end(), same);
}

}  // namespace kolt

// Where the web check may follow a redirect. A plain HTTP answer can be
// forged by anyone on the path, so its Location must not be able to aim the
// check at the user's own network (a router's admin page, a printer) or at
// this machine: a redirect is followed only within the kind of space the
// check's host is in. A redirect that is not followed is still the host's
// answer, which is all the check asks.
#pragma once

#include <vector>

#include "app/base/address_space.h"

namespace kolt {

// `host`: the spaces of the addresses the check reached its host at;
// `target`: those of the addresses the redirect leads to. True only when
// every address of both lies in one and the same space (public to public,
// loopback to loopback, ...); never when either is empty.
bool MayFollowRedirect(const std::vector<AddressSpace>& host, const std::vector<AddressSpace>& target);

}  // namespace kolt

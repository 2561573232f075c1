#include "app/base/linux/process_rights.h"

#include <sys/auxv.h>
#include <sys/capability.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <type_traits>

namespace kolt {

namespace {

struct CapFree {
    void operator()(void* caps) const { cap_free(caps); }
};
using Caps = std::unique_ptr<std::remove_pointer_t<cap_t>, CapFree>;

bool HoldsAnyPermittedCapability() {
    const Caps held(cap_get_proc());
    const Caps none(cap_init());
    return held && none && CAP_DIFFERS(cap_compare(held.get(), none.get()), CAP_PERMITTED);
}

}  // namespace

bool StartedInSecureMode() { return getauxval(AT_SECURE) != 0; }

bool HoldsRightsBeyondItsUser() {
    return StartedInSecureMode() || (geteuid() != 0 && HoldsAnyPermittedCapability());
}

bool RaiseCapability(int capability) {
    const Caps caps(cap_get_proc());
    if (!caps) return false;
    const cap_value_t value = capability;
    cap_flag_value_t permitted = CAP_CLEAR;
    if (cap_get_flag(caps.get(), value, CAP_PERMITTED, &permitted) != 0 || permitted != CAP_SET) return false;
    return cap_set_flag(caps.get(), CAP_EFFECTIVE, 1, &value, CAP_SET) == 0 && cap_set_proc(caps.get()) == 0;
}

bool DropEveryCapability() {
    // The bounding set first, with CAP_SETPCAP made effective where it is
    // permitted. A process given only CAP_NET_RAW is refused this and keeps
    // the set as it is, which then bounds nothing it holds.
    RaiseCapability(CAP_SETPCAP);
    for (cap_value_t capability = 0; capability < cap_max_bits(); ++capability) {
        if (cap_drop_bound(capability) != 0 && errno == EPERM) break;
    }
    // A kernel without ambient capabilities (before 4.3) has none to clear.
    cap_reset_ambient();
    const Caps none(cap_init());
    return none && cap_set_proc(none.get()) == 0;
}

}  // namespace kolt

#include "connect/web_hosts.h"

#include <array>

namespace kolt {

namespace {

// Large, long-lived sites whose home page answers plain HTTP (a redirect is
// an answer too). The first three names stand in several slots and so come
// up more often.
constexpr std::array<const char*, kWebHostSlots> kBuiltInHosts{
    "",                     // slot 0 is never drawn
    "www.yahoo.com",        // 1  portal
    "www.cisco.com",        // 2  network equipment
    "www.yahoo.com",        // 3
    "www.dell.com",         // 4  computers
    "www.yahoo.com",        // 5
    "www.bing.com",         // 6  search engine
    "www.ups.com",          // 7  parcel carrier
    "www.att.com",          // 8  telephone company
    "www.duckduckgo.com",   // 9  search engine
    "www.pbs.org",          // 10 television network
    "www.fia.com",          // 11 motor sport
    "www.duckduckgo.com",   // 12
    "www.bing.com",         // 13
    "www.bandcamp.com",     // 14 music
    "www.cyclingnews.com",  // 15 cycling news
    "www.hp.com",           // 16 computers
    "www.juniper.net",      // 17 network equipment
    "www.lenovo.com",       // 18 computers
};

constexpr Seconds kInitialAge = 10000;

bool Rests(const WebHostSlot& slot, Seconds now) {
    return slot.lastUsed.has_value() && !(*slot.lastUsed < now - kWebHostRest);
}

}  // namespace

void InitWebHosts(AppState& state, const Clock& clock, const std::vector<std::string>& overrides) {
    for (int i = 1; i < kWebHostSlots; ++i) {
        WebHostSlot& slot = state.webHosts[static_cast<std::size_t>(i)];
        slot.lastUsed = clock.now() - kInitialAge;
        slot.hostName = overrides.empty()
                            ? kBuiltInHosts[static_cast<std::size_t>(i)]
                            : overrides[static_cast<std::size_t>(i - 1) % overrides.size()];
    }
}

std::string PickWebHost(AppState& state, const Clock& clock, RandomSource& random) {
    const Seconds now = clock.now();
    std::size_t oldest = 1;
    bool anyEligible = false;
    for (std::size_t i = 1; i < kWebHostSlots; ++i) {
        const WebHostSlot& slot = state.webHosts[i];
        if (!Rests(slot, now)) anyEligible = true;
        if (slot.lastUsed.value_or(0) < state.webHosts[oldest].lastUsed.value_or(0)) oldest = i;
    }
    std::size_t chosen = oldest;
    for (int draw = 0; anyEligible && draw < kMaxWebHostDraws; ++draw) {
        const auto slot = static_cast<std::size_t>(DrawWhole(random, kWebHostSlots - 1));
        if (!Rests(state.webHosts[slot], now)) {
            chosen = slot;
            break;
        }
    }
    state.webHosts[chosen].lastUsed = now;
    return state.webHosts[chosen].hostName;
}

}  // namespace kolt

// Fixed configuration: the maker's two web sites and the options a user can
// give on the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolt {

// The maker's sites, shown in the caption and the About box. Reserved
// example names, so nothing real is ever contacted by accident.
inline constexpr const char* kMakerSite = "www.orvenna.example.com";
inline constexpr const char* kMakerSecondSite = "ruduzo.example.org";

// An IPv4 range in host byte order; a prefix of 0 is the whole space.
struct TargetRange {
    std::uint32_t network = 0;
    int prefixLength = 0;
};

struct RunOptions {
    // Hosts ("name" or "name:port") for the connectivity check in place of
    // the built-in table.
    std::vector<std::string> webHosts;
    // Random targets are drawn inside this range instead of everywhere.
    std::optional<TargetRange> targets;
    // Length of the back-off's minute for "Resume When Back". Only the
    // desktop tests shorten it (KOLTPINGER_TEST_MINUTE_SECONDS), so a
    // resume cycle can be seen without waiting minutes.
    std::int64_t resumeMinuteSeconds = 60;
    // Switching the event log on keeps what earlier runs wrote instead of
    // starting it afresh: --headless --log, which a service manager starts
    // again after a failure, whose lines must not go with the restart.
    bool logKeepsEarlier = false;
};

}  // namespace kolt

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
};

}  // namespace kolt

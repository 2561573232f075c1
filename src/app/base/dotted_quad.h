// IPv4 addresses written as dotted quads, read the same strict way by the
// command line (--targets, --web-host) and the probe. Addresses are in host
// byte order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kolt {

// Exactly four decimal numbers 0 to 255 joined by single dots, without sign,
// leading zero, blank or any other character. A leading zero is refused
// rather than read as decimal because other tools read "010" as octal 8:
// the same text must never mean two addresses.
std::optional<std::uint32_t> ParseDottedQuad(const std::string& text);

std::string FormatDottedQuad(std::uint32_t address);

}  // namespace kolt

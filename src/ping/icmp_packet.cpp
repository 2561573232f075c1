/*
 * Builds ICMP echo requests and decides whether received bytes answer one particular echo.
 * MatchRawDatagram strips a checked IPv4 header and hands the ICMP part to MatchIcmpMessage.
 * There, an echo reply must match the key's address, identifier and sequence. An error message is
 * instead matched through the IPv4 header and request it quotes, via MatchQueuedError, whose
 * status comes from StatusForIcmpError.
 */
#include "ping/icmp_packet.h"

#include <algorithm>

#include "ping/icmp_status_map.h"

namespace kolt {

namespace {

constexpr std::size_t kIcmpHeaderSize = 8;
constexpr std::size_t kMinIpHeaderSize = 20;
constexpr std::uint8_t kProtocolIcmp = 1;

// Reads big-endian, in network order: bytes 0x12, 0x34 give 0x1234.
std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

struct IpHeader {
    std::uint8_t protocol;
    std::uint32_t source;
    std::uint32_t destination;
    std::span<const std::uint8_t> body;  // what follows the header, up to the packet's end
};

// An IPv4 header whose whole length (options included) is inside the bytes.
// A quoted header may come with a shortened body, so the total length field
// is not held against the bytes.
std::optional<IpHeader> ReadIpHeader(std::span<const std::uint8_t> b) {
    // Requires at least a minimal 20-byte header and a version nibble of 4.
    if (b.size() < kMinIpHeaderSize || (b[0] >> 4) != 4) return std::nullopt;
    // The low nibble counts 32-bit words: 0x45 gives 5 × 4 = 20 bytes, and 0x46 gives 24 bytes
    // with options.
    const std::size_t headerSize = std::size_t{b[0] & 0x0Fu} * 4;
    if (headerSize < kMinIpHeaderSize || headerSize > b.size()) return std::nullopt;
    // Byte 9 is the protocol, and bytes 12 and 16 are the source and destination addresses, read
    // into host order.
    return IpHeader{b[9], Read32(b, 12), Read32(b, 16), b.subspan(headerSize)};
}

bool IsOurRequest(std::span<const std::uint8_t> icmp, const EchoKey& key) {
    // The quoted request must be an echo request with code 0 that carries the key's identifier and
    // sequence; the address is checked by the caller.
    return icmp.size() >= kIcmpHeaderSize && icmp[0] == icmptype::kEchoRequest && icmp[1] == 0 &&
           Read16(icmp, 4) == key.identifier && Read16(icmp, 6) == key.sequence;
}

}  // namespace

std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    std::size_t i = 0;
    // Adds big-endian 16-bit words into a 32-bit sum; an odd last byte counts as the high byte of
    // a word padded with zero.
    for (; i + 1 < bytes.size(); i += 2) sum += Read16(bytes, i);
    if (i < bytes.size()) sum += std::uint32_t{bytes[i]} << 8;
    while (sum >> 16) sum = (sum & 0xFFFFu) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::vector<std::uint8_t> BuildEchoRequest(std::uint16_t identifier, std::uint16_t sequence,
                                           const std::string& payload) {
    // The packet is zero-filled, so the code byte and checksum field are 0 while the checksum is
    // computed.
    std::vector<std::uint8_t> packet(kIcmpHeaderSize + payload.size());
    packet[0] = icmptype::kEchoRequest;
    packet[4] = static_cast<std::uint8_t>(identifier >> 8);
    packet[5] = static_cast<std::uint8_t>(identifier);
    packet[6] = static_cast<std::uint8_t>(sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence);
    std::copy(payload.begin(), payload.end(), packet.begin() + kIcmpHeaderSize);
    // Computed over the whole packet while its checksum field is still zero, then stored
    // big-endian in bytes 2 and 3.
    const std::uint16_t checksum = InternetChecksum(packet);
    packet[2] = static_cast<std::uint8_t>(checksum >> 8);
    packet[3] = static_cast<std::uint8_t>(checksum);
    return packet;
}

std::optional<std::int32_t> MatchRawDatagram(std::span<const std::uint8_t> datagram, const EchoKey& key) {
    const std::optional<IpHeader> ip = ReadIpHeader(datagram);
    // Bytes that are not a valid IPv4 header, or that carry another protocol, are not ours.
    if (!ip || ip->protocol != kProtocolIcmp) return std::nullopt;
    return MatchIcmpMessage(ip->body, ip->source, key);
}

std::optional<std::int32_t> MatchIcmpMessage(std::span<const std::uint8_t> message, std::uint32_t sender,
                                             const EchoKey& key) {
    if (message.size() < kIcmpHeaderSize) return std::nullopt;
    const std::uint8_t type = message[0];
    const std::uint8_t code = message[1];
    // A reply counts only if it comes from the address the request went to.
    if (type == icmptype::kEchoReply) {
        const bool ours = code == 0 && sender == key.address && Read16(message, 4) == key.identifier &&
                          Read16(message, 6) == key.sequence;
        // Our reply gives status 0; a reply to any other echo gives none.
        return ours ? std::optional<std::int32_t>{0} : std::nullopt;
    }
    // An error quotes the header of the packet it concerns and at least the
    // first eight bytes after it: enough to see our identifier and sequence.
    const std::optional<IpHeader> quoted = ReadIpHeader(message.subspan(kIcmpHeaderSize));
    // Only an error quoting an ICMP packet can concern our request.
    if (!quoted || quoted->protocol != kProtocolIcmp) return std::nullopt;
    return MatchQueuedError(type, code, quoted->destination, quoted->body, key);
}

std::optional<std::int32_t> MatchQueuedError(std::uint8_t type, std::uint8_t code,
                                             std::uint32_t originalDestination,
                                             std::span<const std::uint8_t> originalRequest,
                                             const EchoKey& key) {
    // An error about another destination or another echo gives none. Otherwise a type with no
    // mapped status also gives none.
    if (originalDestination != key.address || !IsOurRequest(originalRequest, key)) return std::nullopt;
    return StatusForIcmpError(type, code);
}

}  // namespace kolt

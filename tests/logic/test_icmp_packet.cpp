/*
 * Tests the ICMP echo code: building an echo request and its Internet checksum, telling whether a
 * received packet answers one outstanding echo, and turning ICMP errors and send failures into
 * status values. A packet can reach the matcher in three forms: a whole IPv4 datagram, a bare ICMP
 * message with its sender given beside it, or a queued error with the quoted request and its
 * destination. Small helpers build headers byte by byte in network order, so each case names only
 * the field it changes. MatchRaw copies exactly the bytes under test into their own allocation, so
 * the truncation cases catch any read past the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ping/icmp_packet.h"
#include "ping/icmp_probe.h"
#include "ping/icmp_status_map.h"

namespace kolt::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kUs = 0xC6336402;      // 198.51.100.2
constexpr std::uint32_t kRouter = 0xC6336401;  // 198.51.100.1
constexpr std::uint32_t kTarget = 0xCB00710A;  // 203.0.113.10
// The echo every match is judged against: kTarget, identifier 0x1234 and sequence 7. A reply, or
// the request quoted in an error, must carry all three to count.
constexpr EchoKey kKey{kTarget, 0x1234, 7};

// Big-endian, high byte first: 0x1234 written at `at` gives 0x12 and then 0x34.
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

// Two halves, high half first, so kUs lands as C6 33 64 02 at bytes 12 to 15.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, static_cast<std::uint16_t>(v >> 16));
    Put16(b, at + 2, static_cast<std::uint16_t>(v));
}

// An IPv4 header with `optionWords` words of options in front of `body`.
Bytes Ip(std::uint32_t source, std::uint32_t destination, const Bytes& body, std::uint8_t protocol = 1,
         int optionWords = 0) {
    // The header is 20 bytes plus 4 per option word. The header length in words goes in the low
    // nibble of byte 0, beside version 4 in the high nibble: two option words give 0x47 and a
    // 28-byte header.
    Bytes b(20 + 4 * optionWords, 0);
    b[0] = static_cast<std::uint8_t>(0x40 | (5 + optionWords));
    // The total length counts the header and the body together.
    Put16(b, 2, static_cast<std::uint16_t>(b.size() + body.size()));
    b[8] = 64;
    // Protocol 1 is ICMP; the cases pass 17 (UDP) to build datagrams the matcher must turn away.
    b[9] = protocol;
    Put32(b, 12, source);
    Put32(b, 16, destination);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// An 8-byte ICMP header: type, code, a checksum left at zero, identifier at byte 4 and sequence at
// byte 6. Anything in `rest` follows it.
Bytes Icmp(std::uint8_t type, std::uint8_t code, std::uint16_t id, std::uint16_t seq, const Bytes& rest = {}) {
    Bytes b(8, 0);
    b[0] = type;
    b[1] = code;
    Put16(b, 4, id);
    Put16(b, 6, seq);
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

Bytes Reply(std::uint16_t id = kKey.identifier, std::uint16_t seq = kKey.sequence) {
    // A reply with a two-byte payload, so the payload-free 28-byte minimum in the truncation test
    // is shorter than the whole reply.
    return Icmp(icmptype::kEchoReply, 0, id, seq, {'4', '2'});
}

// An ICMP error quoting the header of a request and its first eight bytes.
Bytes Error(std::uint8_t type, std::uint8_t code, const Bytes& quotedDatagram) {
    // Identifier and sequence stay zero here. The quoted datagram starts right after the 8-byte
    // ICMP header.
    Bytes b = Icmp(type, code, 0, 0);
    b.insert(b.end(), quotedDatagram.begin(), quotedDatagram.end());
    return b;
}

// Serves both as a packet seen going out and as the datagram quoted inside an error.
Bytes OurRequestTo(std::uint32_t destination, std::uint16_t id = kKey.identifier, std::uint16_t seq = kKey.sequence) {
    return Ip(kUs, destination, Icmp(icmptype::kEchoRequest, 0, id, seq));
}

// Hands the parser a copy that ends exactly where the bytes end, so a read
// past the end lands outside the allocation (and in a sanitizer's report).
std::optional<std::int32_t> MatchRaw(const Bytes& datagram, std::size_t length) {
    // The buffer holds exactly `length` bytes, and only the first `length` bytes are copied, so a
    // shorter length cuts the datagram off.
    auto exact = std::make_unique<std::uint8_t[]>(length);
    std::copy_n(datagram.begin(), length, exact.get());
    return MatchRawDatagram({exact.get(), length}, kKey);
}

std::optional<std::int32_t> MatchRaw(const Bytes& datagram) { return MatchRaw(datagram, datagram.size()); }

TEST(EchoRequest, CarriesIdentifierSequencePayloadAndAValidChecksum) {
    const Bytes packet = BuildEchoRequest(0xABCD, 0x0102, "98");
    // 8 header bytes plus the two payload bytes.
    ASSERT_EQ(packet.size(), 10u);
    EXPECT_EQ(packet[0], 8);
    EXPECT_EQ(packet[1], 0);
    EXPECT_EQ(Bytes(packet.begin() + 4, packet.end()), (Bytes{0xAB, 0xCD, 0x01, 0x02, '9', '8'}));
    // Summing a packet that includes its own correct checksum gives zero.
    EXPECT_EQ(InternetChecksum(packet), 0);
}

TEST(EchoRequest, ChecksumOfTheTextbookExampleAndOfAnOddLength) {
    EXPECT_EQ(InternetChecksum(Bytes{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}), 0x220D);
    // An odd length is padded with a zero byte on the right, so the lone 0x56 counts as 0x5600.
    EXPECT_EQ(InternetChecksum(Bytes{0x12, 0x34, 0x56}), static_cast<std::uint16_t>(~(0x1234 + 0x5600)));
    // An odd-length request, 9 bytes, still checks to zero.
    EXPECT_EQ(InternetChecksum(BuildEchoRequest(1, 2, "7")), 0);
}

TEST(RawDatagram, OnlyTheReplyOrErrorForThisEchoCounts) {
    struct Case {
        const char* what;
        Bytes datagram;
        std::optional<std::int32_t> expected;
    };
    // A matching reply gives 0, a matching error gives the status for its type and code, and
    // anything else gives nullopt. Error cases are sent by kRouter, so only the quoted request has
    // to name kTarget.
    const Case cases[] = {
        {"our reply", Ip(kTarget, kUs, Reply()), 0},
        {"our reply behind IP options", Ip(kTarget, kUs, Reply(), 1, 2), 0},
        {"reply for another identifier", Ip(kTarget, kUs, Reply(0x4321)), std::nullopt},
        {"reply for another sequence", Ip(kTarget, kUs, Reply(kKey.identifier, 8)), std::nullopt},
        {"reply from another address", Ip(kRouter, kUs, Reply()), std::nullopt},
        {"our own request seen on the way out", OurRequestTo(kTarget), std::nullopt},
        {"not ICMP at all", Ip(kTarget, kUs, Reply(), 17), std::nullopt},
        {"host unreachable for our request", Ip(kRouter, kUs, Error(3, 1, OurRequestTo(kTarget))),
         ipstatus::kDestHostUnreachable},
        {"time exceeded for our request", Ip(kRouter, kUs, Error(11, 0, OurRequestTo(kTarget))),
         ipstatus::kTtlExpiredTransit},
        {"error for a request to another address", Ip(kRouter, kUs, Error(3, 1, OurRequestTo(kRouter))),
         std::nullopt},
        {"error for another identifier", Ip(kRouter, kUs, Error(3, 1, OurRequestTo(kTarget, 0x4321))),
         std::nullopt},
        {"error for another sequence", Ip(kRouter, kUs, Error(3, 1, OurRequestTo(kTarget, kKey.identifier, 6))),
         std::nullopt},
        {"error for a UDP datagram", Ip(kRouter, kUs, Error(3, 3, Ip(kUs, kTarget, Bytes(8, 0), 17))),
         std::nullopt},
        {"redirect quoting our request", Ip(kRouter, kUs, Error(5, 1, OurRequestTo(kTarget))), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchRaw(c.datagram), c.expected) << c.what;
}

TEST(RawDatagram, ATruncatedPacketIsIgnoredAndNeverReadPastItsEnd) {
    const Bytes reply = Ip(kTarget, kUs, Reply());
    const Bytes error = Ip(kRouter, kUs, Error(3, 0, OurRequestTo(kTarget)));
    // The reply needs its IP and ICMP headers, the error also the quoted ones.
    for (std::size_t length = 0; length <= reply.size(); ++length) {
        // The reply needs 20 IP bytes and 8 ICMP header bytes, 28 in all; its payload is not
        // needed.
        EXPECT_EQ(MatchRaw(reply, length), length >= 28 ? std::optional<std::int32_t>{0} : std::nullopt) << length;
    }
    for (std::size_t length = 0; length <= error.size(); ++length) {
        // The error needs 20 + 8 outer bytes and then 20 + 8 quoted bytes, 56 in all.
        const auto expected = length >= 56 ? std::optional<std::int32_t>{ipstatus::kDestNetUnreachable} : std::nullopt;
        EXPECT_EQ(MatchRaw(error, length), expected) << length;
    }
    // Header lengths that claim more than there is, or less than a header.
    Bytes longHeader = reply;
    // The nibble 0xF claims a 60-byte header, more than the 30-byte datagram holds.
    longHeader[0] = 0x4F;
    EXPECT_EQ(MatchRaw(longHeader), std::nullopt);
    Bytes shortHeader = reply;
    // The nibble 4 claims 16 bytes, less than the 20-byte minimum.
    shortHeader[0] = 0x44;
    EXPECT_EQ(MatchRaw(shortHeader), std::nullopt);
    Bytes quotedLongHeader = error;
    // Byte 28 is the first byte of the quoted header (20 outer IP bytes + 8 ICMP bytes).
    quotedLongHeader[28] = 0x4F;
    EXPECT_EQ(MatchRaw(quotedLongHeader), std::nullopt);
}

TEST(DatagramSocketForm, MatchesByTheSenderGivenBeside) {
    // There is no IP header here, so the sender comes from the second argument.
    EXPECT_EQ(MatchIcmpMessage(Reply(), kTarget, kKey), 0);
    EXPECT_EQ(MatchIcmpMessage(Reply(), kRouter, kKey), std::nullopt);
    EXPECT_EQ(MatchIcmpMessage(Error(12, 0, OurRequestTo(kTarget)), kRouter, kKey), ipstatus::kParamProblem);
    const Bytes reply = Reply();
    // Seven bytes are one short of an ICMP header.
    EXPECT_EQ(MatchIcmpMessage(std::span(reply).first(7), kTarget, kKey), std::nullopt);
}

TEST(QueuedError, MatchesTheRequestItQuotesAndItsDestination) {
    const Bytes request = BuildEchoRequest(kKey.identifier, kKey.sequence, "5");
    // The arguments are type, code, the quoted request's destination, and the request itself. A
    // wrong destination, a wrong sequence, or a request shorter than 8 bytes gives no match.
    EXPECT_EQ(MatchQueuedError(4, 0, kTarget, request, kKey), ipstatus::kSourceQuench);
    EXPECT_EQ(MatchQueuedError(4, 0, kRouter, request, kKey), std::nullopt);
    EXPECT_EQ(MatchQueuedError(4, 0, kTarget, BuildEchoRequest(kKey.identifier, 99, "5"), kKey), std::nullopt);
    EXPECT_EQ(MatchQueuedError(4, 0, kTarget, std::span(request).first(7), kKey), std::nullopt);
}

TEST(StatusMap, EveryIcmpErrorHasTheNearestStatus) {
    struct Row {
        std::uint8_t type;
        std::uint8_t code;
        std::optional<std::int32_t> status;
    };
    // Under type 3, an unknown code such as 99 gets the same status as code 1. Types 0, 5, 8 and 9
    // are not errors and get none.
    const Row rows[] = {
        {3, 0, 11002},  {3, 1, 11003},  {3, 2, 11004},  {3, 3, 11005},  {3, 4, 11009},
        {3, 5, 11012},  {3, 6, 11002},  {3, 7, 11003},  {3, 9, 11002},  {3, 10, 11003},
        {3, 11, 11002}, {3, 12, 11003}, {3, 13, 11003}, {3, 99, 11003}, {11, 0, 11013},
        {11, 1, 11014}, {12, 0, 11015}, {12, 2, 11015}, {4, 0, 11016},  {0, 0, std::nullopt},
        {5, 0, std::nullopt}, {8, 0, std::nullopt}, {9, 0, std::nullopt},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(StatusForIcmpError(r.type, r.code), r.status) << int{r.type} << '/' << int{r.code};
    }
}

TEST(StatusMap, ALocalRoutingErrorKeepsItsCodeAndEveryOtherSendFailureIsAFailure) {
    // Only these two errno values keep a routing status. Every other send failure becomes the
    // general failure.
    EXPECT_EQ(StatusForSendFailure(std::errc::network_unreachable), ipstatus::kDestNetUnreachable);
    EXPECT_EQ(StatusForSendFailure(std::errc::host_unreachable), ipstatus::kDestHostUnreachable);
    for (const std::errc other : {std::errc::permission_denied, std::errc::no_buffer_space,
                                  std::errc::bad_file_descriptor, std::errc::message_size}) {
        EXPECT_EQ(StatusForSendFailure(other), ipstatus::kGeneralFailure);
    }
}

}  // namespace
}  // namespace kolt::test

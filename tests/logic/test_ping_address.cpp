/*
 * Tests how a random IPv4 address and an echo payload are drawn, and how one address is pinged.
 * MakeRandomAddress turns one draw per free octet into a value from 1 to 254 and draws again, up
 * to a bound, until the address is public unicast; given a TargetRange, it keeps the range's
 * prefix and draws only the host bits. MakeEchoPayload turns one draw into a number from 1 to 98,
 * and PingAddress draws it first, then parses the text and sends one echo through FakeProbe. Each
 * draw takes one number off FakeRandom's script, so the count left over shows how many draws a
 * call used.
 */
#include <gtest/gtest.h>

#include <array>
#include <bitset>

#include "fakes.h"
#include "ping/ping_address.h"
#include "ping/target_address.h"

namespace kolt::test {
namespace {

// Just under 1, so it maps to 254 and never past it.
constexpr float kTop = 0.999999f;  // the largest draw the tests use

TEST(RandomAddress, OneDrawPerOctetFirstOctetFirst) {
    FakeRandom random;
    random.script = {0.0f, 0.5f, kTop, 0.25f, 0.75f};
    // The results fit value = 1 + floor(r × 254): 0.0 gives 1, 0.5 gives 128, kTop gives 254 and
    // 0.25 gives 64. Four draws are used and one is left.
    EXPECT_EQ(MakeRandomAddress(random), "1.128.254.64");
    EXPECT_EQ(random.script.size(), 1u);
}

TEST(RandomAddress, FromTheWholeSpaceEveryPublicOctetOccursAndNothingElse) {
    FakeRandom random;
    std::array<std::bitset<256>, 4> seen{};
    for (int i = 0; i < 40000; ++i) {
        const auto address = ParseDottedQuad(MakeRandomAddress(random));
        ASSERT_TRUE(address.has_value());
        ASSERT_TRUE(IsPublicUnicast(*address)) << FormatDottedQuad(*address);
        // Position 0 is the first octet, taken from the top 8 bits.
        for (int position = 0; position < 4; ++position) seen[position].set((*address >> (24 - 8 * position)) & 0xFF);
    }
    for (int position = 0; position < 4; ++position) {
        SCOPED_TRACE(position);
        EXPECT_FALSE(seen[position][0]);
        EXPECT_FALSE(seen[position][255]);
    }
    // The first octet decides alone for 10, 127 and 224 up: never drawn.
    for (int octet = 1; octet <= 254; ++octet) {
        const bool wholeBlockExcluded = octet == 10 || octet == 127 || octet >= 224;
        EXPECT_EQ(seen[0][octet], !wholeBlockExcluded) << octet;
    }
    // Octets after the first are never cut by whole blocks, so each sees all 254 values from 1 to
    // 254.
    for (int position = 1; position < 4; ++position) EXPECT_EQ(seen[position].count(), 254u) << position;
}

TEST(RandomAddress, DrawsAgainUntilTheAddressIsPublic) {
    // r for an octet value v: (v - 0.5) / 254.
    const auto r = [](int v) { return (static_cast<float>(v) - 0.5f) / 254.0f; };
    FakeRandom random;
    // Each address takes four draws. The loopback, private and shared addresses are drawn in full
    // and then rejected, and the fourth address is kept.
    random.script = {r(127), r(1), r(1), r(1),      // loopback
                     r(192), r(168), r(1), r(1),    // private
                     r(100), r(64), r(1), r(1),     // shared
                     r(8), r(8), r(4), r(4), 0.5f};  // public; the last number stays unread
    EXPECT_EQ(MakeRandomAddress(random), "8.8.4.4");
    EXPECT_EQ(random.script.size(), 1u);
}

TEST(RandomAddress, ASourceThatNeverGivesAPublicAddressStillEnds) {
    FakeRandom random;
    // Every fourth draw makes the first octet 127, so no attempt is public. After kMaxAddressDraws
    // attempts the call still returns, having used 4 × kMaxAddressDraws draws.
    random.script.assign(4 * kMaxAddressDraws + 1, 0.0396f);  // 11.11.11.11 would be public
    for (std::size_t i = 0; i < random.script.size(); i += 4) random.script[i] = (127.0f - 0.5f) / 254.0f;
    const std::string address = MakeRandomAddress(random);
    EXPECT_EQ(address.substr(0, 4), "127.");
    EXPECT_EQ(random.script.size(), 1u);
}

TEST(RandomAddress, TellsPublicFromExcludedBlocksAtTheirEdges) {
    const struct {
        const char* address;
        bool isPublic;
    } cases[] = {
        {"0.255.255.255", false},  {"1.0.0.0", true},           {"9.255.255.255", true},
        {"10.0.0.0", false},       {"10.255.255.255", false},   {"11.0.0.0", true},
        {"100.63.255.255", true},  {"100.64.0.0", false},       {"100.127.255.255", false},
        {"100.128.0.0", true},     {"126.255.255.255", true},   {"127.0.0.1", false},
        {"128.0.0.0", true},       {"169.253.255.255", true},   {"169.254.1.1", false},
        {"169.255.0.0", true},     {"172.15.255.255", true},    {"172.16.0.0", false},
        {"172.31.255.255", false}, {"172.32.0.0", true},        {"191.255.255.255", true},
        {"192.0.0.8", false},      {"192.0.1.0", true},         {"192.0.2.1", false},
        {"192.0.3.0", true},       {"192.167.255.255", true},   {"192.168.0.1", false},
        {"192.169.0.0", true},     {"198.17.255.255", true},    {"198.18.0.0", false},
        {"198.19.255.255", false}, {"198.20.0.0", true},        {"198.51.99.255", true},
        {"198.51.100.7", false},   {"198.51.101.0", true},      {"203.0.112.255", true},
        {"203.0.113.9", false},    {"203.0.114.0", true},       {"223.255.255.255", true},
        {"224.0.0.1", false},      {"239.255.255.255", false},  {"240.0.0.0", false},
        {"254.254.254.254", false},
    };
    // Each excluded block is tried at its edges, with the address just outside it on either side.
    for (const auto& c : cases) EXPECT_EQ(IsPublicUnicast(*ParseDottedQuad(c.address)), c.isPublic) << c.address;
}

struct RangeCase {
    const char* range;
    int prefix;
    std::vector<float> draws;
    const char* expected;
    // The number of draws the call should take; free octets take draws, and fixed ones take none.
    std::size_t drawsUsed;
};

TEST(RandomAddress, StaysInsideTheTargetRangeAndAvoids0And255WhereItCan) {
    const RangeCase cases[] = {
        {"127.0.0.0", 8, {0.0f, 0.5f, kTop}, "127.1.128.254", 3},
        {"127.9.9.9", 8, {0.0f, 0.0f, 0.0f}, "127.1.1.1", 3},  // host bits of the range do not count
        {"198.51.100.0", 24, {0.0f}, "198.51.100.1", 1},
        {"198.51.100.0", 24, {kTop}, "198.51.100.254", 1},
        {"203.0.113.4", 30, {0.0f}, "203.0.113.4", 1},
        {"203.0.113.4", 30, {kTop}, "203.0.113.7", 1},
        {"203.0.113.254", 31, {0.5f}, "203.0.113.254", 1},  // .255 left out
        {"203.0.113.0", 31, {0.5f}, "203.0.113.1", 1},      // .0 left out
        {"203.0.113.77", 32, {}, "203.0.113.77", 0},
        {"10.0.0.0", 12, {0.0f, 0.0f, 0.0f}, "10.1.1.1", 3},  // a partly free octet avoids 0 too
        {"0.0.0.0", 0, {0.0f, 0.0f, kTop, kTop}, "1.1.254.254", 4},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.range) + "/" + std::to_string(c.prefix));
        FakeRandom random;
        random.script.assign(c.draws.begin(), c.draws.end());
        // The sentinel lets the leftover count show whether any extra draw happened.
        random.script.push_back(0.5f);  // a sentinel that must stay unread
        EXPECT_EQ(MakeRandomAddress(random, TargetRange{*ParseDottedQuad(c.range), c.prefix}), c.expected);
        EXPECT_EQ(random.script.size(), c.draws.size() - c.drawsUsed + 1);
    }
}

TEST(EchoPayload, OneDigitFor1To9AndTwoFor10To98) {
    for (int n = 1; n <= 98; ++n) {
        FakeRandom random;
        // The payload fits 1 + floor(r × 98): with r = (n − 0.5) / 98, floor(r × 98) is n − 1.
        random.script = {(static_cast<float>(n) - 0.5f) / 98.0f};
        const std::string payload = MakeEchoPayload(random);
        EXPECT_EQ(payload, std::to_string(n));
        EXPECT_EQ(payload.size(), n < 10 ? 1u : 2u);
    }
}

TEST(PingAddress, SendsOneEchoWithThePayloadAndTheHalfSecondTimeOut) {
    FakeRandom random;
    random.script = {(42.0f - 0.5f) / 98.0f};
    FakeClock clock;
    FakeLoop loop{clock};
    FakeProbe probe{loop};
    probe.statuses = {ipstatus::kDestHostUnreachable};
    // The probe's scripted status is passed back unchanged.
    EXPECT_EQ(PingAddress(probe, random, "203.0.113.9"), ipstatus::kDestHostUnreachable);
    ASSERT_EQ(probe.sent.size(), 1u);
    EXPECT_EQ(probe.sent[0].address, 0xCB007109u);
    EXPECT_EQ(probe.sent[0].payload, "42");
    EXPECT_EQ(probe.sent[0].timeoutMs, 500);
}

TEST(PingAddress, ABadAddressGivesMinusOneAndLeavesTheProbeAlone) {
    FakeClock clock;
    FakeLoop loop{clock};
    FakeProbe probe{loop};
    // The texts fail on a non-digit, an octet over 255, three parts, a leading zero, a leading
    // space and a hex prefix.
    for (const char* text : {"1.2.3.x", "1.2.3.256", "1.2.3", "01.2.3.4", " 1.2.3.4", "0x01.2.3.4"}) {
        SCOPED_TRACE(text);
        FakeRandom random;
        random.script = {0.5f, 0.25f};  // one for the payload; the second must stay unread
        EXPECT_EQ(PingAddress(probe, random, text), ipstatus::kBadAddress);
        // The payload is drawn before the address is looked at, as for a good one.
        EXPECT_EQ(random.script.size(), 1u);
        // One probe serves every text, so an empty list means none of them sent anything.
        EXPECT_TRUE(probe.sent.empty());
    }
}

}  // namespace
}  // namespace kolt::test

#include <gtest/gtest.h>

#include <array>
#include <bitset>

#include "fakes.h"
#include "ping/ping_address.h"
#include "ping/target_address.h"

namespace kolt::test {
namespace {

constexpr float kTop = 0.999999f;  // the largest draw the tests use

TEST(RandomAddress, OneDrawPerOctetFirstOctetFirst) {
    FakeRandom random;
    random.script = {0.0f, 0.5f, kTop, 0.25f, 0.75f};
    EXPECT_EQ(MakeRandomAddress(random), "1.128.254.64");
    EXPECT_EQ(random.script.size(), 1u);
}

TEST(RandomAddress, EveryOctetFrom1To254OccursInEveryPositionAndNothingElse) {
    FakeRandom random;
    std::array<std::bitset<256>, 4> seen{};
    for (int i = 0; i < 20000; ++i) {
        const auto address = ParseDottedQuad(MakeRandomAddress(random));
        ASSERT_TRUE(address.has_value());
        for (int position = 0; position < 4; ++position) seen[position].set((*address >> (24 - 8 * position)) & 0xFF);
    }
    for (int position = 0; position < 4; ++position) {
        SCOPED_TRACE(position);
        EXPECT_FALSE(seen[position][0]);
        EXPECT_FALSE(seen[position][255]);
        EXPECT_EQ(seen[position].count(), 254u);
    }
}

struct RangeCase {
    const char* range;
    int prefix;
    std::vector<float> draws;
    const char* expected;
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
        random.script.push_back(0.5f);  // a sentinel that must stay unread
        EXPECT_EQ(MakeRandomAddress(random, TargetRange{*ParseDottedQuad(c.range), c.prefix}), c.expected);
        EXPECT_EQ(random.script.size(), c.draws.size() - c.drawsUsed + 1);
    }
}

TEST(EchoPayload, OneDigitFor1To9AndTwoFor10To98) {
    for (int n = 1; n <= 98; ++n) {
        FakeRandom random;
        random.script = {(static_cast<float>(n) - 0.5f) / 98.0f};
        const std::string payload = MakeEchoPayload(random);
        EXPECT_EQ(payload, std::to_string(n));
        EXPECT_EQ(payload.size(), n < 10 ? 1u : 2u);
    }
}

TEST(PingAddress, SendsOneEchoWithThePayloadAndTheHalfSecondTimeOut) {
    FakeRandom random;
    random.script = {(42.0f - 0.5f) / 98.0f};
    FakeProbe probe;
    probe.statuses = {ipstatus::kDestHostUnreachable};
    EXPECT_EQ(PingAddress(probe, random, "203.0.113.9"), ipstatus::kDestHostUnreachable);
    ASSERT_EQ(probe.sent.size(), 1u);
    EXPECT_EQ(probe.sent[0].address, 0xCB007109u);
    EXPECT_EQ(probe.sent[0].payload, "42");
    EXPECT_EQ(probe.sent[0].timeoutMs, 500);
}

TEST(PingAddress, ABadAddressGivesMinusOneAndLeavesTheProbeAlone) {
    FakeRandom random;
    random.script = {0.5f, 0.25f};
    FakeProbe probe;
    for (const char* text : {"1.2.3.x", "1.2.3.256", "1.2.3", "01.2.3.4", " 1.2.3.4", "0x01.2.3.4"}) {
        EXPECT_EQ(PingAddress(probe, random, text), ipstatus::kBadAddress) << text;
    }
    EXPECT_TRUE(probe.sent.empty());
    EXPECT_EQ(probe.starts + probe.stops, 0);
    // The payload is drawn before the address is looked at, as for a good one.
    EXPECT_TRUE(random.script.empty());
}

}  // namespace
}  // namespace kolt::test

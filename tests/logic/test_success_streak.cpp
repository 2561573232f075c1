// The success-streak monitor: five success remarks in a row end the run.
#include <gtest/gtest.h>

#include "fakes.h"
#include "ping/success_streak.h"

namespace kolt::test {
namespace {

// CaseDoesNotMatter shows this remark is matched without regard to letter case.
const std::string kSuccess = "Ping - Hello!";

struct StreakCase {
    const char* name;
    std::vector<std::optional<std::string>> remarks;
    bool down;
};

class StreakSequences : public ::testing::TestWithParam<StreakCase> {};

// Each case feeds its remarks in order into a new Harness and checks only the final
// connectionDown.
TEST_P(StreakSequences, SetConnectionDownOnlyAfterFiveSuccessesInARow) {
    Harness h;
    for (const auto& remark : GetParam().remarks) CheckSuccessStreak(h.ctx, remark);
    EXPECT_EQ(h.state.connectionDown, GetParam().down);
}

// The remarks fill a ring of five marks, and the position moves on with every remark. In
// FiveAfterABreak, positions 0 and 2 to 4 hold successes and 1 holds the break. The sixth remark
// wraps to 0 and the seventh overwrites 1, so all five marks are successes. A one-character or
// absent remark leaves the older mark, while a seven-character one replaces it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreakSequences,
    ::testing::Values(
        StreakCase{"FourThenTimeOut", {kSuccess, kSuccess, kSuccess, kSuccess, "That ping went on vacation"}, false},
        StreakCase{"Five", {kSuccess, kSuccess, kSuccess, kSuccess, kSuccess}, true},
        StreakCase{"CaseDoesNotMatter", {"PING - hello!", kSuccess, kSuccess, "ping - HELLO!", kSuccess}, true},
        // A short remark advances the position but keeps the older mark there.
        StreakCase{"ShortRemarkKeepsOlderHello",
                   {kSuccess, kSuccess, kSuccess, kSuccess, kSuccess, " ", kSuccess, kSuccess, kSuccess, kSuccess},
                   true},
        StreakCase{"AbsentRemarkKeepsOlderHello",
                   {kSuccess, kSuccess, kSuccess, kSuccess, kSuccess, std::nullopt, kSuccess, kSuccess, kSuccess, kSuccess},
                   true},
        StreakCase{"SevenCharactersBreakIt",
                   {kSuccess, kSuccess, kSuccess, kSuccess, kSuccess, "1234567", kSuccess, kSuccess, kSuccess, kSuccess},
                   false},
        StreakCase{"FiveAfterABreak",
                   {kSuccess, "Bad packet format", kSuccess, kSuccess, kSuccess, kSuccess, kSuccess}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Seven remarks leave the position at 7 mod 5 = 2. Once the ring is full of successes, every
// further success logs the line again.
TEST(SuccessStreak, PositionWrapsAndTheLogEntryRepeatsWhileTheRingIsFull) {
    Harness h;
    h.state.loggingOn = true;
    for (int i = 0; i < 7; ++i) CheckSuccessStreak(h.ctx, kSuccess);
    EXPECT_EQ(h.state.streakPos, 2);
    ASSERT_EQ(h.log.lines.size(), 3u);  // after the 5th, 6th and 7th
    EXPECT_NE(h.log.lines[0].find("-Kolt Ruduzo-5 successful pings in a row usually means the connection has been "
                                  "terminated."),
              std::string::npos);
}

// Only streakPos and connectionDown are reset, so four successes are still in the ring. A single
// success at position 0 makes five again.
TEST(SuccessStreak, ASecondRunEndsAfterItsFirstSuccessBecauseTheRingCarriesOver) {
    Harness h;
    for (int i = 0; i < 5; ++i) CheckSuccessStreak(h.ctx, kSuccess);
    ASSERT_TRUE(h.state.connectionDown);
    // Start: the position is reset, the ring is not.
    h.state.streakPos = 0;
    h.state.connectionDown = false;
    CheckSuccessStreak(h.ctx, kSuccess);
    EXPECT_TRUE(h.state.connectionDown);

    // A first remark of another kind breaks it instead.
    h.state.streakPos = 0;
    // A different remark at position 0 replaces that success, so the ring no longer holds five.
    CheckSuccessStreak(h.ctx, "No one answered at all");
    EXPECT_FALSE(h.state.connectionDown);
}

}  // namespace
}  // namespace kolt::test

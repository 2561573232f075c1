// The result tally: its slots, its kinds and their counts.
#include <gtest/gtest.h>

#include <vector>
#include "fakes.h"
#include "ping/tally.h"

namespace kolt::test {
namespace {

// InitTally runs in the constructor, so each test starts with slots 0 to 39 free.
class Tally : public ::testing::Test {
protected:
    Tally() { InitTally(state); }

    // A free slot holds text "XXX", count 0 and code -1.
    void ExpectFree(int from, int to) const {
        for (int i = from; i <= to; ++i) {
            EXPECT_EQ(state.resultTally[i].text, "XXX") << "slot " << i;
            EXPECT_EQ(state.resultTally[i].count, 0) << "slot " << i;
            EXPECT_EQ(state.resultTally[i].code, -1) << "slot " << i;
        }
    }
    // Slot 40 keeps an empty text and zeros, because InitTally does not fill it and RecordResult
    // never claims it.
    void ExpectSlot40Untouched() const {
        EXPECT_EQ(state.resultTally[40].text, "");
        EXPECT_EQ(state.resultTally[40].count, 0);
        EXPECT_EQ(state.resultTally[40].code, 0);
    }

    AppState state;
};

// InitTally also clears a start time, total and kind count left from an earlier run, and makes a
// used slot free again.
TEST_F(Tally, InitPreparesFortySlotsAndForgetsTheStart) {
    state.startTime = 12345;
    state.tallyTotal = 9;
    state.tallyKinds = 2;
    state.resultTally[0] = {-1, "No one at that IP", 9};
    InitTally(state);
    EXPECT_FALSE(state.startTime.has_value());
    EXPECT_EQ(state.tallyTotal, 0);
    EXPECT_EQ(state.tallyKinds, 0);
    ExpectFree(0, 39);
    ExpectSlot40Untouched();
}

struct MixedCase {
    std::vector<std::optional<std::string>> remarks;
    const char* slot0Kind;
    int slot0Count;
    const char* slot1Kind;
    int slot1Count;
};

// The slot order follows the first appearance of each kind. In the second case, the absent remark
// counts as "No one at that IP" along with the quip, which gives 2 against 3 successes.
TEST_F(Tally, MixedResultsClaimSlotsInTheOrderTheKindsFirstAppear) {
    const std::optional<std::string> hello = "Ping - Hello!";
    const std::optional<std::string> quip = "The printer can sense fear";
    const MixedCase cases[] = {
        {{hello, quip, hello, quip, hello}, "A real live computer!", 3, "No one at that IP", 2},
        {{quip, hello, hello, std::nullopt, hello}, "No one at that IP", 2, "A real live computer!", 3},
    };
    for (const auto& c : cases) {
        // The fixture's state is shared across the cases, so each case starts over.
        InitTally(state);
        for (const auto& remark : c.remarks) RecordResult(state, remark);
        EXPECT_EQ(state.resultTally[0].text, c.slot0Kind);
        EXPECT_EQ(state.resultTally[0].count, c.slot0Count);
        EXPECT_EQ(state.resultTally[1].text, c.slot1Kind);
        EXPECT_EQ(state.resultTally[1].count, c.slot1Count);
        EXPECT_EQ(state.tallyKinds, 2);
        EXPECT_EQ(state.tallyTotal, 5);
        ExpectFree(2, 39);
        ExpectSlot40Untouched();
    }
}

// Only the success remark, in any mix of case, is a live computer. A missing letter, extra or
// missing spaces, an empty remark or an absent one all count as "No one at that IP".
TEST_F(Tally, OnlyTheSuccessRemarkInAnyCaseCountsAsALiveComputer) {
    struct Case {
        std::optional<std::string> remark;
        const char* kind;
    };
    const Case cases[] = {
        {"Ping - Hello!", "A real live computer!"},  {"PING - HELLO!", "A real live computer!"},
        {"ping - hello!", "A real live computer!"},  {"pInG - HeLlO!", "A real live computer!"},
        {"Ping - Hello", "No one at that IP"},       {" Ping - Hello!", "No one at that IP"},
        {"Ping - Hello! ", "No one at that IP"},     {"Ping-Hello!", "No one at that IP"},
        {"", "No one at that IP"},                   {std::nullopt, "No one at that IP"},
        {" ", "No one at that IP"},                  {"Ping - WELL, THAT DIDN'T WORK", "No one at that IP"},
    };
    for (const auto& c : cases) {
        InitTally(state);
        RecordResult(state, c.remark);
        EXPECT_EQ(state.resultTally[0].text, c.kind) << c.remark.value_or("(none)");
        EXPECT_EQ(state.resultTally[0].count, 1);
    }
}

// RecordResult finds a slot by its kind text, not its position. After the swap, the success goes
// to slot 1 (count 2) and the quip in slot 0 stays at 1.
TEST_F(Tally, ResultsFindTheirSlotWhateverOrderTheStatusWindowLeftThemIn) {
    RecordResult(state, "Ping - Hello!");
    RecordResult(state, "quip");
    std::swap(state.resultTally[0], state.resultTally[1]);
    RecordResult(state, "Ping - Hello!");
    EXPECT_EQ(state.resultTally[1].text, "A real live computer!");
    EXPECT_EQ(state.resultTally[1].count, 2);
    EXPECT_EQ(state.resultTally[0].count, 1);
    EXPECT_EQ(state.tallyKinds, 2);
    EXPECT_EQ(state.tallyTotal, 3);
    ExpectFree(2, 39);
}

// With all 40 usable slots taken, a new kind is not recorded: the total and kind count stay as
// they were and slot 40 is left alone.
TEST_F(Tally, AFullTableNeverClaimsTheLastSlot) {
    for (int i = 0; i < 40; ++i) state.resultTally[i] = {-1, "kind " + std::to_string(i), 10};
    state.tallyKinds = 40;
    state.tallyTotal = 400;
    RecordResult(state, "Ping - Hello!");
    EXPECT_EQ(state.tallyTotal, 400);
    EXPECT_EQ(state.tallyKinds, 40);
    ExpectSlot40Untouched();
}

}  // namespace
}  // namespace kolt::test

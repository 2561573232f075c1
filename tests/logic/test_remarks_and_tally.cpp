/*
 * Tests the two steps that follow a ping. GetStatusRemark turns a status code into a fixed remark,
 * into a quip drawn from the table, or, for status 11010, into a story picked by the clock's
 * second. RecordResult counts each remark into a tally of kinds. The remark fixture fills the quip
 * table first and spots a drawn quip by its text and by the fresh stamp left on its row. The tally
 * fixture starts from InitTally, which frees slots 0 to 39 and leaves slot 40 alone.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "fakes.h"
#include "ping/remarks.h"
#include "ping/tally.h"
#include "remarks/quips.h"

namespace kolt::test {
namespace {

// A filled table is needed, and the set of its texts lets a test tell a quip from a fixed remark.
class StatusRemarks : public ::testing::Test {
protected:
    StatusRemarks() {
        h.state.humanName = "CLYDE";
        InitQuips(h.state, h.clock);
        for (int slot = 1; slot <= 406; ++slot) quipTexts.insert(h.state.quipTable[slot].text);
    }

    // Slots handed out at this moment.
    int QuipsDrawnNow() const {
        // A draw stamps its row with the current time while a fill stamps rows in the past, so,
        // with the clock still, rows matching now are those drawn since the fill.
        int n = 0;
        for (const QuipSlot& slot : h.state.quipTable) n += slot.lastUsed == h.clock.now();
        return n;
    }

    Harness h;
    std::set<std::string> quipTexts;
};

struct FixedRemarkCase {
    std::int32_t status;
    const char* remark;
};

TEST_F(StatusRemarks, FixedRemarksForTheirStatuses) {
    // Several statuses share a remark, and codes with no remark of their own, such as 12000, -2
    // and 1, all fall to the same default.
    const FixedRemarkCase cases[] = {
        {0, "Ping - Hello!"},
        {-1, "Bad packet format"},
        {257, "NO! Campy is NOT compatible with Dura-Ace"},
        {500, "That ping went into Web Never-Never Land"},
        {11001, "The buffer is too small"},
        {11006, "You aren't paying me enough to do this"},
        {11007, "Bad parameter, ping died"},
        {11008, "Possible hardware problem"},
        {11009, "That ping went on vacation"},
        {11011, "Are mountains where maps are folded?"},
        {11012, "Are mountains where maps are folded?"},
        {11013, "TCP/IP packet did not reach destination IP because it did not know it's ABC's, "
                "Special K's, or the meaning of 'XZZY'"},
        {11014, "TCP/IP packet did not reach destination IP because it did not know it's ABC's, "
                "Special K's, or the meaning of 'XZZY'"},
        {11015, "What?    NO.    I am NOT going THERE"},
        {11016, "OOPS, missed my feed in the marrowick"},
        {11020, "Mom! my MTU changed"},
        {11021, "Mom! my MTU changed"},
        {11022, "Ping - WELL, THAT DIDN'T WORK"},
        {11023, "Ping - WELL, THAT DIDN'T WORK"},
        {11050, "AAAAHH!!! I am getting dropped while spun out in a 54x11"},
        {11255, "OKAY!!  HI!   I am... WAITING!!!"},
        {11017, "Looks like that little piggy went to market"},
        {11019, "Looks like that little piggy went to market"},
        {11024, "Looks like that little piggy went to market"},
        {11049, "Looks like that little piggy went to market"},
        {11051, "Looks like that little piggy went to market"},
        {11254, "Looks like that little piggy went to market"},
        {12000, "Looks like that little piggy went to market"},
        {-2, "Looks like that little piggy went to market"},
        {1, "Looks like that little piggy went to market"},
    };
    for (const auto& c : cases) {
        // Each case gets one fresh number; if it is still there afterwards, the status was
        // answered without a draw.
        h.random.script = {0.5f};
        EXPECT_EQ(GetStatusRemark(h.ctx, c.status), c.remark) << "status " << c.status;
        EXPECT_EQ(h.random.script.size(), 1u) << "status " << c.status << " drew a quip";
    }
    EXPECT_EQ(QuipsDrawnNow(), 0);
}

TEST_F(StatusRemarks, UnreachableDestinationsAreAnsweredWithAQuip) {
    // The clock never moves here, so each status must add exactly one row stamped now.
    for (std::int32_t status : {11002, 11003, 11004, 11005}) {
        const int before = QuipsDrawnNow();
        const std::string remark = GetStatusRemark(h.ctx, status);
        EXPECT_TRUE(quipTexts.count(remark)) << status << ": " << remark;
        EXPECT_EQ(QuipsDrawnNow(), before + 1) << status;
    }
}

enum class TimeOutAnswer { FirstStory, SecondStory, Quip };

TEST_F(StatusRemarks, ATimeOutIsAnsweredByTheSecondOfTheMinute) {
    for (int second = 0; second < 60; ++second) {
        SCOPED_TRACE(second);
        h.clock.Set(2024, 3, 9, 14, 21, second);
        // Refilling at each new second pushes earlier stamps into the past, so the count below
        // sees only this remark's draw.
        InitQuips(h.state, h.clock);
        // Seconds 3 to 5 bring the first story, 7 or 8 the second, and 6 and every other second a
        // quip; 14:21:06, for example, draws one.
        const TimeOutAnswer expected = second >= 3 && second <= 5   ? TimeOutAnswer::FirstStory
                                       : second == 7 || second == 8 ? TimeOutAnswer::SecondStory
                                                                    : TimeOutAnswer::Quip;
        const std::string remark = GetStatusRemark(h.ctx, 11010);
        switch (expected) {
            case TimeOutAnswer::FirstStory:
                EXPECT_EQ(remark, kFirstTimeOutAnecdote);
                break;
            case TimeOutAnswer::SecondStory:
                EXPECT_EQ(remark, kSecondTimeOutAnecdote);
                break;
            case TimeOutAnswer::Quip:
                EXPECT_TRUE(quipTexts.count(remark)) << remark;
                break;
        }
        EXPECT_EQ(QuipsDrawnNow(), expected == TimeOutAnswer::Quip ? 1 : 0)
            << "a quip is drawn only when one is shown";
    }
    EXPECT_NE(kFirstTimeOutAnecdote, kSecondTimeOutAnecdote);
    EXPECT_FALSE(quipTexts.count(std::string(kFirstTimeOutAnecdote)));
    EXPECT_FALSE(quipTexts.count(std::string(kSecondTimeOutAnecdote)));
}

TEST_F(StatusRemarks, BeforeAnyFillAQuipStatusStillGetsARemark) {
    AppState fresh;
    fresh.humanName = "CLYDE";
    Context ctx{fresh, h.view, h.svc};
    // This state's table was never filled, yet a quip status still returns the cry built from the
    // user's name.
    EXPECT_EQ(GetStatusRemark(ctx, 11003), "CLYDE, WHAT ARE YOU DOING\"");
}

// ---------------------------------------------------------------------------

class Tally : public ::testing::Test {
protected:
    Tally() { InitTally(state); }

    // A free slot reads "XXX" with count 0 and code -1.
    void ExpectFree(int from, int to) const {
        for (int i = from; i <= to; ++i) {
            EXPECT_EQ(state.resultTally[i].text, "XXX") << "slot " << i;
            EXPECT_EQ(state.resultTally[i].count, 0) << "slot " << i;
            EXPECT_EQ(state.resultTally[i].code, -1) << "slot " << i;
        }
    }
    // Slot 40 keeps its default empty text and zeros, showing that neither InitTally nor
    // RecordResult writes past slot 39.
    void ExpectSlot40Untouched() const {
        EXPECT_EQ(state.resultTally[40].text, "");
        EXPECT_EQ(state.resultTally[40].count, 0);
        EXPECT_EQ(state.resultTally[40].code, 0);
    }

    AppState state;
};

// Old totals, a start time and a used slot 0 are planted first, so that each reset can be seen.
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

TEST_F(Tally, MixedResultsClaimSlotsInTheOrderTheKindsFirstAppear) {
    const std::optional<std::string> hello = "Ping - Hello!";
    const std::optional<std::string> quip = "The printer can sense fear";
    // Slots follow the first appearance of each kind, not its count; in the second case the quip
    // takes slot 0, and the absent remark joins it, giving 2 against 3 live answers.
    const MixedCase cases[] = {
        {{hello, quip, hello, quip, hello}, "A real live computer!", 3, "No one at that IP", 2},
        {{quip, hello, hello, std::nullopt, hello}, "No one at that IP", 2, "A real live computer!", 3},
    };
    for (const auto& c : cases) {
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

// Only that exact text counts as live, in any case: a missing "!", an added space at either end or
// dropped spaces around the dash, and an empty or absent remark all count as no one.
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

// After the swap the live kind sits in slot 1; RecordResult finds it there by its kind, not by
// position, and adds to its count.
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

// All forty slots hold other kinds, so the live result has no room: it is dropped, neither total
// moves and slot 40 stays untouched.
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

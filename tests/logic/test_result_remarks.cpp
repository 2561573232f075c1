// The remark for each IP status.
#include <gtest/gtest.h>

#include <set>
#include <vector>
#include "fakes.h"
#include "ping/result_remarks.h"
#include "remarks/quips.h"

namespace kolt::test {
namespace {

// Fills the quip table once with the human name CLYDE. It keeps the texts of slots 1 through 406
// so a test can check that a remark is some quip without knowing which one.
class StatusRemarks : public ::testing::Test {
protected:
    StatusRemarks() {
        h.state.humanName = "CLYDE";
        InitQuips(h.state, h.clock);
        for (int slot = 1; slot <= 406; ++slot) quipTexts.insert(h.state.quipTable[slot].text);
    }

    // Slots handed out at this moment.
    int QuipsDrawnNow() const {
        int n = 0;
        // Adds each comparison as 0 or 1. The fake clock does not move within a test, so each slot
        // stamped during it adds one.
        for (const QuipSlot& slot : h.state.quipTable) n += slot.lastUsed == h.clock.now();
        return n;
    }

    Harness h;
    std::set<std::string> quipTexts;
};

// A status and the exact text it must produce, with no random draw.
struct FixedRemarkCase {
    std::int32_t status;
    const char* remark;
};

TEST_F(StatusRemarks, FixedRemarksForTheirStatuses) {
    // Statuses not given their own text (11017, 11024, 12000, -2, 1 and the like) all expect the
    // same fallback remark.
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
        // A single scripted random value: if the call drew a number the script would shrink, so a
        // size still at 1 shows no draw happened.
        h.random.script = {0.5f};
        EXPECT_EQ(GetStatusRemark(h.ctx, c.status), c.remark) << "status " << c.status;
        EXPECT_EQ(h.random.script.size(), 1u) << "status " << c.status << " drew a quip";
    }
    EXPECT_EQ(QuipsDrawnNow(), 0);
}

TEST_F(StatusRemarks, UnreachableDestinationsAreAnsweredWithAQuip) {
    // Each of these statuses must return a text from the quip table and stamp exactly one more
    // slot.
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
        // The clock is set to each second of one minute and the table is filled again. This gives
        // QuipsDrawnNow a fresh moment to count against. Seconds 3 to 5 expect the first story, 7
        // and 8 the second, and all others (0 to 2, 6, 9 to 59) a quip.
        h.clock.Set(2024, 3, 9, 14, 21, second);
        InitQuips(h.state, h.clock);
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
    // The two stories differ and neither is a quip text, so the Quip branch cannot pass on an
    // anecdote.
    EXPECT_NE(kFirstTimeOutAnecdote, kSecondTimeOutAnecdote);
    EXPECT_FALSE(quipTexts.count(std::string(kFirstTimeOutAnecdote)));
    EXPECT_FALSE(quipTexts.count(std::string(kSecondTimeOutAnecdote)));
}

TEST_F(StatusRemarks, BeforeAnyFillAQuipStatusStillGetsARemark) {
    // A state never passed to InitQuips, so its quip table was never filled. A quip status still
    // gets a remark, built from the human name.
    AppState fresh;
    fresh.humanName = "CLYDE";
    Context ctx{fresh, h.view, h.svc};
    EXPECT_EQ(GetStatusRemark(ctx, 11003), "CLYDE, WHAT ARE YOU DOING\"");
}

}  // namespace
}  // namespace kolt::test

// The web host table and its rested draw.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include "connect/web_hosts.h"
#include "fakes.h"

namespace kolt::test {
namespace {

// Slot 0 stays empty and never drawn. Slots 1 to 18 hold names, each stamped 10000 seconds ago so
// that all of them count as rested at the start. Three names repeat (one in slots 1, 3 and 5, one
// in 6 and 13, one in 9 and 12), so the 18 slots hold 18 - 2 - 1 - 1 = 14 distinct names.
TEST(WebHosts, FourteenNamesInTheSlotLayout) {
    Harness h;
    InitWebHosts(h.state, h.clock);
    const auto& w = h.state.webHosts;
    EXPECT_TRUE(w[0].hostName.empty());
    EXPECT_FALSE(w[0].lastUsed.has_value());
    std::map<std::string, std::vector<int>> slots;
    for (int i = 1; i <= 18; ++i) {
        slots[w[i].hostName].push_back(i);
        EXPECT_EQ(*w[i].lastUsed, h.clock.now() - 10000);
    }
    EXPECT_EQ(slots.size(), 14u);
    EXPECT_EQ(slots[w[1].hostName], (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(slots[w[6].hostName], (std::vector<int>{6, 13}));
    EXPECT_EQ(slots[w[9].hostName], (std::vector<int>{9, 12}));
}

TEST(WebHosts, ADrawnSlotRestsForMoreThanTenMinutes) {
    Harness h;
    InitWebHosts(h.state, h.clock, {"a", "b", "c"});  // slot 2 "b", slot 4 "a"
    // Each draw sits in the middle of a slot's eighteenth of the range, so rounding cannot move it
    // into a neighbouring slot.
    const float slot2 = 1.5f / 18;
    const float slot4 = 3.5f / 18;
    h.random.script = {slot2, slot2, slot4};
    EXPECT_EQ(PickWebHost(h.state, h.clock, h.random), "b");
    EXPECT_EQ(PickWebHost(h.state, h.clock, h.random), "a");  // slot 2 rests: drawn again
    h.clock.Advance(600);
    h.random.script = {slot2, 5.5f / 18};  // slot 6 "c"
    // The rest must be strictly longer than 600 seconds: at 600 slot 2 is skipped, and at 601 it
    // is drawn again.
    EXPECT_EQ(PickWebHost(h.state, h.clock, h.random), "c");  // exactly 600 s: slot 2 still rests
    h.clock.Advance(1);
    h.random.script = {slot2};
    EXPECT_EQ(PickWebHost(h.state, h.clock, h.random), "b");
}

TEST(WebHosts, EverySlotRestingTakesTheOneDrawnLongestAgo) {
    Harness h;
    InitWebHosts(h.state, h.clock);
    // Every slot was stamped within the last 100 seconds, so none has rested. Slot 7 is pushed
    // back to 500 seconds, making it the oldest; the fallback takes it and stamps it with the
    // current time.
    for (int i = 1; i <= 18; ++i) h.state.webHosts[i].lastUsed = h.clock.now() - 100 + i;
    h.state.webHosts[7].lastUsed = h.clock.now() - 500;
    EXPECT_EQ(PickWebHost(h.state, h.clock, h.random), h.state.webHosts[7].hostName);
    EXPECT_EQ(*h.state.webHosts[7].lastUsed, h.clock.now());
}

}  // namespace
}  // namespace kolt::test

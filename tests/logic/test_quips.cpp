/*
 * Tests the quip table and its draw: InitQuips fills slots 1 to 406 with texts, some with the
 * user's name woven in, and stamps them all as long unused, while GetQuip turns a random number
 * into a slot, hands that row out and stamps it with the clock's time. A row stamped 360 seconds
 * ago or less rests, and hitting it costs another draw. When the draws keep landing on resting
 * rows, the row that rested longest is handed out instead. Slot 0 is never filled or handed out.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "fakes.h"
#include "remarks/quips.h"

namespace kolt::test {
namespace {

// Number of drawable rows; the table also has slot 0, so indices run from 0 to 406.
constexpr int kSlots = 406;

// The draw that lands on a given slot.
float DrawFor(int slot) {
    // Aims at the middle of the slot's interval, so r·406 equals slot − 0.5: slot 1 gives 0.5/406
    // ≈ 0.00123, well away from the edges where float rounding could tip into a neighbour.
    return (static_cast<float>(slot) - 0.5f) / kSlots;
}

// A source stuck on one number, as a broken generator would be.
class StuckRandom : public RandomSource {
public:
    explicit StuckRandom(float r) : r_(r) {}
    float next() override {
        ++draws;
        return r_;
    }
    int draws = 0;

private:
    float r_;
};

class Quips : public ::testing::Test {
protected:
    // The name is set before any fill, since a fill copies it into the composed rows.
    Quips() { h.state.humanName = "CLYDE"; }

    std::string Quip() { return GetQuip(h.state, h.clock, h.random); }
    std::optional<Seconds> LastUsed(int slot) const { return h.state.quipTable[slot].lastUsed; }
    // Scans slots 0 to 406 inclusive, so a stamp on slot 0 would show up too.
    std::vector<int> SlotsUsedAt(Seconds t) const {
        std::vector<int> slots;
        for (int i = 0; i <= kSlots; ++i) {
            if (LastUsed(i) == t) slots.push_back(i);
        }
        return slots;
    }

    Harness h;
};

TEST_F(Quips, FillGivesEveryRowAnEligibleTextAndLeavesSlotZeroEmpty) {
    ASSERT_TRUE(InitQuips(h.state, h.clock));
    const Seconds now = h.clock.now();
    EXPECT_EQ(h.state.quipTable[0].text, "");
    EXPECT_FALSE(LastUsed(0).has_value());

    std::map<std::string, int> copies;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string& text = h.state.quipTable[slot].text;
        SCOPED_TRACE(slot);
        EXPECT_FALSE(text.empty());
        EXPECT_LE(text.size(), 189u);
        EXPECT_EQ(text.find_first_of("\r\n\t"), std::string::npos);
        // Each row gets the same stamp, 15000 seconds before the fill and far past the 360-second
        // rest, so every row is eligible at once.
        EXPECT_EQ(LastUsed(slot), now - 15000);
        ++copies[text];
    }
    // The 406 rows hold 387 distinct texts: 369 appear once, 17 twice and one three times, and 369
    // + 34 + 3 = 406.
    EXPECT_EQ(copies.size(), 387u);

    std::map<int, std::vector<std::string>> byCount;
    for (const auto& [text, n] : copies) {
        if (n > 1) byCount[n].push_back(text);
    }
    EXPECT_EQ(byCount[2].size(), 17u);
    EXPECT_EQ(byCount[3], std::vector<std::string>{"Win without boasting and lose without excuse"});
    EXPECT_EQ(byCount.size(), 2u) << "no text may appear more than three times";
}

TEST_F(Quips, ComposedRowsWeaveTheNameInAtTheirSlots) {
    const std::map<int, std::string> composed = {
        {63, "CLYDE What does THAT red button do?"},
        {79, "CLYDE, I don't have a solution but I admire your problem"},
        {88, "CLYDE, I'm just here for moral support...ignore the gun"},
        {119, "CLYDE Don't push PLAY!  You will get us all killed!"},
        {143, "CLYDE, It looks like the gene pool could use a little chlorine"},
        {153, "CLYDE, Are you proof that evolution can go in reverse?"},
        {168, "CLYDE, I'm just here for moral support... ignore the gun"},
        {176, "CLYDE, you're a stinkin' quitter!"},
        {177, "Hey look, CLYDE couldn't take it any more!"},
        {178, "CLYDE, what's this? Leaving?   LOSER!"},
        {179, "CLYDE You're quitting?  Was it something I said?"},
        {180, "Thanks CLYDE, leave me with your mess"},
        {181, "Don't forget CLYDE, all computers wait at the same speed"},
        {183, "CLYDE, I smell a rat.  Did you bake it or fry it?"},
        {184, "CLYDE, it is better to die on your feet than to live on your knees"},
        {185, "CLYDE, pound forehead on keyboard to continue..."},
        {186, "CLYDE - It's okay, stressed is just desserts spelled backwards"},
        {187, "CLYDE >> FILE NOT FOUND.  Should I fake it? (Y/N)"},
        {189, "You are right CLYDE, California does have its faults"},
        {191, "Look at CLYDE.  HAH! Another smooth escape disguised as a dramatic exit."},
        {193, "Oh, CLYDE you're right, it really was the other wire...."},
        {196, "Yes, CLYDE, it took an hour to bury it. Damn thing kept moving."},
        {197, "Hey CLYDE.  It looks like you decided to show up for your funeral after all."},
        {198, "CLYDE, late as usual"},
        {199, "Oh darn, it's CLYDE"},
        {200, "Look, it's CLYDE!  God's gift to warthogs!"},
        {201, "Hey CLYDE Go find your own"},
        {202, "CLYDE, I'd have written sooner but I thought I owed you money"},
        {203, "CLYDE >> I'm at the corner of Walk and Don't Walk.  Where are you?"},
        {205, "Hey CLYDE,  If you can't beat me at this, try kickboxing"},
        {207, "Hey CLYDE,  Keep America Beautiful - swallow your beer cans. Thank you."},
        {209, "CLYDE, are the noises in my head bothering you?"},
        {210, "CLYDE - Crusoe got everything done by Friday.  Can you?"},
        {211, "CLYDE >> Always pillage BEFORE you burn."},
        {212, "No, CLYDE - smoke is SUPPOSED to come out..."},
        {217, "CLYDE, take my advice, because I don't use it anyway."},
    };
    // Exactly these 36 slots weave the name in; every other row must not contain it.
    ASSERT_EQ(composed.size(), 36u);
    InitQuips(h.state, h.clock);
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string& text = h.state.quipTable[slot].text;
        const auto it = composed.find(slot);
        if (it != composed.end()) {
            EXPECT_EQ(text, it->second) << "slot " << slot;
        } else {
            EXPECT_EQ(text.find("CLYDE"), std::string::npos) << "plain slot " << slot << ": " << text;
        }
    }
}

TEST_F(Quips, ANewNameShowsOnlyAfterTheNextFill) {
    InitQuips(h.state, h.clock);
    for (int slot = 1; slot <= 100; ++slot) h.random.script.push_back(DrawFor(slot));
    for (int i = 0; i < 100; ++i) Quip();

    // Renaming alone changes no row; the composed texts keep the old name until the next InitQuips
    // copies the new one in.
    h.state.humanName = "Marta";
    EXPECT_EQ(h.state.quipTable[199].text, "Oh darn, it's CLYDE");
    EXPECT_EQ(h.state.quipTable[180].text, "Thanks CLYDE, leave me with your mess");

    h.clock.Advance(10);
    InitQuips(h.state, h.clock);
    EXPECT_EQ(h.state.quipTable[199].text, "Oh darn, it's Marta");
    EXPECT_EQ(h.state.quipTable[180].text, "Thanks Marta, leave me with your mess");
    EXPECT_EQ(LastUsed(50), h.clock.now() - 15000) << "a fill makes every row eligible again";
}

TEST_F(Quips, EveryDrawMapsToItsSlotAndNeverToSlotZero) {
    InitQuips(h.state, h.clock);
    // Slot 0 made the most tempting row of all: filled, eligible and the oldest.
    const Seconds ancient = h.clock.now() - 1'000'000;
    // Slot 0 gets an ancient stamp and a text, so any path that reached it would pick it; the
    // checks below show that no draw or fall-back does.
    h.state.quipTable[0] = QuipSlot{"SLOT ZERO", ancient};
    for (int slot = 1; slot <= kSlots; ++slot) {
        h.random.script = {DrawFor(slot)};
        const std::string text = Quip();
        EXPECT_EQ(text, h.state.quipTable[slot].text);
        EXPECT_EQ(LastUsed(slot), h.clock.now()) << "slot " << slot;
    }
    // The ends of the draw: the smallest number is slot 1, the largest the last.
    h.clock.Advance(1000);
    h.random.script = {0.0f};
    EXPECT_EQ(Quip(), h.state.quipTable[1].text);
    h.random.script = {0.999999f};
    EXPECT_EQ(Quip(), h.state.quipTable[kSlots].text);
    // Everything rests now; the fall-back to the row that rested longest
    // passes slot 0 by as well.
    for (int i = 1; i <= kSlots; ++i) h.state.quipTable[i].lastUsed = h.clock.now();
    h.random.script = {0.0f};
    // The draw of 0.0 hits slot 1, which rests like every other row, so the answer comes from the
    // fall-back.
    EXPECT_NE(Quip(), "SLOT ZERO");
    EXPECT_EQ(LastUsed(0), ancient);
}

TEST_F(Quips, AHandedOutRowRestsForMoreThan360Seconds) {
    InitQuips(h.state, h.clock);
    const Seconds t = h.clock.now();
    h.random.script = {DrawFor(42)};
    Quip();
    ASSERT_EQ(LastUsed(42), t);

    // Exactly 360 s later it still rests: the draw moves on to the next number.
    h.clock.Advance(360);
    // The first two numbers hit slot 42, which still rests at exactly 360 s, and are thrown away;
    // the third lands on slot 7, and the empty script proves all three were used.
    h.random.script = {DrawFor(42), DrawFor(42), DrawFor(7)};
    EXPECT_EQ(Quip(), h.state.quipTable[7].text);
    EXPECT_EQ(LastUsed(42), t);
    EXPECT_EQ(LastUsed(7), t + 360);
    EXPECT_TRUE(h.random.script.empty());

    h.clock.Advance(1);
    h.random.script = {DrawFor(42)};
    EXPECT_EQ(Quip(), h.state.quipTable[42].text);
    EXPECT_EQ(LastUsed(42), t + 361);
}

TEST_F(Quips, WhenEveryRowRestsTheOneThatRestedLongestIsHandedOut) {
    InitQuips(h.state, h.clock);
    const Seconds now = h.clock.now();
    // Rows stamped 100 and 300 seconds ago both rest, so the draw can only fall back to the oldest
    // stamp.
    for (int slot = 1; slot <= kSlots; ++slot) h.state.quipTable[slot].lastUsed = now - 100;
    h.state.quipTable[250].lastUsed = now - 300;
    h.state.quipTable[251].lastUsed = now - 300;

    // Slots 250 and 251 tie, and the lower slot goes first; its fresh stamp then leaves 251 as the
    // oldest.
    EXPECT_EQ(Quip(), h.state.quipTable[250].text);
    EXPECT_EQ(LastUsed(250), now);
    EXPECT_EQ(Quip(), h.state.quipTable[251].text);
    EXPECT_EQ(SlotsUsedAt(now), (std::vector<int>{250, 251}));
}

TEST_F(Quips, ASourceThatKeepsHittingRestingRowsCannotHangTheDraw) {
    InitQuips(h.state, h.clock);
    const Seconds now = h.clock.now();
    for (int slot = 1; slot <= kSlots; ++slot) h.state.quipTable[slot].lastUsed = now;
    h.state.quipTable[300].lastUsed = now - 361;  // the only eligible row

    // The stuck number keeps hitting resting slot 10, so the result must come from the fall-back,
    // here slot 300, the only eligible and oldest row.
    StuckRandom stuck(DrawFor(10));
    EXPECT_EQ(GetQuip(h.state, h.clock, stuck), h.state.quipTable[300].text);
    EXPECT_GT(stuck.draws, 0);
}

TEST_F(Quips, BeforeTheFirstFillTheDrawCriesOutForTheUser) {
    // With no fill the table is empty, yet the draw still stamps slot 5 and returns a cry built
    // from the user's name.
    h.random.script = {DrawFor(5)};
    EXPECT_EQ(Quip(), "CLYDE, WHAT ARE YOU DOING\"");
    EXPECT_EQ(LastUsed(5), h.clock.now());
    EXPECT_EQ(SlotsUsedAt(h.clock.now()), std::vector<int>{5});
}

}  // namespace
}  // namespace kolt::test

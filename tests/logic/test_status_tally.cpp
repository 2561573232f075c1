// The status window's rules: share texts, the order of the rows, the cut
// of long kinds and the layout numbers.
#include <gtest/gtest.h>

#include "status/status_tally.h"

namespace kolt {
namespace {

struct ShareCase {
    std::int32_t count;
    std::int32_t total;
    const char* expected;
};

// The quotient's text keeps six characters and is then shown as a percent with two decimals. For
// example, 1/3 = 0.33333 gives "0.3333" and so "33.33%". 12/100000 = 0.00012 gives "0.0001" and so
// "0.01%". -1/3 gives "-0.333" and so "-33.30%". A total of 0 gives "0.00%".
TEST(ShareText, CutsAfterFourDecimalsOfTheQuotient) {
    const ShareCase cases[] = {
        {1, 3, "33.33%"},      {2, 3, "66.66%"},  // cut, not rounded
        {1, 8, "12.50%"},      {5, 5, "100.00%"}, {3, 4, "75.00%"},
        {1, 2, "50.00%"},      {1, 7, "14.28%"},  {1, 10000, "0.01%"},
        {12, 100000, "0.01%"},                                         // 0.00012 keeps its 0.0001
        {1, 20000, "0.00%"},   {1, 2147483647, "0.00%"},               // below 0.0001
        {0, 5, "0.00%"},       {3, 0, "0.00%"},                         // no total: nothing to divide
        {2147483647, 2147483647, "100.00%"},
        // Counts a tally never holds keep the same rule: six characters.
        {3, 2, "150.00%"},     {1234567, 100, "1234500.00%"},         // "12345."
        {2147483647, 1, "21474800.00%"},                               // "214748"
        {-1, 3, "-33.30%"},    {-1, 20000, "0.00%"},
    };
    for (const ShareCase& c : cases) {
        EXPECT_EQ(ShareText(c.count, c.total), c.expected) << c.count << " of " << c.total;
    }
}

// The third argument replaces the decimal point in the output.
TEST(ShareText, UsesTheGivenDecimalPoint) { EXPECT_EQ(ShareText(1, 3, ","), "33,33%"); }

// Builds a state whose slots are all free (code -1, text "XXX", count 0) and whose last slot is
// empty, as InitTally leaves them. The given kinds fill slots from 0 in order, and tallyTotal is
// the sum of their counts.
AppState TallyOf(std::initializer_list<std::pair<const char*, std::int32_t>> slots) {
    AppState state;
    for (auto& slot : state.resultTally) slot = {-1, "XXX", 0};
    state.resultTally[kTallySlots - 1] = {0, "", 0};
    int i = 0;
    for (const auto& [text, count] : slots) {
        state.resultTally[i++] = {-1, text, count};
        state.tallyTotal += count;
    }
    state.tallyKinds = i;
    return state;
}

// The sort is stable and goes from biggest to smallest: b and e (5 each) keep their given order,
// and so do a and c (2 each).
TEST(SortTallyByCount, BiggestFirstAndEqualCountsKeepTheirOrder) {
    AppState state = TallyOf({{"a", 2}, {"b", 5}, {"c", 2}, {"d", 9}, {"e", 5}});
    SortTallyByCount(state);
    std::string order;
    for (int i = 0; i < 5; ++i) order += state.resultTally[i].text + std::to_string(state.resultTally[i].count);
    EXPECT_EQ(order, "d9b5e5a2c2");
    EXPECT_EQ(state.resultTally[5].text, "XXX");  // free slots untouched
    EXPECT_EQ(state.resultTally[kTallySlots - 1].text, "");
}

// TallyRowsInUse gives kTallySlots for a tallyKinds of 1000 and 0 for a negative one. Even with
// 1000, the sort still puts b (2) ahead of a (1).
TEST(SortTallyByCount, NeverReachesPastTheTable) {
    AppState state = TallyOf({{"a", 1}, {"b", 2}});
    state.tallyKinds = 1000;
    SortTallyByCount(state);
    EXPECT_EQ(state.resultTally[0].text, "b");
    EXPECT_EQ(TallyRowsInUse(state), kTallySlots);
    state.tallyKinds = -3;
    EXPECT_EQ(TallyRowsInUse(state), 0);
}

// The answered kind is shown as "Number of real IPs pinged". Its share is 9 of 3+9+4 = 16, so
// 0.5625 gives "56.25%". The long kind is cut to 35 characters only in the row.
TEST(StatusRows, ShowTheAnsweredKindInItsOwnWordsAndCutLongKinds) {
    const std::string longKind = "Destination host unreachable, said the router, twice";
    AppState state = TallyOf({{"No one at that IP", 3}, {"A real live computer!", 9}, {longKind.c_str(), 4}});
    SortTallyByCount(state);
    const std::vector<StatusRow> rows = StatusRows(state);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].kind, "Number of real IPs pinged");
    EXPECT_TRUE(rows[0].answered);
    EXPECT_EQ(rows[0].count, "9");
    EXPECT_EQ(rows[0].share, "56.25%");
    EXPECT_EQ(rows[1].kind, longKind.substr(0, 35));
    EXPECT_FALSE(rows[1].answered);
    EXPECT_EQ(rows[2].kind, "No one at that IP");
    EXPECT_EQ(state.resultTally[1].text, longKind);  // the tally keeps the whole text
}

// The kind text must match exactly to count as answered: a change of case or a trailing space is
// enough to leave a row not green.
TEST(StatusRows, OnlyTheExactAnsweredTextIsGreen) {
    AppState state = TallyOf({{"a real live computer!", 1}, {"A real live computer! ", 1}});
    for (const StatusRow& row : StatusRows(state)) EXPECT_FALSE(row.answered) << row.kind;
}

// The window is 1400 plus 250 per kind: 2 kinds give 1900, and 40 kinds give 1400 + 10000 = 11400.
// The grid takes 250 per kind, so 2 kinds give 500.
TEST(StatusLayout, GrowsByARowHeightPerKind) {
    const StatusLayout two = StatusLayoutFor(2);
    EXPECT_EQ(two.windowHeight, 1900);
    EXPECT_EQ(two.gridHeight, 500);
    EXPECT_EQ(two.exitButtonTop, 1100);
    EXPECT_EQ(StatusLayoutFor(40).windowHeight, 11400);
}

}  // namespace
}  // namespace kolt

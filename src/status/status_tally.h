// What the status window shows of the result tally: the order of the rows,
// their texts and the window's layout numbers. No Qt here, so the rules can
// be tested on their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/base/app_state.h"
#include "ping/result_kinds.h"

namespace kolt {

inline constexpr const char* kStatusCaption = "Ruduzo Status";
inline constexpr const char* kNoPingsYet = "No Pings Yet";
inline constexpr const char* kAnsweredRowText = "Number of real IPs pinged";
inline constexpr std::size_t kKindCutChars = 35;

// The slots in use, never more than the table holds.
int TallyRowsInUse(const AppState& state);

// Orders the slots in use by count, biggest first. Equal counts keep their
// order, and the order stays after the window has gone: counting finds its
// slot by text, so nothing else minds.
void SortTallyByCount(AppState& state);

// A share of all results as "0.00%": the quotient is written with 15
// significant digits and cut after its sixth character, so 2 of 3 shows
// 66.66%, not 66.67%. A share too small to show a digit in that cut
// (below 0.0001) shows as 0.00%, and so does a tally with no total.
std::string ShareText(std::int32_t count, std::int32_t total, const std::string& decimalPoint = ".");

struct StatusRow {
    std::string kind;  // as shown: cut, or the answered kind's own wording
    std::string count;
    std::string share;
    bool answered = false;  // drawn green and bold
};

// One row per slot in use, in the tally's present order.
std::vector<StatusRow> StatusRows(const AppState& state, const std::string& decimalPoint = ".");

// Sizes in twips for n rows.
struct StatusLayout {
    int windowHeight;
    int gridHeight;
    int exitButtonTop;
};
StatusLayout StatusLayoutFor(int rows);

}  // namespace kolt

#include "status/status_tally.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "app/base/text.h"

namespace kolt {

int TallyRowsInUse(const AppState& state) {
    return std::clamp<int>(state.tallyKinds, 0, kTallySlots);
}

void SortTallyByCount(AppState& state) {
    const int n = TallyRowsInUse(state);
    // Text and count travel together; a slot's code is the same in every
    // claimed slot and stays where it is.
    std::vector<std::pair<std::string, std::int32_t>> rows;
    rows.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) rows.emplace_back(std::move(state.resultTally[i].text), state.resultTally[i].count);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (int i = 0; i < n; ++i) {
        state.resultTally[i].text = std::move(rows[static_cast<std::size_t>(i)].first);
        state.resultTally[i].count = rows[static_cast<std::size_t>(i)].second;
    }
}

namespace {

int DecimalDigits(std::uint64_t n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

std::uint64_t PowerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

// The share in hundredths of a percent, by the rule the grid has always
// used: the quotient written with 15 significant digits, its first six
// characters read back, times 100. For a count and a total below 2^31 no
// quotient lies so near a cut point that rounding to 15 digits would carry
// into the kept digits, so the cut is made on integers, exactly. (That
// keeps the floating-point text conversions, and their tables, out of the
// program.)
std::int64_t ShareHundredths(std::int32_t count, std::int32_t total) {
    if (total <= 0 || count == 0) return 0;
    const bool negative = count < 0;
    const std::uint64_t n = negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(count))
                                     : static_cast<std::uint64_t>(count);
    const auto t = static_cast<std::uint64_t>(total);
    // Below 0.0001 the quotient is written with an exponent ("5e-05"):
    // too small for the cut.
    if (n * 10000 < t) return 0;
    const std::uint64_t whole = n / t;
    const int wholeDigits = DecimalDigits(whole);
    const int room = negative ? 5 : 6;  // a minus sign takes one character
    std::uint64_t kept = 0;
    int decimals = 0;
    if (wholeDigits >= room) {
        kept = whole / PowerOfTen(wholeDigits - room);
    } else {
        decimals = room - wholeDigits - 1;  // one character is the point
        kept = n * PowerOfTen(decimals) / t;
    }
    const auto hundredths = static_cast<std::int64_t>(kept * PowerOfTen(4 - decimals));
    return negative ? -hundredths : hundredths;
}

}  // namespace

std::string ShareText(std::int32_t count, std::int32_t total, const std::string& decimalPoint) {
    const std::int64_t hundredths = ShareHundredths(count, total);
    const std::int64_t size = hundredths < 0 ? -hundredths : hundredths;
    const int cents = static_cast<int>(size % 100);
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(size / 100) + decimalPoint;
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return text + "%";
}

std::vector<StatusRow> StatusRows(const AppState& state, const std::string& decimalPoint) {
    std::vector<StatusRow> rows;
    const int n = TallyRowsInUse(state);
    for (int i = 0; i < n; ++i) {
        const TallySlot& slot = state.resultTally[i];
        StatusRow row;
        row.answered = slot.text == kLiveKind;
        row.kind = row.answered ? std::string(kAnsweredRowText) : CutToChars(slot.text, kKindCutChars);
        row.count = std::to_string(slot.count);
        row.share = ShareText(slot.count, state.tallyTotal, decimalPoint);
        rows.push_back(std::move(row));
    }
    return rows;
}

StatusLayout StatusLayoutFor(int rows) {
    const int gridHeight = 250 * rows;
    const int windowHeight = gridHeight + 1400;
    return {windowHeight, gridHeight, windowHeight - 800};
}

}  // namespace kolt

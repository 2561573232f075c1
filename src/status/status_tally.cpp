#include "status/status_tally.h"

#include <algorithm>
#include <charconv>
#include <system_error>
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

std::string ShareText(std::int32_t count, std::int32_t total, const std::string& decimalPoint) {
    double cut = 0.0;
    if (total > 0) {
        const double quotient = static_cast<double>(count) / static_cast<double>(total);
        char digits[64];
        const auto written = std::to_chars(digits, digits + sizeof digits, quotient, std::chars_format::general, 15);
        const std::string text(digits, written.ptr);
        // Exponent form ("5e-05") means the share is too small for the cut.
        if (text.find('e') == std::string::npos) {
            const std::string head = text.substr(0, 6);
            std::from_chars(head.data(), head.data() + head.size(), cut);
        }
    }
    char percent[64];
    const auto written = std::to_chars(percent, percent + sizeof percent, cut * 100.0, std::chars_format::fixed, 2);
    std::string result(percent, written.ptr);
    if (const auto dot = result.find('.'); dot != std::string::npos) result.replace(dot, 1, decimalPoint);
    return result + "%";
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

/*
 * Builds the plain-text forms of message boxes, notices and the status tally for the program
 * without windows. OneLine flattens multi-line text, NoticeLine puts a caption in front, and
 * TallyText lays the tally rows out in padded columns.
 */
#include "app/headless/headless_text.h"

#include <algorithm>
#include <vector>

#include "app/message_lines.h"
#include "status/status_tally.h"
#include "status/status_window_layout.h"

namespace kolt {

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of only blanks and tabs, or empty text, yields an empty string, which OneLine then
    // drops.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Padded(const std::string& text, std::size_t width, bool right) {
    // Never cuts: a text at or over `width` comes back unchanged; `right` puts the padding first,
    // aligning the text to the right.
    if (text.size() >= width) return text;
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

// The status window's own label for the start time.
std::string StartedLabel() {
    return std::string(layout::ControlOf(frm_status::Ctl::lblStarted).caption);
}

}  // namespace

std::string OneLine(const std::string& text) {
    std::string line;
    for (const std::string& piece : MessageLines::Split(text)) {
        const std::string trimmed = Trimmed(piece);
        if (trimmed.empty()) continue;
        if (!line.empty()) line += ' ';
        line += trimmed;
    }
    return line;
}

std::string NoticeLine(const std::string& caption, const std::string& text) {
    const std::string head = OneLine(caption);
    const std::string body = OneLine(text);
    // An empty caption leaves the body alone, without a leading ": ".
    return head.empty() ? body : head + ": " + body;
}

std::string TallyText(AppState& state, const std::string& startedText, const std::string& decimalPoint) {
    std::string out = std::string(kStatusCaption) + '\n';
    // The start line appears only when there is both a start time and a non-empty text for it.
    if (state.startTime && !startedText.empty()) {
        out += StartedLabel() + ' ' + startedText + '\n';
    }
    if (TallyRowsInUse(state) == 0) return out + kNoPingsYet + '\n';
    // Reorders the state's own tally, which is why the state is taken non-const.
    SortTallyByCount(state);
    const std::vector<StatusRow> rows = StatusRows(state, decimalPoint);
    // Each column is as wide as its longest entry: counts "5" and "120" give width 3, so "5" is
    // written as "  5".
    std::size_t kindWidth = 0, countWidth = 0, shareWidth = 0;
    for (const StatusRow& row : rows) {
        kindWidth = std::max(kindWidth, row.kind.size());
        countWidth = std::max(countWidth, row.count.size());
        shareWidth = std::max(shareWidth, row.share.size());
    }
    for (const StatusRow& row : rows)
        out += Padded(row.kind, kindWidth, false) + "  " + Padded(row.count, countWidth, true) + "  " +
               Padded(row.share, shareWidth, true) + '\n';
    return out;
}

}  // namespace kolt

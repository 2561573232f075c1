// The texts of the program without windows: what a window would show in
// several lines, written as lines of plain text for a terminal or a journal.
#pragma once

#include <string>

#include "app/base/app_state.h"

namespace kolt {

// A notice or a message box's text on one line: its lines trimmed of blanks
// and joined with one blank, empty lines dropped.
std::string OneLine(const std::string& text);

// A desktop notification or a message box as written to standard error:
// "Caption: text" on one line (just the text when there is no caption).
std::string NoticeLine(const std::string& caption, const std::string& text);

// The tally as the status window shows it: its caption, the start time
// ("Started: ..." as written by `startedText`, absent before any run), then
// one row per kind in use, biggest count first, with count and share in
// columns; "No Pings Yet" when nothing was counted. Lines end in '\n'.
// Sorts the tally as opening the status window does.
std::string TallyText(AppState& state, const std::string& startedText, const std::string& decimalPoint = ".");

}  // namespace kolt

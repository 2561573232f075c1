// The History window frmHistory as data: the choice of range, the timeline
// (drawn from history_plot.h), the outages and the uptime per day.
#pragma once

#include <array>

#include "app/base/window_layout.h"
#include "history/history_view.h"

namespace kolt {

inline constexpr const char* kHistoryCaption = "Ruduzo History";

namespace frm_history {

inline constexpr const char* kLegend =
    "Band: green up, red down, grey not watched.  Line: the share of pings answered.";

// The controls in the table's order (layout::ControlId).
enum class Ctl : std::size_t { lblRange, optDay, optWeek, optMonth, lblSummary, picTimeline, lblLegend, lblOutages, ctlOutages, lblUptime, ctlUptime, btnClose, Count };

// The labels before the lists hand the focus on to them (their access keys).
inline constexpr std::array<layout::Control, 12> kControls{{
    {.name = "lblRange", .kind = layout::Kind::Label, .caption = "Show the last:", .rect = {120, 165, 1230, 255}},
    {.name = "optDay", .kind = layout::Kind::Option, .caption = "24 &hours", .rect = {1500, 120, 1200, 330},
     .tooltip = "The last 24 hours, the share answered per minute", .tab = 1},
    {.name = "optWeek", .kind = layout::Kind::Option, .caption = "&7 days", .rect = {2760, 120, 1035, 330},
     .tooltip = "The last 7 days, the share answered per hour", .tab = 2},
    {.name = "optMonth", .kind = layout::Kind::Option, .caption = "&30 days", .rect = {3855, 120, 1110, 330},
     .tooltip = "The last 30 days, the share answered per hour", .tab = 3},
    {.name = "lblSummary", .kind = layout::Kind::Label, .caption = "", .rect = {5100, 165, 4680, 255},
     .align = layout::Align::Right},
    {.name = "picTimeline", .kind = layout::Kind::Picture, .caption = "", .rect = {120, 540, 9660, 3300},
     .font = layout::Arial(8.25)},
    {.name = "lblLegend", .kind = layout::Kind::Label, .caption = kLegend, .rect = {120, 3900, 9660, 255},
     .font = layout::Arial(8.25)},
    {.name = "lblOutages", .kind = layout::Kind::Label, .caption = "&Outages, newest first:",
     .rect = {120, 4290, 5820, 255}, .tab = 4},
    {.name = "ctlOutages", .kind = layout::Kind::MessageBox, .caption = "", .rect = {120, 4560, 5820, 2010},
     .font = layout::Arial(8.25), .tab = 5},
    {.name = "lblUptime", .kind = layout::Kind::Label, .caption = "&Uptime per day:", .rect = {6060, 4290, 3720, 255},
     .tab = 6},
    {.name = "ctlUptime", .kind = layout::Kind::MessageBox, .caption = "", .rect = {6060, 4560, 3720, 2010},
     .font = layout::Arial(8.25), .tab = 7},
    // Enter and Esc close it; it holds nothing of the run, so it may stay open.
    {.name = "btnClose", .kind = layout::Kind::Button, .caption = "&Close", .rect = {8580, 6690, 1200, 375}, .tab = 0,
     .isDefault = true, .isCancel = true},
}};

// Which option stands for which range, in the options' order.
inline constexpr std::array<std::pair<Ctl, history::HistoryRange>, 3> kRangeOptions{{
    {Ctl::optDay, history::HistoryRange::Day},
    {Ctl::optWeek, history::HistoryRange::Week},
    {Ctl::optMonth, history::HistoryRange::Month},
}};

}  // namespace frm_history

inline constexpr layout::Window kHistoryWindowLayout{
    .name = "frmHistory",
    .caption = kHistoryCaption,
    .width = 9900,
    .height = 7200,
    .outerSize = false,
    .font = layout::Arial(9.75),
    .controls = frm_history::kControls,
};

namespace frm_history {
static_assert(static_cast<std::size_t>(Ctl::Count) == kControls.size(), "one Ctl per control, in the table's order");
constexpr const layout::Window& TableOf(Ctl) { return kHistoryWindowLayout; }
}  // namespace frm_history

}  // namespace kolt

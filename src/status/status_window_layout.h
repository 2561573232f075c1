// The status window frmStatus as data: its controls as designed, the grid's
// measures and colours, and where everything goes once the tally is known.
#pragma once

#include <array>

#include "app/base/window_layout.h"
#include "status/status_tally.h"

namespace kolt {

namespace frm_status {

// The controls in the table's order (layout::ControlId).
enum class Ctl : std::size_t { lblStarted, ctlStarted, ctlGrid, btnExit, Count };

inline constexpr std::array<layout::Control, 4> kControls{{
    {.name = "lblStarted", .kind = layout::Kind::Label, .caption = "Started:", .rect = {340, 0, 735, 255}},
    {.name = "ctlStarted", .kind = layout::Kind::TextBox, .caption = "", .rect = {1080, 0, 2295, 345}, .tab = 1},
    {.name = "ctlGrid", .kind = layout::Kind::Grid, .caption = "", .rect = {120, 360, 3495, 735},
     .font = layout::Arial(8.25)},
    // "&BACK" is the one way out, so it has the focus first.
    {.name = "btnExit", .kind = layout::Kind::Button, .caption = "&BACK", .rect = {1800, 1680, 1215, 375}, .tab = 0,
     .isDefault = true, .isCancel = true},
}};

// The grid once rows are shown: three columns, the first two fixed.
inline constexpr int kColumns = 3;
inline constexpr std::array<int, kColumns> kColumnWidths{2750, 800, 720};
inline constexpr int kGridLeft = 215;
inline constexpr int kGridWidth = 4400;
inline constexpr int kRowHeight = 250;
inline constexpr int kHairlineHeight = 1;  // the black line closing the rows

inline constexpr Rgb kRowColour{55, 155, 200};
inline constexpr Rgb kAnsweredColour{0, 250, 0};
inline constexpr Rgb kHairlineColour{0, 0, 0};

// Nothing counted yet: only the words and the button, centred.
inline constexpr int kEmptyWidth = 2800;
inline constexpr int kEmptyHeight = 1500;
inline constexpr layout::TwipsRect kEmptyLabel{720, 0, 1440, 255};
inline constexpr layout::TwipsRect kEmptyButton{720, 720, 1440, 375};

}  // namespace frm_status

// The client area is 4770 x 2130 twips as designed; the load step sets its
// height from the number of rows.
inline constexpr layout::Window kStatusWindowLayout{
    .name = "frmStatus",
    .caption = kStatusCaption,
    .width = 4770,
    .height = 2130,
    .outerSize = false,
    .font = layout::Arial(9.75),
    .controls = frm_status::kControls,
};

namespace frm_status {
static_assert(static_cast<std::size_t>(Ctl::Count) == kControls.size(), "one Ctl per control, in the table's order");
constexpr const layout::Window& TableOf(Ctl) { return kStatusWindowLayout; }
}  // namespace frm_status

// The load step sizes the window from outside, title and frame included,
// as the designer's system drew them: the design's button sits 800 twips
// above the window's lower edge, 75 twips above the client area's. Every
// front end takes the inside from that same allowance, not from its own
// frame, so the inside is the same on every system and every window
// manager, and the gap under BACK is the design's.
inline constexpr int kDesignedFrameWidth = 90;  // a 3-pixel border each side
inline constexpr int kDesignedFrameHeight =
    layout::ControlOf(frm_status::Ctl::btnExit).rect.top + 800 - kStatusWindowLayout.height;
static_assert(kDesignedFrameHeight == 350);

// Where the window's parts go for n rows (n <= 0: the empty layout).
struct StatusWindowPlan {
    bool empty = false;
    // The window as the load step sets it: the height (and in the empty
    // layout the width) with title and frame; the width of a window with
    // rows is the designed client width, which the load step leaves alone.
    int width = 0;   // twips
    int height = 0;
    layout::TwipsSize inside;  // the client area every front end gives it
    layout::TwipsRect lblStarted;
    layout::TwipsRect ctlStarted;
    layout::TwipsRect grid;  // the data rows and the hairline below them
    layout::TwipsRect btnExit;
};
StatusWindowPlan PlanStatusWindow(int rows);

}  // namespace kolt

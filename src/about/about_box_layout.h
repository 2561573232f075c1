// The About box frmAbout as data.
#pragma once

#include <array>

#include "about/about_texts.h"
#include "app/base/window_layout.h"

namespace kolt {

namespace frm_about {

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kLinkBlue{0, 0, 255};
inline constexpr Rgb kPressedRed{255, 0, 0};
inline constexpr Rgb kReleasedBlue{0, 128, 255};

// The controls in the table's order (layout::ControlId).
enum class Ctl : std::size_t { picIcon, lblTitle, lblVersion, lblURLs01, lblURLs02, Label1, lblDescription, lblDiscl, lblDisclaimer, cmdSysInfo, cmdOK, Count };

// The captions of the two links and of the texts are filled in at load
// (about_texts.h, config.h); the table holds where and how they show.
inline constexpr std::array<layout::Control, 11> kControls{{
    // The logo in the top-left corner; the title runs beside and over it.
    {.name = "picIcon", .kind = layout::Kind::Picture, .rect = {0, 0, 945, 855}},
    {.name = "lblTitle", .kind = layout::Kind::Label, .caption = kAboutTitle,
     .rect = {90, 240, 5085, 480}, .font = layout::Arial(9.75), .align = layout::Align::Centre,
     .textColour = kBlack},
    {.name = "lblVersion", .kind = layout::Kind::Label, .caption = kAboutVersion,
     .rect = {120, 960, 4965, 945}, .font = layout::Arial(9.75), .align = layout::Align::Centre},
    // The two links meet near the middle: the first is right-aligned.
    {.name = "lblURLs01", .kind = layout::Kind::Link, .rect = {360, 1920, 2055, 255},
     .font = layout::Arial(8.25, false, true), .align = layout::Align::Right, .textColour = kLinkBlue},
    {.name = "lblURLs02", .kind = layout::Kind::Link, .rect = {2760, 1920, 1935, 255},
     .font = layout::Arial(8.25, false, true), .align = layout::Align::Left, .textColour = kLinkBlue},
    {.name = "Label1", .kind = layout::Kind::Label, .caption = "Description:", .rect = {120, 2280, 1455, 255},
     .font = layout::Arial(8.25, false, true)},
    {.name = "lblDescription", .kind = layout::Kind::Label, .rect = {240, 2640, 4605, 1050},
     .font = layout::Arial(8.25), .textColour = kBlack},
    {.name = "lblDiscl", .kind = layout::Kind::Label, .caption = "Disclaimer:", .rect = {120, 3840, 975, 255},
     .font = layout::Arial(8.25, false, true)},
    {.name = "lblDisclaimer", .kind = layout::Kind::MessageBox, .rect = {120, 4080, 4815, 1125},
     .font = layout::kSystemFont, .tab = 2},
    {.name = "cmdSysInfo", .kind = layout::Kind::Button, .caption = "&System Info...",
     .rect = {1080, 5400, 1245, 345}, .font = layout::Arial(8.25), .tab = 1},
    {.name = "cmdOK", .kind = layout::Kind::Button, .caption = "OK", .rect = {2685, 5385, 1260, 345},
     .font = layout::Arial(9.75), .tab = 0, .isDefault = true, .isCancel = true},
}};

}  // namespace frm_about

// A modal dialog without minimize, maximize or taskbar entry; the sizes are
// its client area. The disclaimer box keeps the system's own font.
inline constexpr layout::Window kAboutBoxLayout{
    .name = "frmAbout",
    .caption = kAboutCaption,
    .width = 5130,
    .height = 5865,
    .outerSize = false,
    .font = layout::Arial(9.75),
    .controls = frm_about::kControls,
};

namespace frm_about {
static_assert(static_cast<std::size_t>(Ctl::Count) == kControls.size(), "one Ctl per control, in the table's order");
constexpr const layout::Window& TableOf(Ctl) { return kAboutBoxLayout; }
}  // namespace frm_about

}  // namespace kolt

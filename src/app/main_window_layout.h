// The main window Form1: its controls and menus as data.
#pragma once

#include <array>
#include <string_view>

#include "app/base/window_layout.h"

namespace kolt {

namespace form1 {

// The controls in the table's order (layout::ControlId).
enum class Ctl : std::size_t { ctlPinged, btnStart, btnExit, ctlLoggingYN, lblHumanName, ctlHumanName, Count };

// Labels (lblHumanName) hold their place in the tab order but never take
// the focus; the focus goes on to the next control.
inline constexpr std::array<layout::Control, 6> kControls{{
    {.name = "ctlPinged", .kind = layout::Kind::MessageBox, .caption = "",
     .rect = {15, 0, 8145, 2655}, .tab = 0},
    {.name = "btnStart", .kind = layout::Kind::Button, .caption = "&Start",
     .rect = {120, 2760, 735, 375}, .tab = 1},
    {.name = "btnExit", .kind = layout::Kind::Button, .caption = "E&XIT",
     .rect = {7440, 2760, 735, 375}, .tab = 2},
    {.name = "ctlLoggingYN", .kind = layout::Kind::CheckBox, .caption = "Log Events?",
     .rect = {1800, 2820, 1455, 255}, .tooltip = "Checked = Yes", .tab = 3, .statusColoured = true},
    {.name = "lblHumanName", .kind = layout::Kind::Label, .caption = "Your Name:",
     .rect = {3480, 2820, 1335, 255}, .font = layout::Arial(9.75, true), .tab = 4, .statusColoured = true},
    {.name = "ctlHumanName", .kind = layout::Kind::TextBox, .caption = "CLYDE",
     .rect = {4920, 2820, 1815, 315}, .font = layout::Arial(8.25),
     .tooltip = "Will only be in the above status window", .tab = 5},
}};

}  // namespace form1

// The window is 8295 x 3840 twips, frame, title and menu bar included; its
// background is the status colour. Its caption is drawn afresh (CaptionText).
inline constexpr layout::Window kMainWindowLayout{
    .name = "Form1",
    .caption = "",
    .width = 8295,
    .height = 3840,
    .outerSize = true,
    .font = layout::Arial(9.75),
    .controls = form1::kControls,
};

namespace form1 {
static_assert(static_cast<std::size_t>(Ctl::Count) == kControls.size(), "one Ctl per control, in the table's order");
constexpr const layout::Window& TableOf(Ctl) { return kMainWindowLayout; }
}  // namespace form1

// What a menu item does; each front end binds these to its handlers.
enum class MenuCommand {
    Start,          // mnustart: the Start button's work
    Exit,           // mnuexit: "Bye", then unload
    StatusModal,    // mnuStatus2: the status window, modal
    Help,           // mnuhelp2: the help page
    About,          // mnuabout: the About box, modal
    StatusModeless, // mnupopstatus: the status window, not modal
    Restore,        // mnupoprestore: icon away, window back
    EndNow,         // mnupopend: unload at once, no farewell
    Separator,      // mnunothing
    StartAtLogin,   // mnuStartAtLogin: the login entry on or off (checkable)
    ResumeWhenBack, // mnuResumeWhenBack: the stored option on or off (checkable)
    History,        // mnuHistory, mnupophistory: the connection history, not modal
};

struct MenuItem {
    std::string_view name;
    std::string_view caption;
    MenuCommand command;
    // Shows a check mark; the front end sets it from what is there when
    // the menu opens.
    bool checkable = false;
    // One sentence on what the item does, shown as the item's tooltip and
    // status tip; separators have none.
    std::string_view hint = {};
};

struct Menu {
    std::string_view name;
    std::string_view caption;
    std::span<const MenuItem> items;
};

namespace form1 {
// The two options sit between Start and Exit, each group set apart.
inline constexpr const char* kHistoryHint =
    "Show when the connection was up and down: a timeline, the outages and the uptime per day; pinging goes on";
inline constexpr std::array<MenuItem, 7> kFileItems{{
    {"mnustart", "&Start", MenuCommand::Start, false, "Check the connection and start pinging"},
    {"mnuHistory", "&History", MenuCommand::History, false, kHistoryHint},
    {"mnufilesep1", "-", MenuCommand::Separator},
    {"mnuStartAtLogin", "Start at &Login", MenuCommand::StartAtLogin, true,
     "When ticked, Kolt Ruduzo starts at login and presses Start for you"},
    {"mnuResumeWhenBack", "&Resume When Back", MenuCommand::ResumeWhenBack, true,
     "When ticked, a lost connection is checked again now and then, and pinging starts by itself once it is back"},
    {"mnufilesep2", "-", MenuCommand::Separator},
    {"mnuexit", "E&XIT", MenuCommand::Exit, false, "Say goodbye and end the program"},
}};
inline constexpr std::array<MenuItem, 1> kStatusItems{{
    {"mnuStatus2", "S&Tatus", MenuCommand::StatusModal, false,
     "Show the tally of pings answered and not answered; pinging waits while it is open"},
}};
inline constexpr std::array<MenuItem, 2> kHelpItems{{
    {"mnuhelp2", "Hel&P", MenuCommand::Help, false, "Open the help page (F1)"},
    {"mnuabout", "&About", MenuCommand::About, false, "Version, web links and the system information tool"},
}};
inline constexpr std::array<MenuItem, 5> kPopUpItems{{
    {"mnupopstatus", "S&Tatus", MenuCommand::StatusModeless, false,
     "Show the tally of pings answered and not answered while pinging goes on"},
    {"mnupophistory", "&History", MenuCommand::History, false, kHistoryHint},
    {"mnupoprestore", "&Restore", MenuCommand::Restore, false, "Bring the window back while pinging goes on"},
    {"mnunothing", "-", MenuCommand::Separator},
    {"mnupopend", "E&xit", MenuCommand::EndNow, false, "End the program at once"},
}};
}  // namespace form1

// The menu bar, left to right.
inline constexpr std::array<Menu, 3> kMainMenuBar{{
    {"mnufile", "&File", form1::kFileItems},
    {"mnuStatus", "S&Tatus", form1::kStatusItems},
    {"mnuhelp", "&Help", form1::kHelpItems},
}};

// The tray icon's popup; never shown in the menu bar.
inline constexpr Menu kTrayPopUp{"mnuPopUp", "PopUp", form1::kPopUpItems};

inline constexpr std::string_view kTrayTip = "Pinging";

// The help page, beside the program or in its data folder.
inline constexpr std::string_view kHelpPageName = "PingerReadMe.html";

}  // namespace kolt

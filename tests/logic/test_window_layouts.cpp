// The window tables both front ends build from: every control whole inside
// its window, nothing on top of anything else unless designed so, a tab
// order without gaps, and twips that become the right pixels at any DPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "about/about_box_layout.h"
#include "app/main_window_layout.h"
#include "app/base/twips.h"
#include "app/base/window_layout.h"
#include "history/history_window_layout.h"
#include "status/status_window_layout.h"

namespace kolt {
namespace {

using layout::Control;
using layout::TwipsRect;
using layout::Window;

// One window table with its known exceptions. The checks below compare both ways, so an exception
// that stops being true fails just as an unlisted overlap or overhang does.
struct LayoutCase {
    const Window* window;
    // Pairs of controls designed to lie over each other.
    std::vector<std::pair<std::string, std::string>> meantToOverlap;
    // Controls designed to reach past the window's edge, with the reason.
    std::set<std::string> meantToOverhang;
};

// Built once, on the first call, and shared by every test below; each case points at a window
// table rather than copying it.
const std::vector<LayoutCase>& Cases() {
    static const std::vector<LayoutCase> cases{
        {&kMainWindowLayout, {}, {}},
        {&kStatusWindowLayout, {}, {}},
        {&kHistoryWindowLayout, {}, {}},
        // The title is centred across the whole box, over the logo's corner
        // and a few twips past the right edge, where no letter reaches.
        // The disclaimer's heading touches its box by one pixel row.
        {&kAboutBoxLayout, {{"picIcon", "lblTitle"}, {"lblDiscl", "lblDisclaimer"}}, {"lblTitle"}},
    };
    return cases;
}

// Strict comparisons on both axes mean controls that only share an edge do not overlap. For
// example, a control with left 0 and width 100 beside one with left 100 gives 100 < 100, which is
// false.
bool Overlap(const TwipsRect& a, const TwipsRect& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// Matches a pair in either order, so the table lists each designed overlap once.
bool Listed(const LayoutCase& c, const Control& a, const Control& b) {
    for (const auto& [x, y] : c.meantToOverlap) {
        if ((a.name == x && b.name == y) || (a.name == y && b.name == x)) return true;
    }
    return false;
}

// Each unordered pair is checked once, since j starts past i. The result must equal the listing,
// so a listed pair that no longer overlaps fails too.
TEST(WindowLayouts, ControlsDoNotOverlapUnlessDesignedTo) {
    for (const LayoutCase& c : Cases()) {
        const auto& controls = c.window->controls;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_EQ(Overlap(controls[i].rect, controls[j].rect), Listed(c, controls[i], controls[j]))
                    << c.window->name << ": " << controls[i].name << " and " << controls[j].name;
            }
        }
    }
}

// The bottom edge has no exception. For the right edge, fitting must hold exactly for unlisted
// controls, so a listed control that now fits also fails.
TEST(WindowLayouts, EveryControlLiesInsideItsWindow) {
    for (const LayoutCase& c : Cases()) {
        for (const Control& control : c.window->controls) {
            const TwipsRect& r = control.rect;
            EXPECT_GE(r.left, 0) << control.name;
            EXPECT_GE(r.top, 0) << control.name;
            EXPECT_GT(r.width, 0) << control.name;
            EXPECT_GT(r.height, 0) << control.name;
            EXPECT_LE(r.bottom(), c.window->height) << c.window->name << ": " << control.name;
            // The name is converted to std::string because the set's default comparator looks up
            // only by its own key type.
            EXPECT_EQ(r.right() <= c.window->width, !c.meantToOverhang.contains(std::string(control.name)))
                << c.window->name << ": " << control.name;
        }
    }
}

TEST(WindowLayouts, NamesAreUniqueAndFindable) {
    for (const LayoutCase& c : Cases()) {
        std::set<std::string_view> names;
        for (const Control& control : c.window->controls) {
            EXPECT_TRUE(names.insert(control.name).second) << control.name;
            // Find must return the table's own element. Names are unique, so the first match is
            // this control.
            EXPECT_EQ(layout::Find(*c.window, control.name), &control);
        }
        // An unknown name yields nullptr rather than a default control.
        EXPECT_EQ(layout::Find(*c.window, "noSuchControl"), nullptr);
    }
}

TEST(WindowLayouts, TabOrderRunsFromZeroWithoutGapsAndCoversEveryInput) {
    for (const LayoutCase& c : Cases()) {
        const auto order = layout::TabOrder(*c.window);
        // The i-th control in the tab order must carry tab i. This rules out gaps, repeats and a
        // start other than 0.
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(order[i]->tab, static_cast<int>(i)) << c.window->name << ": " << order[i]->name;
        }
        // Whatever a user types into or presses can be reached by Tab.
        for (const Control& control : c.window->controls) {
            // Only these four kinds must be reachable by Tab. Labels, pictures and other kinds may
            // keep kNoTab.
            const bool input = control.kind == layout::Kind::Button || control.kind == layout::Kind::CheckBox ||
                               control.kind == layout::Kind::TextBox || control.kind == layout::Kind::Option;
            if (input) EXPECT_NE(control.tab, layout::kNoTab) << c.window->name << ": " << control.name;
        }
    }
}

TEST(WindowLayouts, AccessKeysAreUniqueWithinAWindowAndItsMenus) {
    for (const LayoutCase& c : Cases()) {
        std::set<char> keys;
        for (const Control& control : c.window->controls) {
            // A key of 0 means the caption has no mark and is skipped. AccessKey upper-cases the
            // marked letter, so "&x" and "&X" in one window clash.
            const char key = layout::AccessKey(control.caption);
            if (key != 0) EXPECT_TRUE(keys.insert(key).second) << c.window->name << ": " << control.name;
        }
    }
    // Bar captions are inserted without skipping 0, so at most one bar caption may lack a mark.
    std::set<char> barKeys;
    for (const Menu& menu : kMainMenuBar) {
        EXPECT_TRUE(barKeys.insert(layout::AccessKey(menu.caption)).second) << menu.name;
        // Item keys are compared within one menu only; the same key may appear in different menus.
        std::set<char> itemKeys;
        for (const MenuItem& item : menu.items) {
            const char key = layout::AccessKey(item.caption);  // separators have none
            if (key != 0) EXPECT_TRUE(itemKeys.insert(key).second) << item.name;
        }
    }
}

TEST(WindowLayouts, OneDefaultAndOneCancelButtonAtMost) {
    for (const LayoutCase& c : Cases()) {
        const auto& controls = c.window->controls;
        // At most one of each is allowed: a window with no default or no cancel button passes.
        EXPECT_LE(std::count_if(controls.begin(), controls.end(), [](const Control& x) { return x.isDefault; }), 1);
        EXPECT_LE(std::count_if(controls.begin(), controls.end(), [](const Control& x) { return x.isCancel; }), 1);
    }
}

TEST(WindowLayouts, StatusColourCoversTheLoggingBoxAndTheNameLabelOnly) {
    std::vector<std::string_view> coloured;
    for (const Control& control : kMainWindowLayout.controls) {
        if (control.statusColoured) coloured.push_back(control.name);
    }
    // This compares vectors, so it also fixes the order in which these two controls appear in the
    // table.
    EXPECT_EQ(coloured, (std::vector<std::string_view>{"ctlLoggingYN", "lblHumanName"}));
}

TEST(WindowLayouts, ExtentIsTheRoomTheControlsNeed) {
    // The main window's buttons reach furthest right and down; a frame that
    // leaves less client room than this makes the window grow.
    const layout::TwipsSize main = layout::ControlsExtent(kMainWindowLayout);
    // The extent is the furthest right and bottom edges of any control: 7440 + 735 = 8175 twips
    // wide and 2760 + 375 = 3135 high.
    EXPECT_EQ(main.width, 7440 + 735);
    EXPECT_EQ(main.height, 2760 + 375);
    const layout::TwipsSize about = layout::ControlsExtent(kAboutBoxLayout);
    // The about box works the same way: 90 + 5085 = 5175 wide, and the lowest bottom edge is 5400
    // + 345 = 5745.
    EXPECT_EQ(about.width, 90 + 5085);
    EXPECT_EQ(about.height, 5400 + 345);  // System Info sits 15 twips lower than OK
}

TEST(WindowLayouts, MenusMatchTheirCommands) {
    std::vector<std::string_view> popup;
    // A separator is recognised by its plain caption "-" and recorded as "-", so its name is not
    // part of the expectation.
    for (const MenuItem& item : kTrayPopUp.items) popup.push_back(layout::PlainCaption(item.caption) == "-" ? "-" : item.name);
    EXPECT_EQ(popup,
              (std::vector<std::string_view>{"mnupopstatus", "mnupophistory", "mnupoprestore", "-", "mnupopend"}));
    // The separator's caption and its command must agree; index 3 is the "-" above.
    EXPECT_EQ(kTrayPopUp.items[3].command, MenuCommand::Separator);
    std::vector<std::string> bar;
    for (const Menu& menu : kMainMenuBar) bar.push_back(layout::PlainCaption(menu.caption));
    // Bar captions are compared after their access marks are removed.
    EXPECT_EQ(bar, (std::vector<std::string>{"File", "STatus", "Help"}));
}

TEST(WindowLayouts, EveryMenuCommandSaysWhatItDoesAndSeparatorsSayNothing) {
    std::vector<const Menu*> menus{&kTrayPopUp};
    for (const Menu& menu : kMainMenuBar) menus.push_back(&menu);
    for (const Menu* menu : menus) {
        for (const MenuItem& item : menu->items) {
            if (item.command == MenuCommand::Separator) {
                EXPECT_TRUE(item.hint.empty()) << item.name;
            } else {
                // A hint of fewer than 10 characters fails, and so does a hint ending in a full
                // stop.
                EXPECT_GE(item.hint.size(), 10u) << item.name;
                EXPECT_NE(item.hint.back(), '.') << item.name << ": a tooltip, not a sentence with a stop";
            }
        }
    }
}

TEST(WindowLayouts, CaptionsLoseTheirAccessMarks) {
    struct {
        std::string_view caption;
        char key;
        std::string plain;
    } const cases[] = {
        {"&Start", 'S', "Start"}, {"E&XIT", 'X', "EXIT"},  {"E&xit", 'X', "Exit"},
        {"Log Events?", 0, "Log Events?"}, {"R && D", 0, "R & D"}, {"A&&B&c", 'C', "A&Bc"},
        {"", 0, ""},
    };
    // Each case shows one rule. The marked letter comes back upper-cased ('x' in "E&xit" gives
    // 'X'). "&&" is a literal ampersand, not a mark. In "A&&B&c" the pair is passed over and the
    // later "&c" gives 'C'. An empty caption gives 0 and an empty string.
    for (const auto& c : cases) {
        EXPECT_EQ(layout::AccessKey(c.caption), c.key) << c.caption;
        EXPECT_EQ(layout::PlainCaption(c.caption), c.plain) << c.caption;
    }
}

// A label grows only when its text is wider than its rect, and top and height never change.
// Right-aligned, the right edge 360 + 2055 = 2415 stays, so a width of 2100 gives left 315.
// Centred, the centre 360 + 1027.5 = 1387.5 stays, so a width of 2155 gives left 1387.5 - 1077.5 =
// 310.
TEST(WindowLayouts, ALabelGrowsAwayFromItsAlignmentToShowItsCaptionWhole) {
    const TwipsRect link{360, 1920, 2055, 255};
    struct {
        layout::Align align;
        int textWidth;
        TwipsRect expected;
    } const cases[] = {
        {layout::Align::Right, 2000, link},                     // fits: as designed
        {layout::Align::Right, 2055, link},
        {layout::Align::Right, 2100, {315, 1920, 2100, 255}},   // right edge stays
        {layout::Align::Left, 2100, {360, 1920, 2100, 255}},    // left edge stays
        {layout::Align::Centre, 2155, {310, 1920, 2155, 255}},  // centre stays
    };
    for (const auto& c : cases) {
        // A text exactly as wide as the designed rect, 2055, leaves the rect unchanged.
        const TwipsRect r = layout::GrowToFit(link, c.align, c.textWidth);
        EXPECT_EQ(std::tie(r.left, r.top, r.width, r.height),
                  std::tie(c.expected.left, c.expected.top, c.expected.width, c.expected.height))
            << c.textWidth;
    }
}

TEST(Twips, BecomePixelsAtTheScreensDensity) {
    struct {
        int twips;
        int dpi;
        int pixels;
    } const cases[] = {
        {1440, 96, 96}, {1440, 144, 144}, {1440, 192, 192},   // one inch
        {8295, 96, 553}, {8295, 120, 691}, {8295, 144, 829},  // the main window's width
        {250, 96, 16},  {250, 144, 25},                      // a status row, rounded down
        {1, 96, 1},     {1, 192, 1},                         // a hairline never vanishes
        {0, 96, 0},
    };
    for (const auto& c : cases) {
        // There are 1440 twips to the inch, and pixels = twips × dpi / 1440, rounded down. For
        // example, 8295 × 144 / 1440 = 829.5 gives 829. Any non-zero length gives at least 1
        // pixel, so 1 twip at 96 dpi gives 1 rather than 0.
        EXPECT_EQ(TwipsToPixelsAt(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
    }
    // TwipsToPixels without a density uses 96 dpi.
    EXPECT_EQ(TwipsToPixels(735), TwipsToPixelsAt(735, 96));
    EXPECT_EQ(PixelsToTwipsAt(96, 96), 1440);
    // The reverse conversion is twips = pixels × 1440 / dpi: 150 × 1440 / 144 = 1500.
    EXPECT_EQ(PixelsToTwipsAt(150, 144), 1500);
}

TEST(StatusWindowPlan, KeepsEverythingInsideAndApartForEveryRowCount) {
    // Every row count from one to kTallySlots is planned; zero and below are covered by the next
    // test.
    for (int rows = 1; rows <= kTallySlots; ++rows) {
        const StatusWindowPlan plan = PlanStatusWindow(rows);
        ASSERT_FALSE(plan.empty);
        // Each row adds 250 twips to both the window and the grid on a fixed base of 1400. With
        // one row the window is 1650 high and the grid 250.
        EXPECT_EQ(plan.height, 250 * rows + 1400);
        EXPECT_EQ(plan.grid.height, 250 * rows);
        // The exit button stays 800 twips above the window's bottom. With one row its top is 1650
        // - 800 = 850. The inside is then 1300 high and its bottom is 1300 - 75 = 1225, so it is
        // 375 high at every row count.
        EXPECT_EQ(plan.btnExit.top, plan.height - 800);
        for (const TwipsRect& r : {plan.lblStarted, plan.ctlStarted, plan.grid, plan.btnExit}) {
            EXPECT_LE(r.right(), plan.width) << rows;
            EXPECT_LE(r.bottom(), plan.height) << rows;
        }
        // Inside: the designed client width, and the height less the
        // designed title and frame; BACK keeps the designed 75 twips below it.
        EXPECT_EQ(plan.inside.width, 4770) << rows;
        EXPECT_EQ(plan.inside.height, 250 * rows + 1400 - 350) << rows;
        EXPECT_EQ(plan.inside.height - plan.btnExit.bottom(), 75) << rows;
        // The hairline pixel under the rows still clears the button.
        EXPECT_LT(plan.grid.bottom() + kTwipsPerPixel, plan.btnExit.top) << rows;
        EXPECT_FALSE(Overlap(plan.ctlStarted, plan.grid));
    }
}

TEST(StatusWindowPlan, NothingCountedShrinksToTheWordsAndTheButton) {
    // Zero and negative counts give the same empty plan, whatever the number.
    for (int rows : {0, -1}) {
        const StatusWindowPlan plan = PlanStatusWindow(rows);
        EXPECT_TRUE(plan.empty);
        // The empty window has a fixed 2800 × 1500 size, not one derived from rows.
        EXPECT_EQ(plan.width, 2800);
        EXPECT_EQ(plan.height, 1500);
        // The label and the button share left 720 and width 1440, so they stack in one column.
        EXPECT_EQ(plan.lblStarted.left, 720);
        EXPECT_EQ(plan.lblStarted.width, 1440);
        EXPECT_EQ(plan.btnExit.left, 720);
        EXPECT_EQ(plan.btnExit.top, 720);
        EXPECT_EQ(plan.btnExit.width, 1440);
        EXPECT_LE(plan.btnExit.bottom(), plan.height);
        // Inside takes the same 350 off the height as the non-empty plan, and 90 off this fixed
        // width.
        EXPECT_EQ(plan.inside.width, 2800 - 90);
        EXPECT_EQ(plan.inside.height, 1500 - 350);
        EXPECT_LE(plan.btnExit.bottom(), plan.inside.height);
        EXPECT_LE(plan.lblStarted.right(), plan.inside.width);
        EXPECT_FALSE(Overlap(plan.lblStarted, plan.btnExit));
    }
}

// The code names each control by its window's enum: every value stands for
// the control of the same name, so a table reordered without its enum (or
// the other way round) fails here rather than on screen.
TEST(WindowLayouts, EachControlsEnumValueIndexesTheControlOfItsName) {
    const std::vector<std::pair<const layout::Control*, std::string_view>> cases{
        {&layout::ControlOf(form1::Ctl::ctlPinged), "ctlPinged"},
        {&layout::ControlOf(form1::Ctl::btnStart), "btnStart"},
        {&layout::ControlOf(form1::Ctl::btnExit), "btnExit"},
        {&layout::ControlOf(form1::Ctl::ctlLoggingYN), "ctlLoggingYN"},
        {&layout::ControlOf(form1::Ctl::lblHumanName), "lblHumanName"},
        {&layout::ControlOf(form1::Ctl::ctlHumanName), "ctlHumanName"},
        {&layout::ControlOf(frm_status::Ctl::lblStarted), "lblStarted"},
        {&layout::ControlOf(frm_status::Ctl::ctlStarted), "ctlStarted"},
        {&layout::ControlOf(frm_status::Ctl::ctlGrid), "ctlGrid"},
        {&layout::ControlOf(frm_status::Ctl::btnExit), "btnExit"},
        {&layout::ControlOf(frm_about::Ctl::picIcon), "picIcon"},
        {&layout::ControlOf(frm_about::Ctl::lblTitle), "lblTitle"},
        {&layout::ControlOf(frm_about::Ctl::lblVersion), "lblVersion"},
        {&layout::ControlOf(frm_about::Ctl::lblURLs01), "lblURLs01"},
        {&layout::ControlOf(frm_about::Ctl::lblURLs02), "lblURLs02"},
        {&layout::ControlOf(frm_about::Ctl::Label1), "Label1"},
        {&layout::ControlOf(frm_about::Ctl::lblDescription), "lblDescription"},
        {&layout::ControlOf(frm_about::Ctl::lblDiscl), "lblDiscl"},
        {&layout::ControlOf(frm_about::Ctl::lblDisclaimer), "lblDisclaimer"},
        {&layout::ControlOf(frm_about::Ctl::cmdSysInfo), "cmdSysInfo"},
        {&layout::ControlOf(frm_about::Ctl::cmdOK), "cmdOK"},
        {&layout::ControlOf(frm_history::Ctl::lblRange), "lblRange"},
        {&layout::ControlOf(frm_history::Ctl::optDay), "optDay"},
        {&layout::ControlOf(frm_history::Ctl::optWeek), "optWeek"},
        {&layout::ControlOf(frm_history::Ctl::optMonth), "optMonth"},
        {&layout::ControlOf(frm_history::Ctl::lblSummary), "lblSummary"},
        {&layout::ControlOf(frm_history::Ctl::picTimeline), "picTimeline"},
        {&layout::ControlOf(frm_history::Ctl::lblLegend), "lblLegend"},
        {&layout::ControlOf(frm_history::Ctl::lblOutages), "lblOutages"},
        {&layout::ControlOf(frm_history::Ctl::ctlOutages), "ctlOutages"},
        {&layout::ControlOf(frm_history::Ctl::lblUptime), "lblUptime"},
        {&layout::ControlOf(frm_history::Ctl::ctlUptime), "ctlUptime"},
        {&layout::ControlOf(frm_history::Ctl::btnClose), "btnClose"},
    };
    // Only the name is compared, through the control that ControlOf returns for each enumerator.
    for (const auto& [control, name] : cases) EXPECT_EQ(control->name, name);
}

}  // namespace
}  // namespace kolt

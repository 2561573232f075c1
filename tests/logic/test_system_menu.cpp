/*
 * Checks that a SystemMenuTrim chooses which of the seven window-menu items are removed, with
 * positions listed from highest to lowest. It also checks that RemainingItems gives the items
 * left, in menu order.
 */
#include <gtest/gtest.h>

#include "remarks/system_menu.h"

namespace kolt {
namespace {

using Item = SystemMenuItem;

TEST(SystemMenu, RemovesFromTheHighestPositionDownAndKeepsTheRest) {
    const struct {
        SystemMenuTrim trim;
        std::vector<int> removed;
        std::vector<Item> remaining;
    } cases[] = {
        {kMainWindowTrim, {6, 5, 4, 2}, {Item::Restore, Item::Move, Item::Minimize}},
        {SystemMenuTrim{}, {}, {Item::Restore, Item::Move, Item::Size, Item::Minimize, Item::Maximize,
                                Item::Separator, Item::Close}},
        {SystemMenuTrim{true, true, true, true, true, true, true}, {6, 5, 4, 3, 2, 1, 0}, {}},
        {SystemMenuTrim{true, false, false, false, false, false, true}, {6, 0},
         {Item::Move, Item::Size, Item::Minimize, Item::Maximize, Item::Separator}},
    };
    // The removals run from the highest position down, so taking out one item never moves an item
    // that is still to be removed.
    for (const auto& c : cases) {
        EXPECT_EQ(PositionsToRemove(c.trim), c.removed);
        EXPECT_EQ(RemainingItems(c.trim), c.remaining);
    }
}

}  // namespace
}  // namespace kolt

/*
 * Maps the trim's seven flags onto the standard menu positions, Restore at 0 through Close at 6,
 * and reads them in two orders: positions to delete descending, remaining items ascending.
 */
#include "remarks/system_menu.h"

namespace kolt {

namespace {
std::array<bool, 7> Flags(const SystemMenuTrim& t) {
    return {t.removeRestore, t.removeMove,      t.removeSize, t.removeMinimize,
            t.removeMaximize, t.removeSeparator, t.removeClose};
}
}  // namespace

std::vector<int> PositionsToRemove(const SystemMenuTrim& trim) {
    const auto flags = Flags(trim);
    std::vector<int> positions;
    // Descending order; kMainWindowTrim gives 6, 5, 4, 2.
    for (int p = 6; p >= 0; --p) {
        if (flags[static_cast<std::size_t>(p)]) positions.push_back(p);
    }
    return positions;
}

std::vector<SystemMenuItem> RemainingItems(const SystemMenuTrim& trim) {
    const auto flags = Flags(trim);
    std::vector<SystemMenuItem> items;
    for (int p = 0; p <= 6; ++p) {
        // The cast holds because Flags lists the flags in the enum's value order.
        if (!flags[static_cast<std::size_t>(p)]) items.push_back(static_cast<SystemMenuItem>(p));
    }
    return items;
}

}  // namespace kolt

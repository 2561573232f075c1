// Trimming the main window's system menu.
#pragma once

#include <array>
#include <vector>

namespace kolt {

// The standard system menu, by position.
enum class SystemMenuItem { Restore = 0, Move, Size, Minimize, Maximize, Separator, Close };

struct SystemMenuTrim {
    bool removeRestore = false;
    bool removeMove = false;
    bool removeSize = false;
    bool removeMinimize = false;
    bool removeMaximize = false;
    bool removeSeparator = false;
    bool removeClose = false;
};

// What the main window removes: Size, Maximize, the separator and Close.
inline constexpr SystemMenuTrim kMainWindowTrim{false, false, true, false, true, true, true};

// The positions to delete, highest first, so every flag still names the
// item of the standard layout when its turn comes.
std::vector<int> PositionsToRemove(const SystemMenuTrim& trim);

// The items of the standard menu that remain, in order.
std::vector<SystemMenuItem> RemainingItems(const SystemMenuTrim& trim);

}  // namespace kolt

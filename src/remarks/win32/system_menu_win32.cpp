#include "remarks/win32/system_menu_win32.h"

namespace kolt::win32 {

void TrimSystemMenu(HWND window, const SystemMenuTrim& trim) {
    // FALSE: the window's own copy, which the system owns and frees.
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu == nullptr) return;
    // Highest first: earlier deletions must not shift the positions still to come.
    for (int position : PositionsToRemove(trim)) DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

}  // namespace kolt::win32

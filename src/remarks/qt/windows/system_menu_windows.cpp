#include <windows.h>

#include <QWidget>

#include "remarks/qt/system_menu_qt.h"

namespace kolt {

void TrimSystemMenu(QWidget* window, const SystemMenuTrim& trim) {
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(window->winId()), FALSE);
    if (menu == nullptr) return;
    // Highest first: earlier deletions must not shift the positions still to come.
    for (int position : PositionsToRemove(trim)) DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

}  // namespace kolt

/*
 * Turns a system-menu trim into frame flags: the title and system menu stay, and the minimize,
 * maximize and close buttons appear only for items the trim keeps.
 */
#include <QWidget>
#include <algorithm>

#include "remarks/qt/system_menu_qt.h"

namespace kolt {

void TrimSystemMenu(QWidget* window, const SystemMenuTrim& trim) {
    const auto items = RemainingItems(trim);
    const auto has = [&](SystemMenuItem item) { return std::find(items.begin(), items.end(), item) != items.end(); };
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (has(SystemMenuItem::Minimize)) flags |= Qt::WindowMinimizeButtonHint;
    if (has(SystemMenuItem::Maximize)) flags |= Qt::WindowMaximizeButtonHint;
    if (has(SystemMenuItem::Close)) flags |= Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    // Without Size, the window is pinned to whatever size it has at this call.
    if (!has(SystemMenuItem::Size)) window->setFixedSize(window->size());
}

}  // namespace kolt

#include "app/qt/task_list_name.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "app/qt/linux/xcb_atom.h"

namespace kolt {

namespace {

void SetProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                 const QByteArray& value) {
    if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(value.size()), value.constData());
}

}  // namespace

void SetTaskListName(QWidget& window, const QString& title) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Task lists label a window by its icon name, or, grouping windows by
    // application (jwm's default), by its class. Qt leaves the icon names
    // empty. Both icon names: the ICCCM one (Latin-1) for older window
    // managers and task lists, the EWMH one (UTF-8) for the rest. The class
    // is the title and the instance the program's name, as the desktop entry
    // is named, whatever file the program was started from; the entry names
    // the class (StartupWMClass) so desktops match the two.
    SetProperty(connection, id, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, title.toLatin1());
    SetProperty(connection, id, XcbAtom(connection, "_NET_WM_ICON_NAME"), XcbAtom(connection, "UTF8_STRING"),
                title.toUtf8());
    const QByteArray wmClass = QGuiApplication::desktopFileName().toLocal8Bit() + '\0' + title.toLatin1() + '\0';
    SetProperty(connection, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
    xcb_flush(connection);
}

}  // namespace kolt

#include "app/qt/window_activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "app/qt/linux/xcb_atom.h"

#include "app/base/qt/window_system.h"
#include "app/base/qtcore/single_instance.h"

namespace kolt {

namespace {

// The X server time of the click that started the launch: startup ids end
// in "_TIME" and that time.
std::uint32_t LaunchTime(const QByteArray& startupId) {
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0) return 0;
    bool ok = false;
    const qulonglong time = startupId.mid(at + 5).toULongLong(&ok);
    return ok && time <= 0xffffffffULL ? std::uint32_t(time) : 0;
}

xcb_screen_t* RootScreen(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// The launch is over: the launcher's busy feedback ends ("remove" in the
// startup notification protocol, sent in pieces of 20 bytes).
void EndLaunchFeedback(xcb_connection_t* connection, xcb_window_t window, const QByteArray& startupId) {
    QByteArray message = "remove: ID=\"";
    for (const char c : startupId) {
        if (c == '"' || c == '\\') message += '\\';
        message += c;
    }
    message += "\"";
    message += '\0';
    const xcb_atom_t begin = XcbAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = XcbAtom(connection, "_NET_STARTUP_INFO");
    xcb_screen_t* screen = RootScreen(connection);
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE || screen == nullptr) return;
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        event.type = at == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + at, std::size_t(std::min<qsizetype>(20, message.size() - at)));
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

// Asks the window manager for the focus as the launch's click did (an
// application's request, with that click's time), and ends the launch.
void ActivateOnX11(QWidget& window, const QByteArray& startupId) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || startupId.isEmpty()) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::uint32_t time = LaunchTime(startupId);
    const xcb_atom_t startupProperty = XcbAtom(connection, "_NET_STARTUP_ID");
    const xcb_atom_t utf8 = XcbAtom(connection, "UTF8_STRING");
    if (startupProperty != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, startupProperty, utf8, 8,
                            std::uint32_t(startupId.size()), startupId.constData());
    const xcb_atom_t activeWindow = XcbAtom(connection, "_NET_ACTIVE_WINDOW");
    xcb_screen_t* screen = RootScreen(connection);
    if (time != 0 && activeWindow != XCB_ATOM_NONE && screen != nullptr) {
        const xcb_atom_t userTime = XcbAtom(connection, "_NET_WM_USER_TIME");
        if (userTime != XCB_ATOM_NONE)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, userTime, XCB_ATOM_CARDINAL, 32, 1, &time);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = activeWindow;
        event.data.data32[0] = 1;  // from an application
        event.data.data32[1] = time;
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }
    EndLaunchFeedback(connection, id, startupId);
    xcb_flush(connection);
}

}  // namespace

void ActivateForLaunch(QWidget& window, const LaunchTokens& launch) {
    if (CompositorOwnsWindows()) {
        // Qt's Wayland window shell presents the token it finds here with
        // its activation request, and then takes it out again.
        if (!launch.xdgActivation.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", launch.xdgActivation);
        window.activateWindow();
        return;
    }
    window.activateWindow();
    ActivateOnX11(window, launch.startupId);
}

}  // namespace kolt

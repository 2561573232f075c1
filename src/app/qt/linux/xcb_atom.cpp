/*
 * Interns an X11 atom by name with a blocking round trip to the server, which creates the atom
 * when it does not exist yet.
 */
#include "app/qt/linux/xcb_atom.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kolt {

xcb_atom_t XcbAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // A failed request gives no reply, and so XCB_ATOM_NONE.
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace kolt

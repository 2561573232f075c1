// An X11 atom by name, for the few properties and messages the program
// sets itself.
#pragma once

#include <xcb/xcb.h>

namespace kolt {

// XCB_ATOM_NONE when the server cannot make it.
xcb_atom_t XcbAtom(xcb_connection_t* connection, const char* name);

}  // namespace kolt

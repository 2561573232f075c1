// The Qt web opener lives in a module of its own, loaded at the first web
// check: Qt Network and what it pulls in (Kerberos, GSSAPI, libproxy) cost
// start-up time and memory that a window waiting for Start has no use for.
#pragma once

namespace kolt {
class WebOpener;
}

// The one name the program looks up in the module; the caller owns the
// opener and deletes it before the module is let go (never, in practice).
#define KOLT_WEB_OPENER_ENTRY "KoltMakeWebOpener"
extern "C" {
using KoltMakeWebOpenerFn = kolt::WebOpener* (*)(int timeoutMs);
}

// What koltpinger-web.so offers the program that loads it
// (connect/qt/web_module.h): one function, looked up by this name, that
// makes the web opener on Qt Network.
#pragma once

#include "connect/web_opener.h"

namespace kolt {

// The one name the program looks up in the module. The caller owns the
// opener it returns; the module is never let go of while one exists.
#define KOLT_WEB_MODULE_ENTRY "KoltMakeWebOpener"
extern "C" {
using KoltMakeWebOpenerFn = WebOpener* (*)(int timeoutMs);
}

}  // namespace kolt

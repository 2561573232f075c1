// Standard output and standard error of a program built for the windowed
// subsystem, which starts with no console: whatever it was started with
// (a console it attaches to, a pipe, a file), a whole line at a time.
#pragma once

#include "app/base/win32/windows_api.h"

#include <string>

namespace kolt::win32 {

class ConsoleOut {
public:
    // `handle` may be null or invalid: then everything is dropped.
    explicit ConsoleOut(HANDLE handle);

    // The line and its end, written through at once. False when the
    // handle refused it.
    bool WriteLine(const std::string& line);

private:
    HANDLE handle_;
    bool console_;  // a console takes UTF-16; a pipe or a file gets UTF-8
};

// Joins the console of the process that started this one, if it has one,
// so that its Ctrl+C, Ctrl+Break and closing reach this process; a program
// for the windowed subsystem is given no console of its own. Once only.
bool AttachParentConsole();

// Standard output (`error` false) or standard error: the handle the
// process was given, else the console of the process that started it,
// attached once for both.
HANDLE StandardHandle(bool error);

}  // namespace kolt::win32

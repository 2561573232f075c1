// Standard output and standard error of a program built for the windowed
// subsystem, which starts with no console: whatever it was started with
// (a console it attaches to, a pipe, a file) as a std::ostream, each line
// written through at once.
#pragma once

#include "app/base/win32/windows_api.h"

#include <ostream>
#include <streambuf>
#include <string>

namespace kolt::win32 {

class ConsoleBuf final : public std::streambuf {
public:
    // `handle` may be null or invalid: then everything is dropped.
    explicit ConsoleBuf(HANDLE handle);
    ~ConsoleBuf() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    HANDLE handle_;
    bool console_;  // a console takes UTF-16; a pipe or a file gets UTF-8
    std::string pending_;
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

// Standard output and standard error of a program built for the windowed
// subsystem, which starts with no console: whatever it was started with
// (a console it attaches to, a pipe, a file), a whole line at a time.
//
// Neither a pipe nor a console may hold the program's one thread: a pipe
// nobody reads fills, and then WriteFile waits (an anonymous pipe has no
// overlapped or non-blocking write that leaves the other end's handles
// alone); a console holds every WriteConsoleW while the user selects text
// in it (Quick Edit) or has paused it. So a thread of the stream's own
// writes, and the program only hands it lines through a bounded LineQueue:
// a reader that stalls loses lines, counted and told once it takes again.
#pragma once

#include "app/base/win32/windows_api.h"

#include <string>

namespace kolt::win32 {

class ConsoleOut {
public:
    // `handle` may be null or invalid: then everything is dropped.
    explicit ConsoleOut(HANDLE handle);
    // A writer still held by its reader is left to the end of the process.
    ~ConsoleOut();
    ConsoleOut(const ConsoleOut&) = delete;
    ConsoleOut& operator=(const ConsoleOut&) = delete;

    // The line and its end, handed to the writer: never waits for the reader.
    void WriteLine(const std::string& line);

    // At the end: what still waits gets up to `ms` milliseconds to go.
    void Finish(DWORD ms);

private:
    struct Shared;
    static DWORD WINAPI WriteLines(void* shared);

    Shared* shared_ = nullptr;  // with the writing thread, which may outlive this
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

// Standard output or standard error of the program without windows,
// written without ever waiting for the reader. A pipe nobody reads (a
// stalled terminal, a pager, a hung journal) fills after some hundred
// lines; a blocking write would then hold the one thread, and with it the
// pinging and the answers to signals. Here a line goes out at once when
// the reader has room, waits in a bounded LineQueue when not, and is
// written from the loop once the reader takes again; a reader that stays
// away loses lines, counted and told once it is back.
#pragma once

#include <string>

#include "app/base/event_loop.h"
#include "app/headless/line_queue.h"

namespace kolt {

class LineWriter {
public:
    // Writes to `fd`, which stays open and keeps its own flags (a terminal
    // or pipe is shared with other processes, which must not find it
    // non-blocking): a pipe or terminal is written through a descriptor of
    // this writer's own, opened afresh without blocking; a socket (the
    // journal's) is sent to without waiting; a file is written as it is.
    // SIGPIPE must be ignored: a reader gone for good is an error here.
    LineWriter(EventLoop& loop, int fd, std::size_t maxLines = 512, std::size_t maxBytes = 64 * 1024);
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // One whole line, without its end.
    void Write(const std::string& line);

    // At the end: what still waits gets up to `ms` milliseconds to go.
    void Finish(int ms);

    const LineQueue& queue() const { return queue_; }

private:
    enum class Outcome { AllWritten, ReaderFull, ReaderGone };
    Outcome WriteWhatWaits();
    void WaitForRoom();
    void RoomMade();

    EventLoop& loop_;
    int fd_ = -1;          // what is written to
    bool ownFd_ = false;   // fd_ was opened here
    bool socket_ = false;  // sent to, without waiting
    bool guarded_ = false; // shared and blocking: written only when poll says there is room
    int roomWatch_ = -1;   // an epoll descriptor, readable while fd_ has room
    LineQueue queue_;
    PendingPtr watch_;     // set while lines wait for room
};

}  // namespace kolt

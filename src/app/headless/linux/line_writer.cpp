#include "app/headless/linux/line_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace kolt {

namespace {

// Without an epoll descriptor to watch, a full reader is tried again this often.
constexpr int kRetryMs = 250;

bool HasRoom(int fd, int ms) {
    pollfd entry{fd, POLLOUT, 0};
    int n;
    do {
        n = ::poll(&entry, 1, ms);
    } while (n < 0 && errno == EINTR);
    return n > 0;
}

}  // namespace

LineWriter::LineWriter(EventLoop& loop, int fd, std::size_t maxLines, std::size_t maxBytes)
    : loop_(loop), queue_(maxLines, maxBytes) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        queue_.Drop();  // no such stream: nothing is written
        return;
    }
    fd_ = fd;
    if (S_ISSOCK(st.st_mode)) {
        socket_ = true;
    } else if (S_ISFIFO(st.st_mode) || (S_ISCHR(st.st_mode) && ::isatty(fd))) {
        // The same pipe or terminal, opened afresh: O_NONBLOCK set on the
        // descriptor we were given would be set for everyone sharing it
        // (the shell of the terminal among them).
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const int own = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (own >= 0) {
            fd_ = own;
            ownFd_ = true;
        } else if (errno == ENXIO) {
            // A pipe nobody reads any more.
            fd_ = -1;
            queue_.Drop();
            return;
        } else {
            // No /proc: the shared descriptor, written only when it has room.
            guarded_ = true;
        }
    } else {
        return;  // a file or a device that never keeps a writer waiting
    }
    roomWatch_ = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLOUT;
    if (roomWatch_ >= 0 && ::epoll_ctl(roomWatch_, EPOLL_CTL_ADD, fd_, &event) != 0) {
        ::close(roomWatch_);
        roomWatch_ = -1;
    }
}

LineWriter::~LineWriter() {
    watch_.reset();
    if (roomWatch_ >= 0) ::close(roomWatch_);
    if (ownFd_) ::close(fd_);
}

void LineWriter::Write(const std::string& line) {
    queue_.Push(line);
    if (watch_) return;  // older lines wait for room; this one goes after them
    if (WriteWhatWaits() == Outcome::ReaderFull) WaitForRoom();
}

LineWriter::Outcome LineWriter::WriteWhatWaits() {
    while (!queue_.empty()) {
        const std::string_view next = queue_.Next();
        if (guarded_ && !HasRoom(fd_, 0)) return Outcome::ReaderFull;
        const ssize_t n = socket_ ? ::send(fd_, next.data(), next.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                                  : ::write(fd_, next.data(), next.size());
        if (n > 0) {
            queue_.Taken(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Outcome::ReaderFull;
        // The reader has gone for good (EPIPE), or the stream broke: nothing
        // written from now on would ever be read.
        queue_.Drop();
        return Outcome::ReaderGone;
    }
    return Outcome::AllWritten;
}

void LineWriter::WaitForRoom() {
    // The epoll descriptor is readable while fd_ has room, so the loop's
    // watch for reading serves: no wakeup until the reader takes again.
    if (roomWatch_ >= 0) {
        watch_ = loop_.Watch(roomWatch_, [this] { RoomMade(); });
    } else {
        watch_ = loop_.After(kRetryMs, [this] { RoomMade(); });
    }
}

void LineWriter::RoomMade() {
    const Outcome outcome = WriteWhatWaits();
    if (outcome == Outcome::ReaderFull && roomWatch_ >= 0) return;  // the watch stays
    watch_.reset();
    if (outcome == Outcome::ReaderFull) WaitForRoom();
}

void LineWriter::Finish(int ms) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (WriteWhatWaits() == Outcome::ReaderFull) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || !HasRoom(fd_, static_cast<int>(left))) break;
    }
    watch_.reset();
}

}  // namespace kolt

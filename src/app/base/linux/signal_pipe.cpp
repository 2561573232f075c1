#include "app/base/linux/signal_pipe.h"

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace kolt {

namespace {

// The handler's only way out: it may touch nothing but this.
volatile std::sig_atomic_t gWriteEnd = -1;

extern "C" void OnSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe drops the signal: many of one kind mean what one means.
    if (gWriteEnd >= 0) (void)!::write(gWriteEnd, &number, 1);
    errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(EventLoop& loop, std::initializer_list<int> caught, Handler handler)
    : signals_(caught), handler_(std::move(handler)) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) return;
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    gWriteEnd = writeEnd_;
    watch_ = loop.Watch(readEnd_, [this] { Drain(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : signals_) ::sigaction(signal, &action, nullptr);
}

SignalPipe::~SignalPipe() {
    for (const int signal : signals_) std::signal(signal, SIG_DFL);
    gWriteEnd = -1;
    watch_.reset();
    if (readEnd_ >= 0) ::close(readEnd_);
    if (writeEnd_ >= 0) ::close(writeEnd_);
}

void SignalPipe::Drain() {
    std::vector<int> caught;
    unsigned char buffer[64];
    for (;;) {
        const ssize_t n = ::read(readEnd_, buffer, sizeof buffer);
        if (n <= 0) break;
        caught.insert(caught.end(), buffer, buffer + n);
    }
    // The handler may end the program: nothing of this object is touched
    // after it is called for the last time.
    Handler handler = handler_;
    for (const int signal : caught) handler(signal);
}

}  // namespace kolt

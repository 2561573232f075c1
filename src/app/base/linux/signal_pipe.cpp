#include "app/base/linux/signal_pipe.h"

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <vector>

namespace kolt {

namespace {

constexpr int kSignalSlots = 65;  // numbers 1 to 64

// The handler's only way out: it may touch nothing but these. A signal is
// marked, then the loop is woken; a storm that fills the socket pair loses
// wake-ups, never a mark, so a SIGTERM after a thousand SIGUSR1 still ends
// the program.
std::atomic<int> gMarked[kSignalSlots];
std::atomic<int> gWriteEnd{-1};
int gReadEnd = -1;
std::vector<int> gCaught;  // as given to CatchSignals, the order they are answered in

extern "C" void OnSignal(int signal) {
    const int saved = errno;
    if (signal > 0 && signal < kSignalSlots) gMarked[signal].store(1);
    const unsigned char wake = 0;
    const int end = gWriteEnd.load();
    if (end >= 0) (void)!::write(end, &wake, 1);
    errno = saved;
}

sigset_t SetOf(std::initializer_list<int> which) {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : which) sigaddset(&set, signal);
    return set;
}

}  // namespace

void BlockSignals(std::initializer_list<int> which) {
    const sigset_t set = SetOf(which);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool CatchSignals(std::initializer_list<int> which) {
    int ends[2];
    const bool ok = gReadEnd < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) == 0;
    if (ok) {
        gReadEnd = ends[0];
        gWriteEnd.store(ends[1]);
        gCaught.assign(which.begin(), which.end());
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : which) ::sigaction(signal, &action, nullptr);
    }
    const sigset_t set = SetOf(which);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    return ok;
}

SignalPipe::SignalPipe(EventLoop& loop, Handler handler) : handler_(std::move(handler)) {
    if (gReadEnd >= 0) watch_ = loop.Watch(gReadEnd, [this] { Drain(); });
}

// The handlers stay: a signal that comes while the program ends is kept,
// unanswered, instead of ending it half-way by the default action.
SignalPipe::~SignalPipe() = default;

void SignalPipe::Drain() {
    unsigned char buffer[64];
    while (::read(gReadEnd, buffer, sizeof buffer) > 0) {}
    std::vector<int> caught;
    for (const int signal : gCaught)
        if (signal > 0 && signal < kSignalSlots && gMarked[signal].exchange(0) != 0) caught.push_back(signal);
    // The handler may end the program: nothing of this object is touched
    // after it is called for the last time.
    Handler handler = handler_;
    for (const int signal : caught) handler(signal);
}

}  // namespace kolt

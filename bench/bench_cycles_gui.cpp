// Runs 100,000 ping cycles through the real main window (offscreen) with a
// fake probe and clock, and prints the cost per cycle early and late and the
// memory held. The message box is bounded, so both should stay flat.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/qt/form1.h"
#include "fakes.h"
#include "ping/ping_cycle.h"
#include "ping/tally.h"
#include "remarks/quips.h"

namespace {
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::stoi(argv[1]) : 100000;

    kolt::test::Harness h;
    kolt::Form1Hooks hooks;
    hooks.useTray = false;
    hooks.endProcess = [] {};
    kolt::Form1 form(h.state, h.svc, std::move(hooks));
    form.show();
    QCoreApplication::processEvents();
    const long rssAtStart = ResidentKiB();
    kolt::Context& ctx = form.context();
    kolt::InitTally(h.state);
    kolt::InitQuips(h.state, h.clock);
    h.svc.options.targets = kolt::TargetRange{0x7F000000u, 8};

    using Clock = std::chrono::steady_clock;
    const int window = 1000;
    double firstUs = 0;
    double lastUs = 0;
    long rssAtCapacity = 0;
    auto blockStart = Clock::now();
    for (int i = 0; i < cycles; ++i) {
        // Mostly time-outs (quips), now and then an answer.
        h.probe.statuses.push_back(i % 7 == 0 ? kolt::ipstatus::kSuccess : kolt::ipstatus::kReqTimedOut);
        h.clock.Advance(4);
        kolt::PingCycle(ctx);
        h.probe.sent.clear();  // the fake's record of sends is not the program's memory
        if ((i + 1) % window == 0) {
            const double us =
                std::chrono::duration<double, std::micro>(Clock::now() - blockStart).count() / window;
            if (i + 1 == window) firstUs = us;
            if (i + 1 == cycles) lastUs = us;
            if (i + 1 == 10000) rssAtCapacity = ResidentKiB();
            blockStart = Clock::now();
        }
    }
    const long rssEnd = ResidentKiB();
    std::printf("cycles: %d\n", cycles);
    std::printf("cost per cycle, first %d: %.1f us\n", window, firstUs);
    std::printf("cost per cycle, last %d:  %.1f us\n", window, lastUs);
    std::printf("last/first: %.2f (goal <= 1.5)\n", lastUs / firstUs);
    std::printf("resident memory after start-up:                 %ld KiB\n", rssAtStart);
    std::printf("resident memory after 10,000 cycles (box full): %ld KiB\n", rssAtCapacity);
    std::printf("resident memory at the end:                     %ld KiB\n", rssEnd);
    std::printf("end/full: %.2f (goal: flat)\n", rssAtCapacity > 0 ? double(rssEnd) / rssAtCapacity : 0.0);
    std::printf("end/start-up: %.2f (goal <= 1.2)\n", rssAtStart > 0 ? double(rssEnd) / rssAtStart : 0.0);
    std::printf("tally total: %d\n", h.state.tallyTotal);
    return 0;
}

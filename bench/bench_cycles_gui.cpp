// Runs 100,000 ping cycles through the real main window (offscreen) with a
// fake probe and clock, and prints the processor time per cycle early and
// late and the memory held. The message box is bounded, so both should stay
// flat.
#include <QApplication>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/base/linux/heap_tuning.h"
#include "app/qt/form1.h"
#include "fakes.h"
#include "ping/ping_cycle.h"
#include "ping/tally.h"
#include "remarks/quips.h"

namespace {
kolt::Task<void> OneCycle(kolt::Context& ctx) { co_await kolt::PingCycle(ctx); }

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}
}  // namespace

int main(int argc, char** argv) {
    kolt::KeepLargeBuffersOutOfTheHeap();  // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // By default the window is hidden, as it is in the tray during a run;
    // "--shown" keeps it on screen so every cycle is painted too.
    int cycles = 100000;
    bool shown = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--shown") {
            shown = true;
        } else {
            cycles = std::stoi(argv[i]);
        }
    }

    kolt::test::Harness h;
    kolt::Form1Hooks hooks;
    hooks.useTray = false;
    hooks.endProcess = [] {};
    kolt::Form1 form(h.state, h.svc, std::move(hooks));
    if (shown) form.show();
    kolt::Context& ctx = form.context();
    kolt::InitTally(h.state);
    kolt::InitQuips(h.state, h.clock);
    h.svc.options.targets = kolt::TargetRange{0x7F000000u, 8};

    QCoreApplication::processEvents();
    const long rssStart = ResidentKiB();
    // Processor time, not the wall clock: on a machine shared with other
    // work the wall clock measures the neighbours as much as the cycles.
    const auto cpuUs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
    };
    const int window = 1000;
    double firstUs = 0;
    double lastUs = 0;
    double fullUs = 0;  // the block that ends at 10,000 cycles: the box has been full a while
    long rssAtCapacity = 0;
    double blockStart = cpuUs();
    for (int i = 0; i < cycles; ++i) {
        // Mostly time-outs (quips), now and then an answer.
        h.probe.statuses.push_back(i % 7 == 0 ? kolt::ipstatus::kSuccess : kolt::ipstatus::kReqTimedOut);
        h.clock.Advance(4);
        // One cycle as the run takes it: awaited, its echo answered from the loop.
        const kolt::JobPtr cycle = kolt::StartJob(OneCycle(ctx));
        h.loop.RunUntil([&cycle] { return cycle->Finished(); });
        h.probe.sent.clear();  // the fake's own record would grow, not the program
        // Qt's own events between cycles, as its loop runs them between
        // pings: the box is painted and what Qt posts does not pile up.
        QCoreApplication::processEvents();
        if ((i + 1) % window == 0) {
            const double us = (cpuUs() - blockStart) / window;
            if (i + 1 == window) firstUs = us;
            if (i + 1 == cycles) lastUs = us;
            if (i + 1 == 10000) fullUs = us;
            if (i + 1 == 10000) rssAtCapacity = ResidentKiB();
            if ((i + 1) % 20000 == 0) std::printf("  after %6d cycles: %ld KiB resident\n", i + 1, ResidentKiB());
            blockStart = cpuUs();
        }
    }
    const long rssEnd = ResidentKiB();
    std::printf("cycles: %d (window %s)\n", cycles, shown ? "shown" : "hidden, as in the tray");
    std::printf("processor time per cycle, first %d: %.1f us\n", window, firstUs);
    std::printf("processor time per cycle, last %d:  %.1f us\n", window, lastUs);
    std::printf("processor time per cycle, cycles 9,001-10,000 (box full): %.1f us\n", fullUs);
    std::printf("last/first: %.2f (goal <= 1.5)\n", lastUs / firstUs);
    std::printf("last/full: %.2f (goal: flat once the box is full)\n", fullUs > 0 ? lastUs / fullUs : 0.0);
    std::printf("resident memory after start-up:                 %ld KiB\n", rssStart);
    std::printf("resident memory after 10,000 cycles (box full): %ld KiB\n", rssAtCapacity);
    std::printf("resident memory at the end:                     %ld KiB\n", rssEnd);
    std::printf("end/full: %.2f (goal: flat)\n", rssAtCapacity > 0 ? double(rssEnd) / rssAtCapacity : 0.0);
    std::printf("end/start-up: %.2f (goal <= 1.2)\n", rssStart > 0 ? double(rssEnd) / rssStart : 0.0);
    std::printf("tally total: %d\n", h.state.tallyTotal);
    return 0;
}

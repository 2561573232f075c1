// What the connection history costs, printed:
//  - processor time per ping cycle of a run with the history recorded
//    into a real file beside the same cycles without it (the run's own
//    steps, on the fake clock: a check every 20 pings, as every 80 s);
//  - the history file's size for 90 days of a run that never stops, and
//    the bound once older days are folded (120 days recorded);
//  - the History window's open time (offscreen, to its first paint) with
//    90 days recorded, and the resident memory of a process with it open
//    beside one with the status window open.
//
//   bench_history_gui [CYCLES]
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/base/linux/heap_tuning.h"
#include "fakes.h"
#include "history/file_recorder.h"
#include "history/history_fold.h"
#include "history/qt/frm_history.h"
#include "ping/ping_cycle.h"
#include "ping/tally.h"
#include "remarks/quips.h"
#include "status/qt/frm_status.h"

namespace {

using namespace kolt;
using namespace kolt::history;

Task<void> OneCycle(Context& ctx) { co_await PingCycle(ctx); }

// The test view keeps every line it is given; a run's window keeps a
// bounded number. Here nothing is kept, so only the run's own work counts.
class ForgetfulView : public test::FakeView {
public:
    void PrependMessageLine(const std::string&) override {}
};

double CpuUs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// Days of a run that never stops, up to `end`: a check every 80 s, the
// pings of every minute, one outage of 4 minutes a day (a failed check,
// then the resume schedule's check that gets through), a new session each
// day.
std::string DaysOfRunning(Seconds end, int days) {
    std::string out;
    const Seconds begin = end - static_cast<Seconds>(days) * 86400;
    for (int d = 0; d < days; ++d) {
        const Seconds start = begin + d * 86400;
        out += EncodeRecord(SessionRecord(start));
        out += EncodeRecord(RunStartRecord(start, 0, false));
        Seconds t = start;
        Seconds nextMinute = start + 60;
        int minuteSent = 0;
        const Seconds outageAt = start + 13 * 3600;
        bool down = false;
        for (; t < start + 86400 - 10; t += 4) {
            if (!down && t >= outageAt && t < outageAt + 4) {
                out += EncodeRecord(CheckRecord(t, t - start, "www.example.com", false));
                out += EncodeRecord(RunEndRecord(t, t - start, RunEndReason::CheckFailed));
                down = true;
            }
            if (down) {
                if (t < outageAt + 240) continue;
                out += EncodeRecord(RunStartRecord(t, t - start, true));
                out += EncodeRecord(CheckRecord(t, t - start, "www.example.com", true));
                down = false;
            }
            if ((t - start) % 80 == 0) out += EncodeRecord(CheckRecord(t, t - start, "www.example.com", true));
            ++minuteSent;
            if (t + 4 >= nextMinute) {
                out += EncodeRecord(MinuteRecord(nextMinute - 60, minuteSent, minuteSent / 8));
                minuteSent = 0;
                nextMinute += 60;
            }
        }
        out += EncodeRecord(RunEndRecord(t, t - start, RunEndReason::Exit));
        out += EncodeRecord(ProgramEndRecord(t, t - start));
    }
    return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// One process, one window: its resident memory once shown and painted.
int OpenForMemory(const std::string& which, const std::string& path) {
    SystemClock clock;
    AppState state;
    InitTally(state);
    QWidget* window = nullptr;
    if (which == "status") {
        for (int i = 0; i < 3; ++i)
            state.resultTally[static_cast<std::size_t>(i)] = {-1, "kind " + std::to_string(i), i + 1};
        state.tallyKinds = 3;
        state.tallyTotal = 6;
        window = new FrmStatus(state);
    } else {
        window = new FrmHistory(nullptr, path, clock);
    }
    const long before = ResidentKiB();
    window->show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    (void)window->grab();
    std::printf("%ld %ld\n", before, ResidentKiB());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    KeepLargeBuffersOutOfTheHeap();  // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--memory") return OpenForMemory(argv[2], argv[3]);
    const int cycles = argc > 1 ? std::stoi(argv[1]) : 40000;

    // --- Processor time per ping, with and without the history.
    test::Harness h;
    ForgetfulView view;
    Context ctx{h.state, view, h.svc};
    test::TempDir dir;
    const std::string cyclePath = dir.File("cycles.history");
    FileRecorder recorder(cyclePath, h.clock);
    InitTally(h.state);
    InitQuips(h.state, h.clock);
    h.svc.options.targets = TargetRange{0x7F000000u, 8};
    HistoryOf(ctx).RunStarted(false);
    // Blocks of the two, taken in turn, so both meet the same machine.
    const int block = 1000;
    double withUs = 0;
    double withoutUs = 0;
    for (int i = 0; i < cycles; ++i) {
        const bool recording = (i / block) % 2 == 0;
        h.svc.history = recording ? &recorder : nullptr;
        const double start = CpuUs();
        h.probe.statuses.push_back(i % 7 == 0 ? ipstatus::kSuccess : ipstatus::kReqTimedOut);
        h.clock.Advance(4);
        if (i % 20 == 0) HistoryOf(ctx).Checked("www.example.com", true);
        const JobPtr cycle = StartJob(OneCycle(ctx));
        h.loop.RunUntil([&cycle] { return cycle->Finished(); });
        h.probe.sent.clear();
        (recording ? withUs : withoutUs) += CpuUs() - start;
    }
    recorder.ProgramEnding();
    const double perWith = withUs / (cycles / 2);
    const double perWithout = withoutUs / (cycles / 2);
    std::printf("ping cycles: %d, in blocks of %d taken in turn\n", cycles, block);
    std::printf("processor time per cycle without the history: %.2f us\n", perWithout);
    std::printf("processor time per cycle with the history:    %.2f us (%+.2f us, %+.1f%%)\n", perWith,
                perWith - perWithout, 100.0 * (perWith - perWithout) / perWithout);
    std::printf("history written for them: %ju bytes\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(cyclePath)));

    // --- The file for 90 days, and its bound.
    const Seconds now = SystemClock().now();
    const std::string path = dir.File("koltpinger.history");
    const std::string ninety = DaysOfRunning(now, 90);
    WriteBytes(path, ninety);
    std::printf("history file for 90 days of a run that never stops: %zu bytes (%.1f MB)\n", ninety.size(),
                ninety.size() / 1e6);
    const std::string folded = CompactHistory(DaysOfRunning(now, 120), now);
    std::printf("history file for 120 days, older days folded (the bound): %zu bytes (%.1f MB)\n", folded.size(),
                folded.size() / 1e6);
    const std::string year = CompactHistory(DaysOfRunning(now, 400), now);
    std::printf("history file for 400 days, folded (90 days of minutes, a year of hours): %zu bytes (%.1f MB)\n",
                year.size(), year.size() / 1e6);

    // --- The window's open time with 90 days recorded.
    SystemClock clock;
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = CpuUs();
        auto* window = new FrmHistory(nullptr, path, clock);
        window->show();
        QCoreApplication::processEvents();
        (void)window->grab();  // the first paint
        wallMs.push_back(timer.nsecsElapsed() / 1e6);
        cpuMs.push_back((CpuUs() - cpu) / 1e3);
        delete window;
        QCoreApplication::processEvents();
    }
    std::sort(wallMs.begin(), wallMs.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    std::printf("History window open with 90 days, to its first paint: median %.0f ms (processor %.0f ms), "
                "worst %.0f ms (goal <= 300 ms)\n",
                wallMs[2], cpuMs[2], wallMs.back());

    // --- Resident memory: a process with the History window beside one with the status window.
    const auto measure = [&](const char* which) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory"), QString::fromLatin1(which), QString::fromStdString(path)});
        child.waitForFinished(60000);
        long before = 0;
        long after = 0;
        std::sscanf(child.readAllStandardOutput().constData(), "%ld %ld", &before, &after);
        return after;
    };
    const long status = measure("status");
    const long history = measure("history");
    std::printf("resident memory, a process with the status window open:  %ld KiB\n", status);
    std::printf("resident memory, a process with the History window open: %ld KiB (90 days recorded)\n", history);
    std::printf("History/status: %.2f (goal <= 1.2)\n", status > 0 ? double(history) / status : 0.0);
    return 0;
}

// Measures the processor time the main window uses while a run waits
// 10 seconds: the wait is a timer of the event loop, so it should be near zero.
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <chrono>
#include <cstdio>

#include "app/base/qtcore/qt_event_loop.h"
#include "app/qt/form1.h"
#include "fakes.h"

namespace {
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time together, from the microsecond fields added to whole seconds.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    // An offscreen window, unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument makes atoi give 0.
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;

    kolt::test::Harness h;
    kolt::SystemClock realClock;
    kolt::QtEventLoop loop;
    // The event loop and clock are the real Qt ones, not the harness's fakes, so the wait runs on
    // a real timer. The other services come from the harness.
    kolt::Services services{loop, realClock, h.random, h.probe, h.web, h.log, h.svc.settingsPath,
                            h.svc.logPath, {}, {}};
    kolt::Form1Hooks hooks;
    hooks.useTray = false;
    hooks.endProcess = [] {};
    kolt::Form1 form(h.state, services, std::move(hooks));
    form.show();
    // Start-up painting is drained here so that it is not counted in the figures.
    QCoreApplication::processEvents();

    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    QEventLoop waiting;
    // A failed wait is rethrown. Otherwise the callback quits the local loop.
    const kolt::JobPtr wait = kolt::StartJob(kolt::WaitSeconds(form.context(), seconds),
                                             [&](std::exception_ptr failure) {
                                                 if (failure) std::rethrow_exception(failure);
                                                 waiting.quit();
                                             });
    // A quit issued before exec() does not end a later exec(), so the loop is entered only if the
    // job has not already finished.
    if (!wait->Finished()) waiting.exec();
    const double cpu = CpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // For example, 0.01 s of processor time over a 10 s wall clock prints as 0.100% of a core.
    std::printf("WaitSeconds(%d): wall %.3f s, processor %.4f s (%.3f%% of a core)\n", seconds, wall, cpu,
                100.0 * cpu / wall);
    return 0;
}

// One web check against each kind of hostile host on 127.0.0.1 (served by a
// child process, so its work is not counted here): how long the check took,
// its answer, and what this process uses afterwards while idle: processor
// time over a few seconds and resident memory, against the same before.
//
//   bench_hostile_web_hosts_gui [IDLE_SECONDS]
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "connect/qtnetwork/qt_web_opener.h"
#include "hostile_web_host.h"

namespace {

using kolt::test::Hostility;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Serves in a child process until killed; returns its pid and port.
pid_t StartHost(Hostility hostility, int& port) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        kolt::test::HostileWebHost host(hostility);
        const int p = host.port();
        if (write(pipeFds[1], &p, sizeof p) != sizeof p) _exit(1);
        pause();
        _exit(0);
    }
    close(pipeFds[1]);
    port = 0;
    if (read(pipeFds[0], &port, sizeof port) != sizeof port) port = 0;
    close(pipeFds[0]);
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int idleMs = (argc > 1 ? std::atoi(argv[1]) : 5) * 1000;
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);

    std::printf("%-26s %8s %8s %14s %14s %12s\n", "host", "answer", "took s", "cpu idle s", "rss before kB",
                "rss after kB");
    for (const Hostility hostility : {Hostility::EndlessHeaders, Hostility::EndlessGarbage, Hostility::EndlessBody,
                                      Hostility::StatusThenSilence, Hostility::RedirectThenEndlessHeaders}) {
        int port = 0;
        const pid_t server = StartHost(hostility, port);
        if (server < 0 || port == 0) {
            std::fprintf(stderr, "cannot start the host\n");
            return 1;
        }
        const long rssBefore = ResidentKb();
        kolt::QtWebOpener opener;  // the program's own 15 s bound
        QElapsedTimer took;
        took.start();
        kolt::OpenResult result = kolt::OpenResult::SessionFailed;
        {
            QEventLoop waiting;
            const kolt::PendingPtr open =
                opener.StartOpen("http://127.0.0.1:" + std::to_string(port), [&](kolt::OpenResult r) {
                    result = r;
                    waiting.quit();
                });
            waiting.exec();
        }
        const double seconds = took.elapsed() / 1000.0;
        const double cpuStart = CpuSeconds();
        Idle(idleMs);
        const double cpuIdle = CpuSeconds() - cpuStart;
        std::printf("%-26s %8s %8.3f %14.3f %14ld %12ld\n", kolt::test::NameOf(hostility),
                    result == kolt::OpenResult::Opened ? "opened" : "failed", seconds, cpuIdle, rssBefore,
                    ResidentKb());
        std::fflush(stdout);
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
    }
    std::printf("(cpu idle: processor time of this process over %d s after the check)\n", idleMs / 1000);
    return 0;
}

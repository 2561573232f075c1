// The probe's round trip to 127.0.0.1 beside the one the system's ping
// reports for the same address. Prints figures; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "ping/system_probe.h"
#ifdef __linux__
#include "ping/linux/linux_icmp_probe.h"
#endif

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

// Its callers pass it only non-empty vectors: the 5 and 1000 echo runs only after both succeed,
// the per-echo run only when it holds a sample.
void PrintFigures(const char* label, const std::vector<double>& ms) {
    const double sum = std::accumulate(ms.begin(), ms.end(), 0.0);
    const double avg = sum / static_cast<double>(ms.size());
    double squares = 0;
    // The spread divides by the count, not the count less one: echoes of 1 and 3 ms give an
    // average of 2 and a mdev of 1.
    for (const double m : ms) squares += (m - avg) * (m - avg);
    std::printf("%-28s min/avg/max/mdev = %.3f/%.3f/%.3f/%.3f ms over %zu echoes\n", label,
                *std::min_element(ms.begin(), ms.end()), avg, *std::max_element(ms.begin(), ms.end()),
                std::sqrt(squares / static_cast<double>(ms.size())), ms.size());
}

// Round trips of `count` echoes on one started socket, in milliseconds; an
// echo that fails ends the run.
bool MeasureEchoes(kolt::IcmpProbe& probe, int count, std::vector<double>& ms) {
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // The payload cycles through "1" to "98": echo 0 sends "1", echo 97 sends "98", and echo
        // 98 sends "1" again.
        const std::int32_t status = probe.Echo(kLoopback, std::to_string(1 + i % 98), 500);
        const auto end = std::chrono::steady_clock::now();
        // Round trips taken before the failure stay in `ms`, but the caller then prints none of
        // them.
        if (status != kolt::ipstatus::kSuccess) {
            std::printf("echo %d failed with status %d\n", i + 1, status);
            return false;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    return true;
}

void PrintSystemPing() {
#ifdef __linux__
    // The redirect puts ping's errors into the same stream, so an error line simply leaves the
    // default summary in place.
    FILE* ping = popen("ping -n -c 5 127.0.0.1 2>&1", "r");
    if (ping == nullptr) return;
    std::string summary = "ping printed no summary (is iputils-ping installed?)";
    char line[512];
    while (std::fgets(line, sizeof line, ping) != nullptr) {
        const std::string text(line);
        // A "starts with" test. The last line beginning "rtt " wins, with its trailing newlines
        // cut off.
        if (text.rfind("rtt ", 0) == 0) summary = text.substr(0, text.find_last_not_of('\n') + 1);
    }
    pclose(ping);
    std::printf("%-28s %s\n", "ping -c 5 127.0.0.1", summary.c_str());
#endif
}

const char* SocketKindOf(const kolt::IcmpProbe& probe) {
#ifdef __linux__
    // Any other kind of probe makes the cast yield null, so it gets the generic label.
    if (const auto* linuxProbe = dynamic_cast<const kolt::LinuxIcmpProbe*>(&probe)) {
        return linuxProbe->kind() == kolt::LinuxIcmpProbe::SocketKind::Raw ? "raw socket" : "ping socket";
    }
#endif
    (void)probe;
    return "the system's ICMP library";
}

}  // namespace

int main() {
    const auto probePtr = kolt::MakeSystemProbe();
    kolt::IcmpProbe& probe = *probePtr;
    // A probe that cannot start prints SKIP and still exits with 0.
    if (!probe.StartNetwork()) {
        std::printf("SKIP: the probe cannot send ICMP here: %s\n", probe.AccessProblem().value_or("").c_str());
        return 0;
    }
    std::printf("probe sends through: %s\n", SocketKindOf(probe));
    std::vector<double> firstFive;
    std::vector<double> many;
    // The 1000-echo run starts only if the first five succeed. StopNetwork below runs either way.
    if (MeasureEchoes(probe, 5, firstFive) && MeasureEchoes(probe, 1000, many)) {
        PrintFigures("probe, 5 echoes", firstFive);
        PrintFigures("probe, 1000 echoes", many);
    }
    probe.StopNetwork();

    // A fresh socket per echo, as the ping cycle opens and closes one.
    std::vector<double> cycles;
    for (int i = 0; i < 200; ++i) {
        const auto fresh = kolt::MakeSystemProbe();
        const auto start = std::chrono::steady_clock::now();
        // The echo is sent only if the socket started. StopNetwork is still called on a probe that
        // failed to start.
        const bool ok = fresh->StartNetwork() && fresh->Echo(kLoopback, "42", 500) == kolt::ipstatus::kSuccess;
        fresh->StopNetwork();
        // The end is taken after StopNetwork, so each figure includes opening and closing the
        // socket.
        const auto end = std::chrono::steady_clock::now();
        // The first failure ends the loop, and the samples gathered before it are still printed.
        if (!ok) break;
        cycles.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    if (!cycles.empty()) PrintFigures("probe, start+echo+stop", cycles);

    PrintSystemPing();
    return 0;
}

// A process holding capabilities beyond its user's opens its ICMP socket
// first and keeps nothing else of them. The child of a root test becomes the
// user "nobody" but keeps root's capabilities as permitted ones, as a file's
// capabilities would give them, in a network namespace of its own.
#ifdef __linux__

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/base/linux/process_rights.h"
#include "app/linux/least_rights.h"
#include "fakes.h"
#include "ping/linux/early_icmp_socket.h"
#include "ping/linux/linux_icmp_probe.h"
#include "ping/ping_address.h"

namespace kolt::test {
namespace {

struct Start {
    const char* name;
    const char* pingGroupRange;
    bool keepsCapabilities;    // the child keeps root's as permitted ones
    IcmpSocketKind earlyKind;  // the socket opened before they went
};

// "CapPrm" and the like from /proc/self/status; ~0 when not found.
unsigned long long CapabilitySet(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) return std::stoull(line.substr(name.size() + 1), nullptr, 16);
    }
    return ~0ull;
}

bool EnterOwnNetworkAs(const char* pingGroupRange, bool keepCapabilities) {
    if (unshare(CLONE_NEWNET) != 0) return false;
    const int control = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq lo{};
    std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
    lo.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
    if (control < 0 || ioctl(control, SIOCSIFFLAGS, &lo) != 0) return false;
    close(control);
    std::ofstream("/proc/sys/net/ipv4/ping_group_range") << pingGroupRange;
    return (!keepCapabilities || prctl(PR_SET_KEEPCAPS, 1) == 0) && setgroups(0, nullptr) == 0 &&
           setgid(65534) == 0 && setuid(65534) == 0;
}

// What did not hold, one line each; empty when all did.
std::string StartAndLook(const Start& start) {
    std::ostringstream failed;
    const int dumpableBefore = prctl(PR_GET_DUMPABLE);
    if (HoldsRightsBeyondItsUser() != start.keepsCapabilities) failed << "rights beyond the user misjudged\n";

    std::array<char*, 4> argv{const_cast<char*>("koltpinger"), const_cast<char*>("-platformpluginpath"),
                              const_cast<char*>("/a"), nullptr};
    int argc = 3;
    StartWithLeastRights(argc, argv.data(), {"-platformpluginpath"});

    // Not started from a file that grants rights: the command line is the
    // caller's own and stays.
    if (argc != 3 || argv[1] == nullptr || std::strcmp(argv[1], "-platformpluginpath") != 0)
        failed << "the command line changed without secure execution\n";
    const auto early = EarlyIcmpSocket();
    const IcmpSocketKind kind = early ? early->kind : IcmpSocketKind::None;
    if (kind != start.earlyKind) failed << "the early socket is of kind " << static_cast<int>(kind) << "\n";
    for (const char* set : {"CapPrm", "CapEff", "CapInh", "CapAmb"})
        if (CapabilitySet(set) != 0) failed << set << " is " << std::hex << CapabilitySet(set) << std::dec << "\n";
    // It held CAP_SETPCAP, so it could empty its bounding set too.
    if (start.keepsCapabilities && CapabilitySet("CapBnd") != 0) failed << "the bounding set was kept\n";
    if (prctl(PR_GET_DUMPABLE) != dumpableBefore) failed << "dumpable changed\n";
    const int raw = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (raw >= 0 || errno != EPERM) failed << "a raw socket can still be opened\n";
    if (!early) return failed.str();

    // The probe sends through it, and a run's end leaves it open for the next.
    FakeRandom random;
    for (int run = 1; run <= 2; ++run) {
        LinuxIcmpProbe probe;
        probe.KeepNetwork(true);
        if (!probe.StartNetwork() || probe.kind() != start.earlyKind)
            failed << "run " << run << " did not start on the early socket\n";
        if (PingAddress(probe, random, "127.0.0.1") != ipstatus::kSuccess) failed << "run " << run << " got no answer\n";
        probe.KeepNetwork(false);
    }
    if (fcntl(early->fd, F_GETFD) < 0) failed << "the early socket was closed\n";
    return failed.str();
}

class LeastRights : public testing::TestWithParam<Start> {};

TEST_P(LeastRights, TheSocketOpensFirstAndEveryCapabilityGoes) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a network namespace and a user who keeps capabilities";
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        const std::string failed = EnterOwnNetworkAs(GetParam().pingGroupRange, GetParam().keepsCapabilities)
                                       ? StartAndLook(GetParam())
                                       : "could not set up the namespace or the user\n";
        const ssize_t written = write(report[1], failed.data(), failed.size());
        _exit(written == static_cast<ssize_t>(failed.size()) ? 0 : 1);
    }
    close(report[1]);
    std::string failed;
    std::array<char, 512> chunk{};
    for (ssize_t n; (n = read(report[0], chunk.data(), chunk.size())) > 0;) failed.append(chunk.data(), n);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failed, "");
}

INSTANTIATE_TEST_SUITE_P(
    Starts, LeastRights,
    testing::Values(Start{"RawWhereTheGroupMayNotOpenPingSockets", "1 0", true, IcmpSocketKind::Raw},
                    Start{"PingSocketWhereItMay", "0 2147483647", true, IcmpSocketKind::Datagram},
                    Start{"NothingWithoutRightsBeyondTheUser", "1 0", false, IcmpSocketKind::None}),
    [](const testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

TEST(LeastRights, RootsOwnRightsAreNotBeyondItsUser) {
    if (geteuid() != 0) GTEST_SKIP() << "runs as root only";
    EXPECT_FALSE(StartedInSecureMode());
    EXPECT_FALSE(HoldsRightsBeyondItsUser());
}

}  // namespace
}  // namespace kolt::test

#endif  // __linux__

// The Linux probe against the loopback interface, and without the right to
// send ICMP at all.
#ifdef __linux__

#include <gtest/gtest.h>

#include <grp.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fakes.h"
#include "ping/linux/linux_icmp_probe.h"
#include "ping/ping_address.h"

namespace kolt::test {
namespace {

TEST(LinuxProbe, LoopbackAddressesAnswer) {
    LinuxIcmpProbe probe;
    if (!probe.StartNetwork()) {
        GTEST_SKIP() << "this process may not send ICMP (neither a ping socket nor a raw socket): "
                     << probe.AccessProblem().value_or("no reason given");
    }
    FakeRandom random;
    for (const char* address : {"127.0.0.1", "127.31.41.59", "127.0.0.1"}) {
        EXPECT_EQ(PingAddress(probe, random, address), ipstatus::kSuccess) << address;
    }
    EXPECT_TRUE(probe.StopNetwork());
}

TEST(LinuxProbe, WithoutAStartedNetworkNothingIsSentAndTheEchoFails) {
    LinuxIcmpProbe probe;
    EXPECT_EQ(probe.Echo(0x7F000001, "1", 500), ipstatus::kGeneralFailure);
    if (probe.StartNetwork()) {
        EXPECT_TRUE(probe.StopNetwork());
        EXPECT_EQ(probe.Echo(0x7F000001, "1", 500), ipstatus::kGeneralFailure);
    }
}

// What the child found, one bit per expectation that held.
enum NoRightFinding {
    kStartRefused = 1,
    kNamesTheSysctl = 2,
    kNamesTheCapability = 4,
    kEchoFails = 8,
    kStillRefusedLater = 16,
};

TEST(LinuxProbe, WithoutAnyRightToPingStartFailsAndTheMessageNamesBothFixes) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to drop into a fresh network namespace as an ordinary user";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A fresh namespace has the kernel's default ping group range, which
        // admits nobody; the user "nobody" has no raw-socket capability.
        if (unshare(CLONE_NEWNET) != 0 || setgroups(0, nullptr) != 0 || setgid(65534) != 0 ||
            setuid(65534) != 0) {
            _exit(100);
        }
        LinuxIcmpProbe probe;
        int found = 0;
        if (!probe.StartNetwork()) found |= kStartRefused;
        const std::string message = probe.AccessProblem().value_or("");
        if (message.find("net.ipv4.ping_group_range") != std::string::npos) found |= kNamesTheSysctl;
        if (message.find("setcap cap_net_raw+ep") != std::string::npos) found |= kNamesTheCapability;
        if (probe.Echo(0x7F000001, "1", 500) == ipstatus::kGeneralFailure) found |= kEchoFails;
        if (!probe.StartNetwork() && probe.AccessProblem()) found |= kStillRefusedLater;
        _exit(found);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "could not drop privileges in the child";
    EXPECT_EQ(WEXITSTATUS(status), kStartRefused | kNamesTheSysctl | kNamesTheCapability | kEchoFails |
                                       kStillRefusedLater);
}

}  // namespace
}  // namespace kolt::test

#endif  // __linux__

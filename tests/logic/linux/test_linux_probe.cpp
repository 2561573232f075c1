// The Linux probe against the loopback interface, and without the right to
// send ICMP at all.
#ifdef __linux__

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include <grp.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fakes.h"
#include "ping/linux/linux_icmp_probe.h"
#include "ping/ping_address.h"

namespace kolt::test {
namespace {

// The Linux ICMP probe is tested four ways: plain pings of loopback addresses, one socket kept
// across start and stop cycles until KeepNetwork(false), and two root-only tests that fork a child
// into a fresh network namespace. Those children report by exit status, one bit per expectation
// that held, with 100 meaning setup failed. One child watches its loopback with a raw socket of
// its own and counts echo requests before a start, while started and after a stop. The other
// becomes user 65534 and checks the refusal and its message.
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

// A run keeps one socket from ping to ping; the cycles' stops leave it open
// and letting go closes it. Answers still match their own echo only.
TEST(LinuxProbe, AKeptSocketServesEveryCycleUntilLetGo) {
    LinuxIcmpProbe probe;
    probe.KeepNetwork(true);
    if (!probe.StartNetwork()) {
        GTEST_SKIP() << "this process may not send ICMP (neither a ping socket nor a raw socket): "
                     << probe.AccessProblem().value_or("no reason given");
    }
    const LinuxIcmpProbe::SocketKind kind = probe.kind();
    FakeRandom random;
    for (const char* address : {"127.0.0.1", "127.0.0.2", "127.0.0.1"}) {
        EXPECT_EQ(PingAddress(probe, random, address), ipstatus::kSuccess) << address;
        EXPECT_TRUE(probe.StopNetwork());
        // With KeepNetwork(true), a stop must leave the socket open, so its kind stays what the
        // first start gave.
        EXPECT_EQ(probe.kind(), kind) << "closed by a cycle's stop";
        EXPECT_TRUE(probe.StartNetwork());
    }
    probe.KeepNetwork(false);
    // Letting go closes the kept socket at once, with no further stop, so the kind falls to None.
    EXPECT_EQ(probe.kind(), LinuxIcmpProbe::SocketKind::None);
}

// Echo requests seen on loopback within the time, by a raw socket of our own.
int EchoRequestsSeen(int sniffer, int withinMs) {
    int seen = 0;
    std::array<std::uint8_t, 2048> packet{};
    pollfd pfd{sniffer, POLLIN, 0};
    // The loop ends only when nothing arrives within withinMs, so each call takes at least that
    // long.
    while (poll(&pfd, 1, withinMs) > 0) {
        const ssize_t n = recv(sniffer, packet.data(), packet.size(), 0);
        // A raw IPv4 socket receives the IP header too; fewer than 20 bytes cannot hold even a
        // minimal one.
        if (n < 20) continue;
        // The low nibble of the first byte is the header length in 32-bit words: 0x45 gives 5 * 4
        // = 20, so the ICMP type is at packet[20], where 8 is an echo request and a reply (type 0)
        // is not counted.
        const std::size_t headerLength = (packet[0] & 0x0Fu) * 4u;
        if (static_cast<std::size_t>(n) > headerLength && packet[headerLength] == 8) ++seen;
    }
    return seen;
}

// The six bits add up to 63 at most, so a full result never collides with 100, the setup-failure
// code.
enum NothingSentFinding {
    kFailsBeforeStart = 1,
    kNothingBeforeStart = 2,
    kSentWhileStarted = 4,  // the control: the sniffer does see a real echo
    kFailsAfterStop = 8,
    kNothingAfterStop = 16,
    kOneRequestWithoutALoop = 32,  // an echo started without an event loop sends one request
};

TEST(LinuxProbe, WithoutAStartedNetworkNothingIsSentAndTheEchoFails) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace of its own and a raw socket to watch it";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A namespace of its own: no other program's pings on its loopback.
        if (unshare(CLONE_NEWNET) != 0) _exit(100);
        const int control = socket(AF_INET, SOCK_DGRAM, 0);
        ifreq lo{};
        std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
        lo.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
        if (control < 0 || ioctl(control, SIOCSIFFLAGS, &lo) != 0) _exit(100);
        const int sniffer = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
        if (sniffer < 0) _exit(100);

        int found = 0;
        LinuxIcmpProbe probe;
        if (probe.Echo(0x7F000001, "1", 200) == ipstatus::kGeneralFailure) found |= kFailsBeforeStart;
        if (EchoRequestsSeen(sniffer, 300) == 0) found |= kNothingBeforeStart;
        if (!probe.StartNetwork()) _exit(100);
        // Its status is ignored; the control is only that the sniffer sees exactly one request.
        probe.Echo(0x7F000001, "1", 200);
        if (EchoRequestsSeen(sniffer, 300) == 1) found |= kSentWhileStarted;
        std::int32_t answered = -2;
        PendingPtr echo = probe.StartEcho(0x7F000001, "1", 200, [&answered](std::int32_t status) { answered = status; });
        // answered is read right after StartEcho returns, so the bit holds only if the echo,
        // without an event loop, completes and calls back before returning.
        if (answered == ipstatus::kSuccess && EchoRequestsSeen(sniffer, 300) == 1) found |= kOneRequestWithoutALoop;
        probe.StopNetwork();
        if (probe.Echo(0x7F000001, "1", 200) == ipstatus::kGeneralFailure) found |= kFailsAfterStop;
        if (EchoRequestsSeen(sniffer, 300) == 0) found |= kNothingAfterStop;
        _exit(found);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "could not set up the namespace, its loopback or the watching socket";
    EXPECT_EQ(WEXITSTATUS(status), kFailsBeforeStart | kNothingBeforeStart | kSentWhileStarted | kOneRequestWithoutALoop |
                                       kFailsAfterStop | kNothingAfterStop);
}

// What the child found, one bit per expectation that held.
enum NoRightFinding {
    kStartRefused = 1,
    kNamesTheSysctl = 2,
    kNamesTheCapability = 4,
    kEchoFails = 8,
    kStillRefusedLater = 16,
    kNamesTheRunningProgram = 32,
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
            // 100 is the code the parent's assertion reads as setup failure, never a bit pattern
            // of found.
            _exit(100);
        }
        LinuxIcmpProbe probe;
        int found = 0;
        if (!probe.StartNetwork()) found |= kStartRefused;
        const std::string message = probe.AccessProblem().value_or("");
        if (message.find("net.ipv4.ping_group_range") != std::string::npos) found |= kNamesTheSysctl;
        if (message.find("setcap cap_net_raw+p") != std::string::npos) found |= kNamesTheCapability;
        std::array<char, 4096> self{};
        // readlink does not end the path with a NUL, so the string is built from the returned
        // length.
        const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
        if (length > 0 && message.find("cap_net_raw+p " + std::string(self.data(), static_cast<std::size_t>(length))) !=
                              std::string::npos)
            found |= kNamesTheRunningProgram;
        if (probe.Echo(0x7F000001, "1", 500) == ipstatus::kGeneralFailure) found |= kEchoFails;
        // A second start must be refused too, with AccessProblem still set rather than cleared by
        // the first failure.
        if (!probe.StartNetwork() && probe.AccessProblem()) found |= kStillRefusedLater;
        _exit(found);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "could not drop privileges in the child";
    EXPECT_EQ(WEXITSTATUS(status), kStartRefused | kNamesTheSysctl | kNamesTheCapability | kEchoFails |
                                       kStillRefusedLater | kNamesTheRunningProgram);
}

}  // namespace
}  // namespace kolt::test

#endif  // __linux__

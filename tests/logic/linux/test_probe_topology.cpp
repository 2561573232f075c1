// Real ICMP errors: a pinger namespace behind a router namespace that
// rejects, expires or swallows the echoes by target address. Nothing leaves
// the two namespaces the test builds, and both are removed by name.
#ifdef __linux__

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "fakes.h"
#include "ping/linux/linux_icmp_probe.h"
#include "ping/ping_address.h"

namespace kolt::test {
namespace {

using SocketKind = LinuxIcmpProbe::SocketKind;

const std::string kPinger = "kolt-pinger-" + std::to_string(getpid());
const std::string kRouterNamespace = "kolt-router-" + std::to_string(getpid());

bool RunCommand(const std::string& command) {
    const int rc = std::system((command + " >/dev/null 2>&1").c_str());
    if (rc != 0) ADD_FAILURE() << "command failed: " << command;
    return rc == 0;
}

bool HaveTool(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

void RemoveNamespaces() {
    for (const std::string& ns : {kPinger, kRouterNamespace}) {
        if (std::filesystem::exists("/run/netns/" + ns)) {
            std::system(("ip netns delete " + ns + " >/dev/null 2>&1").c_str());
        }
    }
}

// 198.51.100.0/24 joins pinger (.2) and router (.1); the router owns
// 203.0.113.1 on a link with no one behind it, and decides the fate of every
// other 203.0.113.x by rule.
bool BuildTopology() {
    const std::string inPinger = "ip -n " + kPinger + " ";
    const std::string inRouter = "ip -n " + kRouterNamespace + " ";
    const std::string routerExec = "ip netns exec " + kRouterNamespace + " ";
    std::vector<std::string> steps = {
        "ip netns add " + kPinger,
        "ip netns add " + kRouterNamespace,
        inRouter + "link add r0 type veth peer name p0 netns " + kPinger,
        inPinger + "link set lo up",
        inPinger + "addr add 198.51.100.2/24 dev p0",
        inPinger + "link set p0 up",
        inPinger + "route add 203.0.113.0/24 via 198.51.100.1",
        // Routes that fail on the pinger itself, before anything is sent.
        inPinger + "route add unreachable 203.0.113.128/26",
        inPinger + "route add throw 203.0.113.192/26",
        inRouter + "link set lo up",
        inRouter + "addr add 198.51.100.1/24 dev r0",
        inRouter + "link set r0 up",
        inRouter + "link add far0 type veth peer name far1",
        inRouter + "link set far0 arp off",
        inRouter + "addr add 203.0.113.1/24 dev far0",
        inRouter + "link set far0 up",
        // ICMP errors are rate limited by default, and the test sends a burst.
        routerExec + "sysctl -qw net.ipv4.ip_forward=1 net.ipv4.icmp_ratelimit=0",
        routerExec + "iptables -t mangle -A PREROUTING -d 203.0.113.20 -j TTL --ttl-set 1",
        routerExec + "iptables -A FORWARD -d 203.0.113.30 -j DROP",
    };
    const std::pair<const char*, const char*> rejects[] = {
        {"203.0.113.10", "icmp-net-unreachable"}, {"203.0.113.11", "icmp-host-unreachable"},
        {"203.0.113.12", "icmp-proto-unreachable"}, {"203.0.113.13", "icmp-port-unreachable"},
        {"203.0.113.14", "icmp-net-prohibited"}, {"203.0.113.15", "icmp-host-prohibited"},
        {"203.0.113.16", "icmp-admin-prohibited"},
    };
    for (const auto& [target, answer] : rejects) {
        steps.push_back(routerExec + "iptables -A FORWARD -d " + target + " -j REJECT --reject-with " + answer);
    }
    for (const std::string& step : steps) {
        if (!RunCommand(step)) return false;
    }
    return true;
}

struct Expectation {
    const char* address;
    std::int32_t status;
};

const Expectation kCases[] = {
    {"198.51.100.1", ipstatus::kSuccess},              // the router itself
    {"203.0.113.1", ipstatus::kSuccess},               // one hop away
    {"203.0.113.10", ipstatus::kDestNetUnreachable},
    {"203.0.113.11", ipstatus::kDestHostUnreachable},
    {"203.0.113.12", ipstatus::kDestProtUnreachable},
    {"203.0.113.13", ipstatus::kDestPortUnreachable},
    {"203.0.113.14", ipstatus::kDestNetUnreachable},   // network prohibited
    {"203.0.113.15", ipstatus::kDestHostUnreachable},  // host prohibited
    {"203.0.113.16", ipstatus::kDestHostUnreachable},  // administratively filtered
    {"203.0.113.20", ipstatus::kTtlExpiredTransit},
    {"203.0.113.30", ipstatus::kReqTimedOut},
    {"203.0.113.130", ipstatus::kDestHostUnreachable},  // local unreachable route
    {"203.0.113.200", ipstatus::kDestNetUnreachable},   // no local route at all
    {"1.2.3.256", ipstatus::kBadAddress},
};

class ProbeTopology : public ::testing::TestWithParam<SocketKind> {
protected:
    static void SetUpTestSuite() {
        if (geteuid() != 0) {
            skipReason_ = "needs root to build network namespaces";
        } else if (!HaveTool("ip") || !HaveTool("iptables")) {
            skipReason_ = "needs the ip and iptables commands (packages iproute2, iptables)";
        } else {
            std::atexit(RemoveNamespaces);  // also when a test aborts the run
            built_ = BuildTopology();
        }
    }
    static void TearDownTestSuite() { RemoveNamespaces(); }

    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        ASSERT_TRUE(built_) << "the test topology could not be built";
    }

    static inline std::string skipReason_;
    static inline bool built_ = false;
};

struct PingerRun {
    bool entered = false;
    bool started = false;
    SocketKind kind = SocketKind::None;
    std::vector<std::int32_t> statuses;
};

// A thread of its own takes the probe into the pinger namespace; the rest of
// the process stays where it is.
PingerRun PingFromPinger() {
    PingerRun run;
    std::thread pinger([&run] {
        const int ns = open(("/run/netns/" + kPinger).c_str(), O_RDONLY | O_CLOEXEC);
        run.entered = ns >= 0 && setns(ns, CLONE_NEWNET) == 0;
        if (ns >= 0) close(ns);
        if (!run.entered) return;
        LinuxIcmpProbe probe;
        run.started = probe.StartNetwork();
        run.kind = probe.kind();
        FakeRandom random;
        for (const Expectation& c : kCases) run.statuses.push_back(PingAddress(probe, random, c.address));
        probe.StopNetwork();
    });
    pinger.join();
    return run;
}

TEST_P(ProbeTopology, EveryAnswerOfTheNetworkHasItsStatus) {
    // Ping sockets are open to the groups of this range, per namespace.
    const char* groups = GetParam() == SocketKind::Datagram ? "0 2147483647" : "1 0";
    ASSERT_TRUE(RunCommand("ip netns exec " + kPinger + " sysctl -qw net.ipv4.ping_group_range='" + groups + "'"));

    const PingerRun run = PingFromPinger();
    ASSERT_TRUE(run.entered) << "could not enter " << kPinger;
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.kind, GetParam());
    ASSERT_EQ(run.statuses.size(), std::size(kCases));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        EXPECT_EQ(run.statuses[i], kCases[i].status) << kCases[i].address;
    }
}

INSTANTIATE_TEST_SUITE_P(Sockets, ProbeTopology, ::testing::Values(SocketKind::Datagram, SocketKind::Raw),
                         [](const auto& info) {
                             return std::string(info.param == SocketKind::Datagram ? "PingSocket" : "RawSocket");
                         });

}  // namespace
}  // namespace kolt::test

#endif  // __linux__

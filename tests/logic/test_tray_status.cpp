/*
 * Tests the tray status shown during a run. TrayTooltip joins "Pinging", a line for the last ping
 * if there is one, and a count since Start, cutting the remark so the whole fits a character
 * limit. CurrentTrayStatus takes the state and the time of the last ping. A Harness run with set
 * probe answers and web-check results records every status the view receives, so their order and
 * counts can be checked.
 */
#include <gtest/gtest.h>

#include "app/lifecycle.h"
#include "app/run_loop.h"
#include "app/tray_status.h"
#include "connect/web_hosts.h"
#include "fakes.h"

namespace kolt::test {
namespace {

// Builds an Unanswered status with a last ping at a fixed time and address. Only the remark and
// the ping count vary.
TrayStatus Last(const std::string& remark, std::int32_t pings = 3) {
    TrayStatus s;
    s.state = TrayState::Unanswered;
    s.hasLastPing = true;
    s.lastTime = "14:03:07";
    s.lastAddress = "198.51.100.7";
    s.lastRemark = remark;
    s.pings = pings;
    return s;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so the two bytes of é count
// as one.
std::size_t Chars(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

TEST(TrayTooltip, PingingFirstThenTheLastPingThenTheCount) {
    // With no last ping, the middle line is left out. "ping" takes an s except for a count of 1.
    // An empty remark drops the " - " before it.
    EXPECT_EQ(TrayTooltip(TrayStatus{}, kTrayTooltipChars), "Pinging\n0 pings since Start");
    EXPECT_EQ(TrayTooltip(Last("Ping - Hello!", 1), kTrayTooltipChars),
              "Pinging\n14:03:07 - 198.51.100.7 - Ping - Hello!\n1 ping since Start");
    EXPECT_EQ(TrayTooltip(Last(""), kTrayTooltipChars), "Pinging\n14:03:07 - 198.51.100.7\n3 pings since Start");
}

TEST(TrayTooltip, ALongRemarkIsCutSoTheWholeFits) {
    struct Case {
        std::string remark;
        std::size_t limit;
        std::string expected;
    };
    const std::string head = "Pinging\n14:03:07 - 198.51.100.7";
    // The limit is 7 ("Pinging") + 1 + 23 (time and address) + 3 (" - ") + the remark + 1 + 19 ("3
    // pings since Start"). At the six-character limit, a seven-character remark keeps 3 characters
    // plus "...".
    const std::vector<Case> cases{
        // Exactly at the limit: nothing cut.
        {"abcdef", 7 + 1 + 23 + 3 + 6 + 1 + 19, head + " - abcdef\n3 pings since Start"},
        // One over: the remark loses its end to "...".
        {"abcdefg", 7 + 1 + 23 + 3 + 6 + 1 + 19, head + " - abc...\n3 pings since Start"},
        // No room for any remark: time and address only.
        {"abcdefg", 7 + 1 + 23 + 1 + 19, head + "\n3 pings since Start"},
        // Accented letters count as one and are never split.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 7 + 1 + 23 + 3 + 4 + 1 + 19,
         head + " - \xC3\xA9...\n3 pings since Start"},
    };
    for (const Case& c : cases) {
        const std::string tip = TrayTooltip(Last(c.remark), c.limit);
        EXPECT_EQ(tip, c.expected) << c.remark;
        EXPECT_LE(Chars(tip), c.limit) << c.remark;
    }
    // Windows cuts a tray tip at 127 characters: the bound is that number,
    // whatever the constant says.
    EXPECT_EQ(kTrayTooltipChars, 127u);
    // A 300-character remark with a seven-digit count still comes out at exactly 127 characters,
    // with the remark cut to fill what is left.
    const std::string longest = TrayTooltip(Last(std::string(300, 'x'), 123456), kTrayTooltipChars);
    EXPECT_EQ(Chars(longest), 127u);
    EXPECT_EQ(longest.rfind("Pinging\n", 0), 0u);
}

TEST(TrayStatus, FollowsTheRunPingByPingAndShowsTheChecks) {
    Harness h;
    h.LoadForRun();
    // The probe times out 30 times, then answers on ping 31, then times out 100 more times. The
    // web checks open twice and then fail.
    h.probe.statuses.assign(30, ipstatus::kReqTimedOut);
    h.probe.statuses.push_back(ipstatus::kSuccess);
    h.probe.statuses.insert(h.probe.statuses.end(), 100, ipstatus::kReqTimedOut);
    h.web.results = {OpenResult::Opened, OpenResult::Opened, OpenResult::Failed};
    h.StartAndFinish();

    const auto& seen = h.view.trayStatuses;
    ASSERT_FALSE(seen.empty());
    // A status is sent before the first ping, still at 0 pings.
    EXPECT_EQ(seen.front().state, TrayState::Pinging);  // before the trip to the tray
    EXPECT_EQ(seen.front().pings, 0);
    bool sawChecking = false;
    int answered = 0;
    std::int32_t pings = 0;
    for (const TrayStatus& s : seen) {
        sawChecking = sawChecking || s.state == TrayState::Checking;
        if (s.state == TrayState::Answered) {
            ++answered;
            // Only the answered ping, the 31st, gives an Answered status.
            EXPECT_EQ(s.pings, 31);
            EXPECT_EQ(s.lastRemark, "Ping - Hello!");
        }
        EXPECT_GE(s.pings, pings);  // never goes back within a run
        pings = s.pings;
    }
    EXPECT_TRUE(sawChecking);
    EXPECT_EQ(answered, 1);
    // The run ends on the failed third check, so the last status is Checking.
    EXPECT_EQ(seen.back().state, TrayState::Checking);  // the failed check ended the run
    EXPECT_EQ(pings, static_cast<std::int32_t>(h.probe.sent.size()));
    EXPECT_EQ(h.state.lastPing->address.rfind("127.", 0), 0u);

    // A new Start counts from nothing.
    h.web.results = {OpenResult::SessionFailed};
    h.StartAndFinish();
    // The second run ends at once with SessionFailed, yet Start has already cleared the count and
    // the last ping.
    EXPECT_EQ(h.state.pingsSinceStart, 0);
    EXPECT_FALSE(h.state.lastPing);
}

TEST(TrayStatus, TimeIsTheLastPingsWithTheLocaleSeparator) {
    Harness h;
    h.svc.separators.time = ".";
    // lastTime comes from the ping's own time, not the clock moved on 5 seconds, and uses the "."
    // separator. Passing true gives Checking whatever the last ping was.
    h.clock.Set(2001, 12, 5, 14, 3, 7);
    h.state.lastPing = PingRecord{h.clock.now(), "198.51.100.7", ipstatus::kReqTimedOut, "", false};
    h.clock.Advance(5);
    const TrayStatus s = CurrentTrayStatus(h.ctx, false);
    EXPECT_EQ(s.lastTime, "14.03.07");
    EXPECT_EQ(s.state, TrayState::Unanswered);
    EXPECT_EQ(CurrentTrayStatus(h.ctx, true).state, TrayState::Checking);
}

}  // namespace
}  // namespace kolt::test

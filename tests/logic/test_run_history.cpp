// What the run tells the connection history, at its own steps: each run's
// start and end with the reason, each check with its host and verdict, each
// ping's answer, and the program's end; and a run recorded into a real file
// reads back as the outage it had.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "app/resume.h"
#include "app/run_loop.h"
#include "connect/web_hosts.h"
#include "fakes.h"
#include "history/file_recorder.h"
#include "history/history_report.h"

namespace kolt::test {
namespace {

class FakeHistory : public HistoryRecorder {
public:
    std::vector<std::string> told;
    void RunStarted(bool resumed) override { told.push_back(resumed ? "start resume" : "start user"); }
    void Checked(const std::string& host, bool up) override {
        told.push_back("check " + host + (up ? " up" : " down"));
    }
    void Pinged(bool answered) override { told.push_back(answered ? "ping answered" : "ping silent"); }
    void RunEnded(RunEndReason reason) override { told.push_back("end " + std::string(history::ReasonWord(reason))); }
    void ProgramEnding() override { told.push_back("program end"); }
};

struct HistoryHarness : Harness {
    FakeHistory history;
    HistoryHarness() {
        svc.history = &history;
        LoadForRun();
    }
};

const std::string kUp = "check 127.0.0.1:8080 up";
const std::string kDown = "check 127.0.0.1:8080 down";

TEST(RunHistory, EachEndOfARunIsToldWithItsReason) {
    struct Case {
        const char* name;
        std::function<void(HistoryHarness&)> setUp;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases{
        {"five answers", [](HistoryHarness&) {},
         {"start user", kUp, "ping answered", "ping answered", "ping answered", "ping answered", "ping answered",
          "end streak"}},
        {"the first check fails", [](HistoryHarness& h) { h.web.results = {OpenResult::Failed}; },
         {"start user", kDown, "end check"}},
        {"a re-check fails",
         [](HistoryHarness& h) {
             h.probe.statuses.assign(100, ipstatus::kReqTimedOut);
             h.web.results = {OpenResult::Opened, OpenResult::SessionFailed};
         },
         {}},
        {"no right to ping",
         [](HistoryHarness& h) {
             h.probe.startOk = false;
             h.probe.accessProblem = "no right";
         },
         {"start user", "end noright"}},
        {"the right lost during the run",
         [](HistoryHarness& h) {
             h.view.onTrayTrip = [&h] {
                 h.probe.startOk = false;
                 h.probe.accessProblem = "no right";
             };
         },
         {"start user", kUp, "end noright"}},
        {"a trapped failure",
         [](HistoryHarness& h) { h.view.onTrayTrip = [] { throw std::runtime_error("broken"); }; },
         {"start user", kUp, "end failure"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryHarness h;
        c.setUp(h);
        h.StartAndFinish();
        if (c.told.empty()) {
            // A long run: its last entries are the failed re-check and the end.
            ASSERT_GE(h.history.told.size(), 4u);
            EXPECT_EQ(h.history.told.front(), "start user");
            EXPECT_EQ(h.history.told[h.history.told.size() - 2], kDown);
            EXPECT_EQ(h.history.told.back(), "end check");
            EXPECT_EQ(std::count(h.history.told.begin(), h.history.told.end(), "ping silent"),
                      static_cast<long>(h.probe.sent.size()));
        } else {
            EXPECT_EQ(h.history.told, c.told);
        }
    }
}

TEST(RunHistory, ExitIsTheProgramsEndWhereverTheRunWaits) {
    HistoryHarness h;
    h.web.openMs = 2000;
    btnStart_Click(h.ctx);
    h.loop.RunUntil([&] { return h.web.opensUnderWay == 1; });
    Form_Unload(h.ctx);
    EXPECT_EQ(h.history.told, (std::vector<std::string>{"start user", "end exit", "program end"}));
}

TEST(RunHistory, TheResumeSchedulesChecksAreRunsStartedByResume) {
    HistoryHarness h;
    SetResumeWhenBack(h.ctx, true);
    h.StartAndFinish();
    h.history.told.clear();
    h.web.results = {OpenResult::SessionFailed};
    h.loop.Step();
    h.FinishRun();
    EXPECT_EQ(h.history.told, (std::vector<std::string>{"start resume", kDown, "end check"}));
}

// The whole road on the fake clock into a real file: five answers end a
// run, the first check of the resume schedule fails, the second gets
// through; the report shows one outage from the end of the first run to
// that check, and the day below 100%.
TEST(RunHistory, ARecordedLossAndReturnReadsBackAsOneOutage) {
    HistoryHarness h;
    history::FileRecorder recorder(h.dir.File("koltpinger.history"), h.clock, [&h] { return h.clock.nowMs(); });
    h.svc.history = &recorder;
    SetResumeWhenBack(h.ctx, true);
    h.StartAndFinish();
    const Seconds lost = h.clock.now();
    h.web.results = {OpenResult::SessionFailed};
    h.loop.Step();
    h.FinishRun();
    h.probe.statuses.assign(100, ipstatus::kReqTimedOut);  // a healthy run this time
    h.state.streakRing = {};
    h.loop.Step();
    h.loop.RunUntil([&] { return h.probe.sent.size() >= 12; });
    const Seconds back = h.web.urls.size() == 3 ? h.clock.now() : 0;
    ASSERT_EQ(h.web.urls.size(), 3u);
    (void)back;
    Form_Unload(h.ctx);
    recorder.ProgramEnding();

    const std::string bytes = ReadBytes(recorder.path());
    history::HistoryData data;
    data.Load(bytes);
    const history::Timeline timeline = data.At(h.clock.now());
    ASSERT_EQ(timeline.outages.size(), 1u);
    EXPECT_EQ(timeline.outages[0].start, lost);
    EXPECT_TRUE(timeline.outages[0].endSeen);
    // The second resume check came two minutes after the first, one after the loss.
    EXPECT_EQ(timeline.outages[0].end, lost + 60 + 120);
    const std::string report = history::HistoryReport(bytes, h.clock, h.clock.now(), 1, {});
    EXPECT_NE(report.find(", 3 min\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("100.00%"), std::string::npos) << report;
    EXPECT_EQ(report.find("not watched"), std::string::npos) << report;
}

}  // namespace
}  // namespace kolt::test

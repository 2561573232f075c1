// Outages and runs from a stream of the history's records: a table of the
// ways a line drops and comes back, the program ends or is killed, and the
// wall clock jumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/outage_detector.h"

namespace kolt::history {
namespace {

// Cases give times as offsets from T0, and ExpectSpans adds T0 back before comparing.
constexpr Seconds T0 = 1'000'000'000;

// Records at T0 + t, the steady clock at u (the wall clock's own pace
// unless a case says otherwise).
Record P(Seconds t) { return SessionRecord(T0 + t); }
// S and C use t for the steady clock too. Sat and Cat take it separately, so a case can move the
// wall clock without moving the steady one.
Record S(Seconds t, bool resumed = false) { return RunStartRecord(T0 + t, t, resumed); }
Record Sat(Seconds t, Seconds u, bool resumed = false) { return RunStartRecord(T0 + t, u, resumed); }
Record C(Seconds t, bool up) { return CheckRecord(T0 + t, t, "www.example.com", up); }
Record Cat(Seconds t, Seconds u, bool up) { return CheckRecord(T0 + t, u, "www.example.com", up); }
Record E(Seconds t, RunEndReason why) { return RunEndRecord(T0 + t, t, why); }
Record X(Seconds t) { return ProgramEndRecord(T0 + t, t); }

// Offsets from T0. endSeen is true only for a span closed by its own record: a good check for an
// outage, an end record for a run. Otherwise the end is the last record that bears on the span. An
// ongoing span is still open at `now` and ends there.
struct Expected {
    Seconds start;
    Seconds end;
    bool endSeen;
    bool ongoing = false;
};

// now is the offset at which the timeline is asked for.
struct Case {
    std::string name;
    std::vector<Record> records;
    Seconds now;
    std::vector<Expected> outages;
    std::vector<Expected> runs;
};

// Within one session the steady clock starts at the P record: u = t there.
const std::vector<Case> kCases = {
    {"failed check then good",
     {P(0), S(1), C(2, true), C(90, false), E(90, RunEndReason::CheckFailed), S(150, true), C(151, true)},
     200,
     {{90, 151, true}},
     {{1, 90, true}, {150, 200, false, true}}},
    {"five answers then good",
     {P(0), S(1), C(2, true), E(40, RunEndReason::FiveAnswers), S(100, true), C(101, false),
      E(101, RunEndReason::CheckFailed), S(220, true), C(221, true)},
     230,
     {{40, 221, true}},
     {{1, 40, true}, {100, 101, true}, {220, 230, false, true}}},
    {"first check at Start fails, then good",
     {P(0), S(1), C(2, false), E(2, RunEndReason::CheckFailed), S(62, true), C(63, true)},
     100,
     {{2, 63, true}},
     {{1, 2, true}, {62, 100, false, true}}},
    {"Exit during an outage",
     {P(0), S(1), C(2, false), E(2, RunEndReason::CheckFailed), X(300)},
     400,
     {{2, 300, false}},
     {{1, 2, true}}},
    {"Exit during a run",
     {P(0), S(1), C(2, true), E(50, RunEndReason::Exit), X(50)},
     400,
     {},
     {{1, 50, true}}},
    {"no right to ping is no outage",
     {P(0), S(1), E(1, RunEndReason::NoRightToPing), X(9)},
     400,
     {},
     {{1, 1, true}}},
    {"killed during a run, started again",
     {P(0), S(1), C(2, true), C(85, true), P(1000), S(1001), C(1002, true)},
     1010,
     {},
     {{1, 85, false}, {1001, 1010, false, true}}},
    {"killed during an outage",
     {P(0), S(1), C(2, false), E(2, RunEndReason::CheckFailed), S(62, true), C(63, false),
      E(63, RunEndReason::CheckFailed), P(5000), S(5001), C(5002, true)},
     5010,
     {{2, 63, false}},
     {{1, 2, true}, {62, 63, true}, {5001, 5010, false, true}}},
    {"clock jumps back an hour during an outage",
     {P(0), S(1), C(2, true), C(90, false), E(90, RunEndReason::CheckFailed), Sat(150 - 3600, 150, true),
      Cat(151 - 3600, 151, true)},
     151 - 3600 + 10,
     {{90, 90, false}, {150 - 3600, 151 - 3600, true}},
     {{1, 90, true}, {150 - 3600, 151 - 3600 + 10, false, true}}},
    {"clock jumps forward a day during an outage",
     {P(0), S(1), C(2, false), E(2, RunEndReason::CheckFailed), Sat(62 + 86400, 62, true),
      Cat(63 + 86400, 63, true)},
     63 + 86400 + 10,
     {{2, 2, false}, {62 + 86400, 63 + 86400, true}},
     {{1, 2, true}, {62 + 86400, 63 + 86400 + 10, false, true}}},
    {"the machine sleeps eight hours during a run",
     {P(0), S(1), C(2, true), Cat(8 * 3600, 85, true)},
     8 * 3600 + 50,
     {},
     {{1, 2, false}, {8 * 3600, 8 * 3600 + 50, false, true}}},
    {"a writer gone quiet: the outage ends at its last record",
     {P(0), S(1), C(2, false), E(2, RunEndReason::CheckFailed)},
     2 + kOutageQuietAtMost + 1,
     {{2, 2, false}},
     {{1, 2, true}}},
    {"a writer waiting to resume: the outage is still going",
     {P(0), S(1), C(2, false), E(2, RunEndReason::CheckFailed)},
     2 + 600,
     {{2, 602, false, true}},
     {{1, 2, true}}},
};

void ExpectSpans(const std::vector<Span>& got, const std::vector<Expected>& want, const char* what) {
    // Sizes are compared first with ASSERT, so the indexing below stays in range.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(std::string(what) + " " + std::to_string(i));
        EXPECT_EQ(got[i].start, T0 + want[i].start);
        EXPECT_EQ(got[i].end, T0 + want[i].end);
        EXPECT_EQ(got[i].endSeen, want[i].endSeen);
        EXPECT_EQ(got[i].ongoing, want[i].ongoing);
        // No span may run backwards, even after the wall clock jumps back an hour.
        EXPECT_GE(got[i].Length(), 0);
    }
}

// Each case feeds its records in order and then asks for the timeline at T0 + now. In the
// eight-hour sleep, the steady clock reads 85 while the wall clock reads 28800, so the run is cut
// at its last agreeing check and a new one starts. With the writer quiet for more than
// kOutageQuietAtMost, the outage ends at its last record. At 600 seconds it is still ongoing.
TEST(OutageDetector, Table) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        OutageDetector detector;
        for (const Record& r : c.records) detector.Feed(r);
        const Timeline t = detector.At(T0 + c.now);
        ExpectSpans(t.outages, c.outages, "outage");
        ExpectSpans(t.runs, c.runs, "run");
    }
}

TEST(OutageDetector, MinutesAndFoldedHoursDoNotMoveIt) {
    OutageDetector detector;
    // A minute record between a failed and a good check neither ends nor splits the outage, so it
    // runs from 2 to 90, 88 seconds.
    for (const Record& r : {P(0), S(1), C(2, false), MinuteRecord(T0 + 60, 10, 0), C(90, true)}) detector.Feed(r);
    const Timeline t = detector.At(T0 + 100);
    ASSERT_EQ(t.outages.size(), 1u);
    EXPECT_EQ(t.outages[0].Length(), 88);
}

TEST(OutageDetector, AFoldedStateCarriesOn) {
    OutageDetector first;
    for (const Record& r : {P(0), S(1), C(2, false), E(2, RunEndReason::CheckFailed), S(62, true)}) first.Feed(r);
    // The first detector's state is packed into one Folded record, with kNone for a start that is
    // absent. A fresh detector fed this record continues where the first one stopped.
    Record fold;
    fold.kind = RecordKind::Folded;
    fold.at = first.state().lastAt;
    fold.flag = first.state().inSession;
    fold.steady = first.state().lastSteady;
    fold.runStart = first.state().runStart.value_or(kNone);
    fold.downStart = first.state().downStart.value_or(kNone);
    OutageDetector second;
    for (const Record& r : {fold, C(63, true)}) second.Feed(r);
    const Timeline t = second.At(T0 + 70);
    ASSERT_EQ(t.outages.size(), 1u);
    // The outage keeps its start from before the fold and ends at the good check after it.
    EXPECT_EQ(t.outages[0].start, T0 + 2);
    EXPECT_EQ(t.outages[0].end, T0 + 63);
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_EQ(t.runs[0].start, T0 + 62);
}

TEST(OutageDetector, ClocksDisagreeOnlyBeyondTheirDrift) {
    // In each call the first clock moves from 100 and the second from 0. Equal moves agree, 4
    // seconds apart over 80 still agree, 10 do not, and a move backwards never agrees. 60 seconds
    // over a day still agree, so the allowance grows with the time that has passed.
    EXPECT_FALSE(ClocksDisagree(100, 0, 180, 80));
    EXPECT_FALSE(ClocksDisagree(100, 0, 184, 80));   // whole seconds on both
    EXPECT_TRUE(ClocksDisagree(100, 0, 190, 80));    // forward 10 s
    EXPECT_TRUE(ClocksDisagree(100, 0, 99, 80));     // backward
    EXPECT_FALSE(ClocksDisagree(0, 0, 86400 + 60, 86400));  // a day's slew
}

}  // namespace
}  // namespace kolt::history

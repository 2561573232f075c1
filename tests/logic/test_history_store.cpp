// The history file: each fact a line at once, a kill at any byte leaving a
// file that reads, and the bound: 90 days of minutes, older days folded
// into hours with their totals kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fakes.h"
#include "history/file_recorder.h"
#include "history/history_data.h"
#include "history/history_fold.h"

namespace kolt::test {
namespace {

using namespace kolt::history;

// Collects every record ParseHistory yields from bytes, ignoring the line text the callback also
// gets. When stats is given, it receives the parse's counts, such as the lines dropped.
std::vector<Record> RecordsOf(const std::string& bytes, ParseStats* stats = nullptr) {
    std::vector<Record> out;
    const ParseStats s = ParseHistory(bytes, [&out](const Record& r, std::string_view) { out.push_back(r); });
    if (stats != nullptr) *stats = s;
    return out;
}

// Casts each record's kind to a char so a history compares as a string. In these tests P is the
// session's start, S a run start, C a check, M a minute, E a run end and X the program's end.
std::string KindsOf(const std::vector<Record>& records) {
    std::string kinds;
    for (const Record& r : records) kinds += static_cast<char>(r.kind);
    return kinds;
}

// Wraps a recorder on a fresh temporary file, with a fake wall clock and a millisecond steady
// clock that the test moves by hand. The members are set up in declaration order, so path, clock
// and steadyMs are ready before Make runs. The steady lambda holds this and reads steadyMs at each
// call.
struct Recording {
    TempDir dir;
    FakeClock clock;
    // Starts far from zero. The steady field of records counts seconds from the session's start,
    // so the first run start reads 0, not 5000.
    std::int64_t steadyMs = 5'000'000;
    std::string path = dir.File("koltpinger.history");
    std::unique_ptr<FileRecorder> recorder = Make();

    std::unique_ptr<FileRecorder> Make() {
        return std::make_unique<FileRecorder>(path, clock, [this] { return steadyMs; });
    }
    // Moves both clocks by the same seconds so that wall time and steady time agree.
    void Advance(Seconds s) {
        clock.Advance(s);
        steadyMs += s * 1000;
    }
    // Reads the file anew at each call, so a test sees only what the recorder has already written.
    std::vector<Record> Records(ParseStats* stats = nullptr) const { return RecordsOf(ReadBytes(path), stats); }
};

TEST(HistoryFile, EachFactIsALineAtOnceAndTheMinutesPingsWhenItIsOver) {
    Recording rec;
    // 1,000,000,020 s is a multiple of 60, so the pings below fall in the minute that starts here.
    rec.clock.ms = 1'000'000'020'000;  // a minute's start
    // The file is made with the first record, not when the recorder is built.
    EXPECT_FALSE(std::filesystem::exists(rec.path));
    rec.recorder->RunStarted(false);
    EXPECT_EQ(KindsOf(rec.Records()), "PS");
    rec.Advance(1);
    rec.recorder->Checked("www.example.com", true);
    EXPECT_EQ(KindsOf(rec.Records()), "PSC");
    // Pings come at 5, 9 and 13 s into the minute, and only the second is answered, so the minute
    // holds 3 sent and 1 answered.
    for (int i = 0; i < 3; ++i) {
        rec.Advance(4);
        rec.recorder->Pinged(i == 1);
    }
    EXPECT_EQ(KindsOf(rec.Records()), "PSC");  // the minute is not over
    // At 63 s the ping falls in the next minute, so each minute gets its own record. The run end
    // at 66 s still writes the second, unfinished minute before E.
    rec.Advance(50);  // into the next minute
    rec.recorder->Pinged(false);
    rec.Advance(3);
    rec.recorder->RunEnded(RunEndReason::FiveAnswers);
    rec.recorder->RunEnded(RunEndReason::CheckFailed);  // the same run: ignored
    rec.recorder->ProgramEnding();
    const std::vector<Record> records = rec.Records();
    ASSERT_EQ(KindsOf(records), "PSCMMEX");
    EXPECT_EQ(records[1].steady, 0);
    EXPECT_EQ(records[2].host, "www.example.com");
    EXPECT_TRUE(records[2].flag);
    EXPECT_EQ(records[2].steady, 1);
    EXPECT_EQ(records[3].at, 1'000'000'020);
    EXPECT_EQ(records[3].sent, 3);
    EXPECT_EQ(records[3].answered, 1);
    EXPECT_EQ(records[4].at, 1'000'000'080);
    EXPECT_EQ(records[4].sent, 1);
    EXPECT_EQ(records[5].reason, RunEndReason::FiveAnswers);
    // 66 = 1 + 3 × 4 + 50 + 3 steady seconds from the session's start.
    EXPECT_EQ(records[6].steady, 66);
    // Ended: nothing more is written, also not by the destructor.
    rec.recorder->RunStarted(false);
    rec.recorder.reset();
    EXPECT_EQ(KindsOf(rec.Records()), "PSCMMEX");
}

// Destroying the recorder mid-run writes an E with reason Exit, then X.
TEST(HistoryFile, ExitDuringARunEndsItThenTheProgram) {
    Recording rec;
    rec.recorder->RunStarted(true);
    rec.recorder->Checked("h", true);
    rec.recorder.reset();  // the program's end, untold
    const std::vector<Record> records = rec.Records();
    ASSERT_EQ(KindsOf(records), "PSCEX");
    EXPECT_TRUE(records[1].flag);
    EXPECT_EQ(records[3].reason, RunEndReason::Exit);
}

// ProgramEnding with no run ever started writes nothing, so no file appears.
TEST(HistoryFile, NothingToldNoFileMade) {
    Recording rec;
    rec.recorder->ProgramEnding();
    rec.recorder.reset();
    EXPECT_FALSE(std::filesystem::exists(rec.path));
}

// An empty path stands for no home folder: nothing is kept and trouble() says why. The steady
// clock argument is left out here.
TEST(HistoryFile, NoHomeFolderKeepsNothingAndSaysWhy) {
    FakeClock clock;
    FileRecorder recorder("", clock);
    recorder.RunStarted(false);
    EXPECT_EQ(recorder.trouble(), "there is no home folder to keep it in");
}

TEST(HistoryFile, ListenersHearEveryRecordWhileTheyListen) {
    Recording rec;
    std::string heard;
    // The handle keeps the listener registered. Resetting it stops the calls, so the run end after
    // it is not heard.
    auto handle = rec.recorder->Listen([&heard](const Record& r) { heard += static_cast<char>(r.kind); });
    rec.recorder->RunStarted(false);
    rec.recorder->Checked("h", false);
    handle.reset();
    rec.recorder->RunEnded(RunEndReason::CheckFailed);
    EXPECT_EQ(heard, "PSC");
}

TEST(HistoryFile, ANewSessionAppendsToTheOldOne) {
    Recording rec;
    rec.recorder->RunStarted(false);
    rec.recorder.reset();
    rec.Advance(100);
    rec.recorder = rec.Make();
    rec.recorder->RunStarted(false);
    // The first recorder's destructor wrote E and X; the new recorder appends its P and S after
    // them.
    EXPECT_EQ(KindsOf(rec.Records()), "PSEXPS");
}

// A kill can stop a write anywhere: at every byte of the last record, the
// next start drops the torn piece (never the file) before it appends, and
// every whole record stays.
TEST(HistoryFile, AKillAtEveryByteOfTheLastRecordLeavesAHistoryThatReads) {
    Recording rec;
    rec.recorder->RunStarted(false);
    rec.recorder->Checked("www.example.com", true);
    rec.recorder->Checked("www.example.com", false);
    rec.recorder.reset();
    const std::string whole = ReadBytes(rec.path);
    // Searching back from the byte before the final line feed finds the line feed that ends the
    // second last record. lastStart is therefore the first byte of the last record, the X.
    const std::size_t lastStart = whole.rfind('\n', whole.size() - 2) + 1;
    const std::size_t wholeRecords = RecordsOf(whole).size();
    // Each cut keeps every record but the last, whole or torn. At lastStart the last line is gone
    // entirely; at size - 1 only its line feed is missing.
    for (std::size_t cut = lastStart; cut < whole.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        WriteFile(rec.path, whole.substr(0, cut));
        ParseStats stats;
        // A last line without its line feed is not counted as a record.
        EXPECT_EQ(RecordsOf(ReadBytes(rec.path), &stats).size(), wholeRecords - 1);
        // Opening the file again has to drop the torn tail before appending, so that the new P
        // starts a line of its own.
        auto again = rec.Make();
        again->RunStarted(false);
        again.reset();
        const std::vector<Record> after = rec.Records(&stats);
        // No line failed to parse, so no torn piece was left inside the file.
        EXPECT_EQ(stats.dropped, 0u) << ReadBytes(rec.path);
        // The whole records kept, then the new session's.
        ASSERT_EQ(after.size(), wholeRecords - 1 + 4) << ReadBytes(rec.path);
        EXPECT_EQ(KindsOf(after).substr(after.size() - 4), "PSEX");
    }
}

// --- Folding -------------------------------------------------------------

constexpr Seconds kNow = 1'000'000'000 + 130 * kDay;

// 130 days of two-hour sessions, each with a check every 80 seconds, the
// pings of each minute, and one outage of 200 s a day (a failed re-check,
// then a resumed run whose check gets through); every fifth day the program
// is killed in the middle of an outage.
std::string SyntheticHistory(Seconds from, int days) {
    std::string out;
    for (int d = 0; d < days; ++d) {
        const Seconds start = from + d * kDay + 3 * 3600 + 17;
        std::int64_t u = 0;
        // Returns t unchanged and sets u to t's offset from the session's start.
        const auto at = [&](Seconds t) { u = t - start; return t; };
        out += EncodeRecord(SessionRecord(start));
        out += EncodeRecord(RunStartRecord(at(start + 1), u, false));
        Seconds t = start + 2;
        // Checks come every 80 s from start + 2 until the first time at or past start + 3600. That
        // makes 45 checks, leaving t at start + 3602.
        for (; t < start + 3600; t += 80) out += EncodeRecord(CheckRecord(at(t), u, "www.example.com", true));
        // Writes a minute record for each whole minute after start and before the failing check,
        // each with 15 sent and 2 answered.
        for (Seconds m = (start / 60 + 1) * 60; m < t; m += 60) out += EncodeRecord(MinuteRecord(m, 15, 2));
        out += EncodeRecord(CheckRecord(at(t), u, "www.example.com", false));
        out += EncodeRecord(RunEndRecord(at(t), u, RunEndReason::CheckFailed));
        // Every fifth day (d = 4, 9, ...) stops here. Its outage stays open, with no run end or
        // program end after it.
        if (d % 5 == 4) continue;  // killed: no end
        // The resume 199 s later and its passing check at t + 200 close an outage of 200 s.
        out += EncodeRecord(RunStartRecord(at(t + 199), u, true));
        out += EncodeRecord(CheckRecord(at(t + 200), u, "www.example.com", true));
        // Minutes begin again at the first whole minute after that check and run up to the
        // session's end at start + 7200.
        for (Seconds m = ((t + 200) / 60 + 1) * 60; m < start + 7200; m += 60)
            out += EncodeRecord(MinuteRecord(m, 14, 1));
        out += EncodeRecord(RunEndRecord(at(start + 7200), u, RunEndReason::Exit));
        out += EncodeRecord(ProgramEndRecord(at(start + 7200), u));
    }
    return out;
}

// Holds what reports derive from a history: per-day uptime, outages and hourly ping totals.
// Folding must leave all three unchanged.
struct Summary {
    std::vector<DayUptime> days;
    std::vector<Span> outages;
    std::vector<PingCount> hours;
};

Summary Summarise(const std::string& bytes, Seconds now) {
    FakeClock clock;  // UTC
    HistoryData data;
    data.Load(bytes);
    const Timeline timeline = data.At(now);
    // Going 200 days back reaches before the first of the 130 days, so every record is summed. The
    // ping bins start on a whole hour, the same for both inputs.
    const Seconds from = now - 200 * kDay;
    return {UptimePerDay(data, timeline, clock, from, now), OutagesBetween(timeline, from, now),
            PingBins(data, from - from % 3600, now, 3600)};
}

TEST(HistoryFold, OlderDaysFoldIntoHoursWithTheirTotalsKept) {
    const Seconds from = kNow - 130 * kDay;
    const std::string original = SyntheticHistory(from, 130);
    // FoldCheck sees each record once and then tells whether there is data old enough to fold at
    // kNow.
    FoldCheck check;
    ParseHistory(original, [&check](const Record& r, std::string_view) { check.Note(r); });
    ASSERT_TRUE(check.Needed(kNow));

    const std::string folded = CompactHistory(original, kNow);
    EXPECT_LT(folded.size(), original.size() * 3 / 4);
    // Nothing written later than the line is touched.
    const std::size_t kept = original.find("P " + std::to_string(from + 40 * kDay + 3 * 3600 + 17) + " ");
    ASSERT_NE(kept, std::string::npos);
    // From that session on, the original bytes appear unchanged in the folded file.
    EXPECT_NE(folded.find(original.substr(kept)), std::string::npos);
    // Minutes, checks and runs only from the line on.
    for (const Record& r : RecordsOf(folded)) {
        if (r.kind == RecordKind::Minute || r.kind == RecordKind::Check || r.kind == RecordKind::RunStart)
            EXPECT_GE(r.at, FoldLine(kNow));
    }

    const Summary before = Summarise(original, kNow);
    const Summary after = Summarise(folded, kNow);
    // Each day's up and down, each outage's start, end and endSeen, and each hour's sent and
    // answered must match exactly before and after.
    ASSERT_EQ(before.days.size(), after.days.size());
    for (std::size_t i = 0; i < before.days.size(); ++i) {
        SCOPED_TRACE("day " + std::to_string(i));
        EXPECT_EQ(after.days[i].up, before.days[i].up);
        EXPECT_EQ(after.days[i].down, before.days[i].down);
    }
    ASSERT_EQ(after.outages.size(), before.outages.size());
    for (std::size_t i = 0; i < before.outages.size(); ++i) {
        EXPECT_EQ(after.outages[i].start, before.outages[i].start);
        EXPECT_EQ(after.outages[i].end, before.outages[i].end);
        EXPECT_EQ(after.outages[i].endSeen, before.outages[i].endSeen);
    }
    ASSERT_EQ(after.hours.size(), before.hours.size());
    for (std::size_t i = 0; i < before.hours.size(); ++i) {
        EXPECT_EQ(after.hours[i].sent, before.hours[i].sent);
        EXPECT_EQ(after.hours[i].answered, before.hours[i].answered);
    }
    // Folding again at the same time changes nothing.
    EXPECT_EQ(CompactHistory(folded, kNow), folded);
    FoldCheck again;
    ParseHistory(folded, [&again](const Record& r, std::string_view) { again.Note(r); });
    // After one fold, FoldCheck no longer asks for another at the same time.
    EXPECT_FALSE(again.Needed(kNow));
}

TEST(HistoryFold, FoldingDayAfterDayKeepsTheTotals) {
    const Seconds from = kNow - 130 * kDay;
    const std::string original = SyntheticHistory(from, 130);
    std::string folded = original;
    // The first fact of each day folds what has passed the line since.
    for (Seconds now = kNow - 35 * kDay; now <= kNow; now += kDay) folded = CompactHistory(folded, now);
    // The 36 daily folds, from kNow - 35 days to kNow, must give the same totals as no fold at
    // all.
    const Summary before = Summarise(original, kNow);
    const Summary after = Summarise(folded, kNow);
    ASSERT_EQ(before.days.size(), after.days.size());
    for (std::size_t i = 0; i < before.days.size(); ++i) {
        EXPECT_EQ(after.days[i].up, before.days[i].up) << i;
        EXPECT_EQ(after.days[i].down, before.days[i].down) << i;
    }
    // Only the number of outages is compared here.
    EXPECT_EQ(after.outages.size(), before.outages.size());
}

TEST(HistoryFold, HoursAndOutagesOlderThanAYearGo) {
    const Seconds from = kNow - 130 * kDay;
    const std::string folded = CompactHistory(SyntheticHistory(from, 130), kNow);
    // later is 385 days after from. Every Hour or Outage record left must be no older than
    // kHoursKeptFor before later.
    const Seconds later = from + 365 * kDay + 20 * kDay;
    const std::string older = CompactHistory(folded, later);
    for (const Record& r : RecordsOf(older)) {
        if (r.kind == RecordKind::Hour || r.kind == RecordKind::Outage) EXPECT_GE(r.at, later - kHoursKeptFor);
    }
    // The file shrinks, so some records were old enough to go.
    EXPECT_LT(older.size(), folded.size());
}

TEST(HistoryFold, TheRecorderFoldsWhatIsOlderWhenItOpens) {
    Recording rec;
    // Setting the clock to kNow makes the 130 days on file old enough to fold when the recorder
    // opens it.
    rec.clock.ms = kNow * 1000;
    WriteFile(rec.path, SyntheticHistory(kNow - 130 * kDay, 130));
    // The first record makes the recorder open the file, which folds it before appending. A Folded
    // record now leads, and the new P and S come last.
    rec.recorder->RunStarted(false);
    const std::vector<Record> records = rec.Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().kind, RecordKind::Folded);
    EXPECT_EQ(KindsOf(records).substr(records.size() - 2), "PS");
}

}  // namespace
}  // namespace kolt::test

// What --history prints: the outages and the uptime share per day, and the
// records as CSV; and the sums behind them.
#include <gtest/gtest.h>

#include <string>

#include "fakes.h"
#include "history/history_report.h"

namespace kolt::test {
namespace {

using namespace kolt::history;

// 2001-09-09 00:00:00 UTC, the fake clock's zone.
constexpr Seconds kDay0 = 999'993'600;

// Joins the encoded records, in the order given, into the text of a history file for Load,
// HistoryReport or HistoryCsv to read.
std::string Lines(std::initializer_list<Record> records) {
    std::string out;
    for (const Record& r : records) out += EncodeRecord(r);
    return out;
}

// Durations show at most the two largest units and cut the rest: 86399 s is 23 h 59 min 59 s and
// prints as 23 h 59 min, not 1 d. A zero unit is left out, so 3600 s prints as just 1 h.
TEST(HistoryReport, DurationsAndShares) {
    const std::pair<Seconds, const char*> durations[] = {
        {0, "0 s"},        {59, "59 s"},        {60, "1 min"},    {187, "3 min 7 s"}, {3600, "1 h"},
        {7500, "2 h 5 min"}, {86399, "23 h 59 min"}, {86400, "1 d"}, {4 * 86400 + 3 * 3600 + 5, "4 d 3 h"},
    };
    for (const auto& [s, text] : durations) EXPECT_EQ(DurationText(s), text);
    // ShareText takes basis points, hundredths of a percent, so 9952 prints as 99.52%.
    EXPECT_EQ(ShareText(10000), "100.00%");
    EXPECT_EQ(ShareText(9952), "99.52%");
    EXPECT_EQ(ShareText(5), "0.05%");
    // Cut, not rounded: a day with a second down is not 100%.
    EXPECT_EQ((DayUptime{0, 86399, 1}).ShareBasisPoints(), 9999);
}

// The outage runs from the failed check at 23:50 to the resumed run's passing check at 00:20. Its
// 1800 s split at midnight into 600 s on the first day and 1200 s on the second.
TEST(HistoryReport, AnOutageOverMidnightCountsOnBothDays) {
    const std::string file = Lines({SessionRecord(kDay0 + 80000), RunStartRecord(kDay0 + 80000, 0, false),
                                    CheckRecord(kDay0 + 80001, 1, "h", true),
                                    CheckRecord(kDay0 + 85800, 5800, "h", false),  // 23:50
                                    RunEndRecord(kDay0 + 85800, 5800, RunEndReason::CheckFailed),
                                    RunStartRecord(kDay0 + 87599, 7599, true),
                                    CheckRecord(kDay0 + 87600, 7600, "h", true),  // 00:20
                                    RunEndRecord(kDay0 + 90000, 10000, RunEndReason::Exit),
                                    ProgramEndRecord(kDay0 + 90000, 10000)});
    FakeClock clock;
    HistoryData data;
    data.Load(file);
    // now is 10000 s after the program ended; that stretch was not watched, so it counts neither
    // up nor down.
    const Seconds now = kDay0 + 100000;
    const Timeline timeline = data.At(now);
    const std::vector<DayUptime> days = UptimePerDay(data, timeline, clock, kDay0, now);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[1].dayStart, kDay0);
    EXPECT_EQ(days[1].down, 600);
    // Up runs from the first run's start at 80000, a second before its check, to the failing check
    // at 85800.
    EXPECT_EQ(days[1].up, 85800 - 80000);
    // Midnight (kDay0 + 86400) to the passing check at 87600 is 1200 s; the second after the
    // resumed run starts at 87599 still counts as down.
    EXPECT_EQ(days[0].down, 1200);
    EXPECT_EQ(days[0].up, 90000 - 87600);  // the resumed run's check time is not up twice
}

// Bins are 3600 s wide from kDay0. The first hour's two minutes sum to 10 + 12 = 22 sent and 1 + 3
// = 4 answered, and the minute stamped kDay0 + 3600 opens the second bin.
TEST(HistoryReport, PingBinsSumTheMinutes) {
    HistoryData data;
    data.Load(Lines({MinuteRecord(kDay0 + 60, 10, 1), MinuteRecord(kDay0 + 120, 12, 3),
                     MinuteRecord(kDay0 + 3600, 9, 9)}));
    const std::vector<PingCount> bins = PingBins(data, kDay0, kDay0 + 7200, 3600);
    ASSERT_EQ(bins.size(), 2u);
    EXPECT_EQ(bins[0].sent, 22);
    EXPECT_EQ(bins[0].answered, 4);
    EXPECT_EQ(bins[1].at, kDay0 + 3600);
    EXPECT_EQ(bins[1].sent, 9);
}

// A morning's session of a recorded file: an outage from a failed re-check
// to the resumed run's check, a run ended by five answers with the program
// ended before the line came back.
std::string Morning() {
    // t is 09:00 on kDay0's day. The outages run from t + 81 to t + 268 (187 s) and from the
    // FiveAnswers run end at t + 400 to the program end at t + 460 (60 s).
    const Seconds t = kDay0 + 9 * 3600;
    return Lines({SessionRecord(t), RunStartRecord(t, 0, false), CheckRecord(t + 1, 1, "www.example.com", true),
                  MinuteRecord(t, 14, 2), CheckRecord(t + 81, 81, "www.example.com", false),
                  RunEndRecord(t + 81, 81, RunEndReason::CheckFailed), RunStartRecord(t + 140, 140, true),
                  CheckRecord(t + 141, 141, "www.example.com", false),
                  RunEndRecord(t + 141, 141, RunEndReason::CheckFailed), RunStartRecord(t + 260, 260, true),
                  CheckRecord(t + 268, 268, "www.example.com", true), MinuteRecord(t + 300, 15, 1),
                  RunEndRecord(t + 400, 400, RunEndReason::FiveAnswers), ProgramEndRecord(t + 460, 460)});
}

TEST(HistoryReport, ListsTheOutagesAndTheUptimePerDay) {
    FakeClock clock;
    // now is 01:00 two days after kDay0, so the 3 days are now's day and the two before. Up is 81
    // + 132 = 213 s and down is 187 + 60 = 247 s, so the share is 213 / 460, cut to 46.30%.
    const std::string text = HistoryReport(Morning(), clock, kDay0 + 2 * 86400 + 3600, 3, {});
    EXPECT_EQ(text,
              "Connection history, the last 3 days (to 09/11/2001 01:00:00)\n"
              "\n"
              "Outages, newest first:\n"
              "  09/09/2001 09:06:40 to 09/09/2001 09:07:40, 1 min, end not seen (the program was not watching)\n"
              "  09/09/2001 09:01:21 to 09/09/2001 09:04:28, 3 min 7 s\n"
              "\n"
              "Uptime per day (the share of the time watched that the line was up):\n"
              "  09/11/2001  not watched\n"
              "  09/10/2001  not watched\n"
              "  09/09/2001  46.30%  up 3 min 33 s, down 4 min 7 s\n");
}

TEST(HistoryReport, DaysLimitWhatIsShown) {
    FakeClock clock;
    // With one day, only now's day is shown, and it was not watched. The morning falls out of both
    // lists, and the outages list reads none.
    const std::string text = HistoryReport(Morning(), clock, kDay0 + 2 * 86400 + 3600, 1, {});
    EXPECT_NE(text.find("the last 1 day "), std::string::npos);
    EXPECT_NE(text.find("  none\n"), std::string::npos);
    EXPECT_EQ(text.find("09/09/2001"), std::string::npos);
}

TEST(HistoryReport, CsvHasOneRowPerRecord) {
    FakeClock clock;
    // now is ten hours into kDay0's day, so the one day asked for holds every record of Morning.
    const std::string csv = HistoryCsv(Morning(), clock, kDay0 + 3600 * 10, 1);
    const std::string header =
        "time,unix_time,record,detail,host,sent,answered,checks_up,checks_down,up_seconds,down_seconds\n";
    ASSERT_EQ(csv.substr(0, header.size()), header);
    // Each row gives the time in the clock's zone, the Unix seconds and the record's name, then
    // empty fields up to the header's eleven columns.
    EXPECT_NE(csv.find("\n2001-09-09 09:00:00,1000026000,program_start,,,,,,,,\n"),
              std::string::npos)
        << csv;
    // A check row holds up or down and the host, a resumed run start says resume, and a minute row
    // fills sent and answered.
    EXPECT_NE(csv.find(",check,up,www.example.com,,,,,,\n"), std::string::npos);
    EXPECT_NE(csv.find(",run_start,resume,,,,,,,\n"), std::string::npos);
    EXPECT_NE(csv.find(",minute,,,14,2,,,,\n"), std::string::npos);
    EXPECT_NE(csv.find(",run_end,five_answers,,,,,,,\n"), std::string::npos);
    std::size_t rows = 0;
    for (const char c : csv) rows += c == '\n';
    // One header line plus Morning's 14 records, with each row ending in a line feed.
    EXPECT_EQ(rows, 1u + 14u);
}

}  // namespace
}  // namespace kolt::test

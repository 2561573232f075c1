/*
 * Answers the history command with the read file's text, either as a report or as CSV. The report
 * loads the bytes into HistoryData from the first day's local start and lists the outages of the
 * timeline as of now, then the uptime of each day. The CSV writes one row per record on or after
 * that start, straight from ParseHistory. AnswerHistory reads the file, at most kMaxHistoryBytes
 * of it, and returns an exit code of 1 with a message when there is no path or the file cannot be
 * read.
 */
#include "history/history_report.h"

#include "app/base/text.h"
#include "app/base/timestamp.h"
#include "history/file_recorder.h"

namespace kolt::history {

namespace {

std::string DateOf(const Clock& clock, Seconds t, const platform::DateTimeSeparators& sep) {
    const std::string stamp = FormatTimestamp(clock.local(t), sep);
    // The date is the timestamp's text up to its first blank; with no blank, find gives npos and
    // the whole text is kept.
    return stamp.substr(0, stamp.find(' '));
}

// "yyyy-mm-dd hh:mm:ss": sorts as text, reads the same everywhere.
std::string IsoLocal(const Clock& clock, Seconds t) {
    const LocalDateTime l = clock.local(t);
    return NumberText(l.year) + "-" + TwoDigits(l.month) + "-" + TwoDigits(l.day) + " " + TwoDigits(l.hour) + ":" +
           TwoDigits(l.minute) + ":" + TwoDigits(l.second);
}

std::string_view CsvReason(RunEndReason reason) {
    switch (reason) {
        // These words differ from the file's ReasonWord words; the CSV uses spelled-out names.
        case RunEndReason::FiveAnswers: return "five_answers";
        case RunEndReason::CheckFailed: return "check_failed";
        case RunEndReason::NoRightToPing: return "no_right_to_ping";
        case RunEndReason::Exit: return "exit";
        case RunEndReason::Failure: break;
    }
    return "failure";
}

std::string CsvField(const std::string& text) {
    // A field holding a comma, a quote, CR or LF is wrapped in quotes, and each inner quote is
    // doubled: a"b becomes "a""b". Hosts can still hold commas and quotes, since FieldSafe leaves
    // them.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string DurationText(Seconds s) {
    // The largest unit and the next, the next left out when it is nought.
    const auto two = [](Seconds big, const char* bigUnit, Seconds small, const char* smallUnit) {
        return NumberText(big) + bigUnit + (small != 0 ? " " + NumberText(small) + smallUnit : std::string());
    };
    // Negative lengths show as "0 s". Worked values: 59 gives "59 s", 3600 gives "1 h", 3661 gives
    // "1 h 1 min" with the second dropped, and 90061 gives "1 d 1 h".
    if (s < 0) s = 0;
    if (s < 60) return NumberText(s) + " s";
    if (s < 3600) return two(s / 60, " min", s % 60, " s");
    if (s < 86400) return two(s / 3600, " h", (s % 3600) / 60, " min");
    return two(s / 86400, " d", (s % 86400) / 3600, " h");
}

std::string ShareText(int basisPoints) {
    // Hundredths of a percent: 9876 gives "98.76%" and 5 gives "0.05%".
    return NumberText(basisPoints / 100) + "." + TwoDigits(basisPoints % 100) + "%";
}

Seconds FirstDayStart(const Clock& clock, Seconds now, int days) {
    Seconds day = LocalDayStart(clock, now);
    // Each step takes the start of the local day holding the second before midnight, so days of
    // other than 86400 seconds are handled. A days of 1 or less gives today's start; 3 gives the
    // day before yesterday.
    for (int i = 1; i < days; ++i) day = LocalDayStart(clock, day - 1);
    return day;
}

std::string OutageLine(const Span& o, const Clock& clock, const platform::DateTimeSeparators& sep) {
    const std::string start = FormatTimestamp(clock.local(o.start), sep);
    if (o.ongoing) return "since " + start + ", " + DurationText(o.Length()) + " so far";
    std::string line = start + " to " + FormatTimestamp(clock.local(o.end), sep) + ", " + DurationText(o.Length());
    // An outage whose end was not seen says so, since its end time rests on what the program last
    // saw.
    if (!o.endSeen) line += ", end not seen (the program was not watching)";
    return line;
}

std::string UptimeLine(const DayUptime& day, const Clock& clock, const platform::DateTimeSeparators& sep,
                       bool shortForm) {
    const std::string date = DateOf(clock, day.dayStart, sep);
    // A day with no watched time gets no share.
    if (!day.Watched()) return date + "  not watched";
    if (shortForm) {
        return date + "  " + ShareText(day.ShareBasisPoints()) +
               (day.down > 0 ? ", down " + DurationText(day.down) : std::string());
    }
    return date + "  " + ShareText(day.ShareBasisPoints()) + "  up " + DurationText(day.up) + ", down " +
           DurationText(day.down);
}

std::string HistoryReport(std::string_view fileBytes, const Clock& clock, Seconds now, int days,
                          const platform::DateTimeSeparators& sep) {
    const Seconds from = FirstDayStart(clock, now, days);
    HistoryData data(from);
    data.Load(fileBytes);
    const Timeline timeline = data.At(now);

    std::string out = "Connection history, the last " + NumberText(days) + (days == 1 ? " day" : " days") + " (to " +
                      FormatTimestamp(clock.local(now), sep) + ")\n\nOutages, newest first:\n";
    const std::vector<Span> outages = OutagesBetween(timeline, from, now);
    if (outages.empty()) out += "  none\n";
    for (const Span& o : outages) out += "  " + OutageLine(o, clock, sep) + "\n";
    out += "\nUptime per day (the share of the time watched that the line was up):\n";
    for (const DayUptime& day : UptimePerDay(data, timeline, clock, from, now))
        out += "  " + UptimeLine(day, clock, sep) + "\n";
    return out;
}

std::string HistoryCsv(std::string_view fileBytes, const Clock& clock, Seconds now, int days) {
    const Seconds from = FirstDayStart(clock, now, days);
    std::string out = "time,unix_time,record,detail,host,sent,answered,checks_up,checks_down,up_seconds,down_seconds\n";
    ParseHistory(fileBytes, [&](const Record& r, std::string_view) {
        // F records and anything starting before the first day are left out; folded H and O rows
        // are filtered by their start time too.
        if (r.kind == RecordKind::Folded || r.at < from) return;
        std::string record;
        std::string detail;
        std::string host;
        // Six empty count columns, to match the header's last six. The kinds that have counts
        // overwrite this, and an O row puts its length in the last column, down_seconds.
        std::string counts = ",,,,,";
        switch (r.kind) {
            case RecordKind::Session: record = "program_start"; break;
            case RecordKind::ProgramEnd: record = "program_end"; break;
            case RecordKind::RunStart:
                record = "run_start";
                detail = r.flag ? "resume" : "user";
                break;
            case RecordKind::Check:
                record = "check";
                detail = r.flag ? "up" : "down";
                host = CsvField(r.host);
                break;
            case RecordKind::RunEnd:
                record = "run_end";
                detail = CsvReason(r.reason);
                break;
            case RecordKind::Minute:
                record = "minute";
                counts = NumberText(r.sent) + "," + NumberText(r.answered) + ",,,,";
                break;
            case RecordKind::Hour:
                record = "hour";
                counts = NumberText(r.sent) + "," + NumberText(r.answered) + "," + NumberText(r.checksUp) + "," +
                         NumberText(r.checksDown) + "," + NumberText(r.upSeconds) + "," + NumberText(r.downSeconds);
                break;
            case RecordKind::Outage:
                record = "outage";
                detail = r.flag ? "end_seen" : "end_not_seen";
                counts = ",,,,," + NumberText(r.downSeconds);
                break;
            case RecordKind::Folded: return;
        }
        out += IsoLocal(clock, r.at) + "," + NumberText(r.at) + "," + record + "," + detail + "," + host + "," +
               counts + "\n";
    });
    return out;
}

HistoryAnswer AnswerHistory(const std::string& path, int days, bool csv) {
    HistoryAnswer answer;
    // An empty path stands for there being no home folder to keep the file in.
    if (path.empty()) {
        answer.exitCode = 1;
        answer.err = "koltpinger: no connection history: there is no home folder to keep it in\n";
        return answer;
    }
    const platform::FileContent content = platform::ReadWholeFile(path, kMaxHistoryBytes);
    if (content.state == platform::FileContent::State::Unreadable) {
        answer.exitCode = 1;
        answer.err = "koltpinger: the connection history " + path + " cannot be read: " + content.reason + "\n";
        return answer;
    }
    const SystemClock clock;
    const Seconds now = clock.now();
    if (csv) {
        answer.out = HistoryCsv(content.bytes, clock, now, days);
    } else {
        answer.out = HistoryReport(content.bytes, clock, now, days, platform::LocaleSeparators());
        // A missing file still gives a report built from no bytes, with this note after it; in CSV
        // mode a missing file gives just the header.
        if (content.state == platform::FileContent::State::Missing)
            answer.out += "\nNothing is recorded yet: the history is kept in " + path + " from the first Start on.\n";
    }
    return answer;
}

}  // namespace kolt::history

// The event log file: its bound, its older file, a restart that keeps what
// came before, and lines that stay whole however the disk fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>

#include "app/base/event_log.h"
#include "app/run_loop.h"
#include "fakes.h"

namespace kolt::test {
namespace {

const std::string kEnd = platform::NativeLineEnd();

// The file's lines, each without its end; a last line without an end is
// kept with a mark, so a torn line shows.
std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find(kEnd, start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<torn>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + kEnd.size();
    }
    return lines;
}

// "event 7 ....": every line of a test its own, of a known length.
std::string Event(int n, std::size_t length = 40) {
    std::string text = "event " + std::to_string(n) + " ";
    text.resize(length, '.');
    return text;
}

TEST(EventLog, StartsAfreshAndWritesEachLineAtOnce) {
    TempDir dir;
    const std::string path = dir.File("KoltPinger.log");
    WriteFile(path, "old content\n");
    EventLog log;
    std::string whyNot;
    ASSERT_TRUE(log.StartLogging(path, {}, whyNot)) << whyNot;
    EXPECT_EQ(ReadFile(path), "");
    log.LogEvent("12/05/2001 14:03:09-Kolt Ruduzo-Started");
    EXPECT_EQ(ReadFile(path), "12/05/2001 14:03:09-Kolt Ruduzo-Started\n");
    log.LogEvent("a\r\nforged line");
    EXPECT_EQ(ReadFile(path), "12/05/2001 14:03:09-Kolt Ruduzo-Started\naforged line\n");
    EXPECT_TRUE(log.TakeTroubles().empty());
}

// A service restarted after a failure: the lines before it stay, and a
// last line the failure left without its end is ended first.
TEST(EventLog, ARestartThatKeepsEarlierLinesWritesAfterThem) {
    struct Case {
        const char* what;
        std::string before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"no file yet", "", {"new"}},
        {"whole lines", "one" + kEnd + "two" + kEnd, {"one", "two", "new"}},
        {"a torn last line", "one" + kEnd + "tw", {"one", "tw", "new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("KoltPinger.log");
        if (!c.before.empty()) WriteFile(path, c.before);
        EventLog log;
        std::string whyNot;
        LogStart how;
        how.keepEarlier = true;
        ASSERT_TRUE(log.StartLogging(path, how, whyNot)) << whyNot;
        log.LogEvent("new");
        EXPECT_EQ(LinesOf(ReadBytes(path)), c.after);
    }
}

TEST(EventLog, TheOlderFileIsNamedBesideTheLog) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/ann/.local/state/KoltPinger.log", "/home/ann/.local/state/KoltPinger.old.log"},
        {"c:\\KoltPinger.log", "c:\\KoltPinger.old.log"},
        {"KoltPinger.log", "KoltPinger.old.log"},
        {"/state/events", "/state/events.old"},
        {"/state.log/events", "/state.log/events.old"},
        {"/state/.log", "/state/.log.old"},
    };
    for (const auto& [path, older] : cases) EXPECT_EQ(OlderLogPath(path), older) << path;
}

TEST(EventLog, TheBoundIsAWholeNumberOfMegabytesOrTheDefault) {
    const std::pair<std::string, std::uint64_t> cases[] = {
        {"1", 1 * kLogMegabyte},
        {"25", 25 * kLogMegabyte},
        {" 7\t", 7 * kLogMegabyte},
        {"4096", 4096 * kLogMegabyte},
        {"", 10 * kLogMegabyte},
        {"0", 10 * kLogMegabyte},
        {"4097", 10 * kLogMegabyte},
        {"99999999999999999999999", 10 * kLogMegabyte},
        {"-5", 10 * kLogMegabyte},
        {"2.5", 10 * kLogMegabyte},
        {"5 MB", 10 * kLogMegabyte},
        {"ten", 10 * kLogMegabyte},
    };
    for (const auto& [value, bytes] : cases) EXPECT_EQ(LogLimitBytes(value), bytes) << "\"" << value << "\"";
}

// At its bound the file moves aside whole and a new one begins: no line is
// split between the two, neither passes the bound, and the newest lines are
// all there.
TEST(EventLog, ALogAtItsBoundMovesAsideWholeAndStartsAgain) {
    TempDir dir;
    const std::string path = dir.File("KoltPinger.log");
    const std::string older = dir.File("KoltPinger.old.log");
    WriteFile(older, "from long ago" + kEnd);
    const std::size_t lineBytes = Event(0).size() + kEnd.size();
    LogStart how;
    how.limitBytes = 3 * lineBytes + lineBytes / 2;  // three lines and a half
    EventLog log;
    std::string whyNot;
    ASSERT_TRUE(log.StartLogging(path, how, whyNot)) << whyNot;
    for (int n = 0; n < 3; ++n) log.LogEvent(Event(n));
    EXPECT_EQ(LinesOf(ReadBytes(path)), (std::vector<std::string>{Event(0), Event(1), Event(2)}));
    EXPECT_EQ(ReadBytes(older), "from long ago" + kEnd) << "moved aside before the bound";

    log.LogEvent(Event(3));  // would pass the bound
    EXPECT_EQ(LinesOf(ReadBytes(older)), (std::vector<std::string>{Event(0), Event(1), Event(2)}));
    EXPECT_EQ(LinesOf(ReadBytes(path)), std::vector<std::string>{Event(3)});

    for (int n = 4; n < 11; ++n) log.LogEvent(Event(n));
    EXPECT_EQ(LinesOf(ReadBytes(older)), (std::vector<std::string>{Event(6), Event(7), Event(8)}));
    EXPECT_EQ(LinesOf(ReadBytes(path)), (std::vector<std::string>{Event(9), Event(10)}));
    EXPECT_LE(ReadBytes(path).size(), how.limitBytes);
    EXPECT_LE(ReadBytes(older).size(), how.limitBytes);
    EXPECT_TRUE(log.TakeTroubles().empty());
}

// A log kept from earlier runs that is past the bound (the bound was made
// smaller) moves aside at its first new line.
TEST(EventLog, ARestartedLogPastItsBoundMovesAsideAtItsFirstLine) {
    TempDir dir;
    const std::string path = dir.File("KoltPinger.log");
    WriteFile(path, std::string(500, 'x') + kEnd);
    LogStart how;
    how.keepEarlier = true;
    how.limitBytes = 100;
    EventLog log;
    std::string whyNot;
    ASSERT_TRUE(log.StartLogging(path, how, whyNot)) << whyNot;
    log.LogEvent("new");
    EXPECT_EQ(ReadBytes(dir.File("KoltPinger.old.log")), std::string(500, 'x') + kEnd);
    EXPECT_EQ(ReadBytes(path), "new" + kEnd);
}

// A disk the test controls: how much it holds, how much one write takes,
// and what fails.
struct FakeDisk {
    std::string file;
    std::string older;
    bool exists = false;
    std::size_t room = std::numeric_limits<std::size_t>::max();  // bytes the disk still takes
    std::size_t mostPerWrite = std::numeric_limits<std::size_t>::max();
    bool cutFails = false;
    bool moveFails = false;
    int writes = 0;

    class File final : public platform::LogFile {
    public:
        explicit File(FakeDisk& disk) : disk_(disk) {}
        std::uint64_t Size() override { return disk_.file.size(); }
        bool EndsWithLineFeed() override { return disk_.file.empty() || disk_.file.back() == '\n'; }
        std::size_t WriteOnce(std::string_view bytes, std::string& reason) override {
            ++disk_.writes;
            const std::size_t n = std::min({bytes.size(), disk_.room, disk_.mostPerWrite});
            disk_.file.append(bytes.substr(0, n));
            disk_.room -= n;
            if (n < bytes.size()) reason = n == 0 ? "No space left on device" : "only part of a line went in";
            return n;
        }
        bool CutTo(std::uint64_t size) override {
            if (disk_.cutFails) return false;
            disk_.room += disk_.file.size() - size;
            disk_.file.resize(size);
            return true;
        }

    private:
        FakeDisk& disk_;
    };

    LogFileSystem System() {
        LogFileSystem system;
        system.open = [this](const std::string&, platform::LogOpening how, std::string&) {
            if (how == platform::LogOpening::Afresh) {
                room += file.size();
                file.clear();
            }
            exists = true;
            return std::unique_ptr<platform::LogFile>(new File(*this));
        };
        system.moveAside = [this](const std::string&, const std::string&, std::string& reason) {
            if (moveFails) {
                reason = "Permission denied";
                return false;
            }
            room += older.size();
            older = std::exchange(file, {});
            return true;
        };
        return system;
    }
};

// Whatever the disk does, the file holds whole lines only; a line that does
// not go in is said once, and the next line that goes in starts a line.
TEST(EventLog, ALineGoesInWholeOrNotAtAll) {
    struct Case {
        const char* what;
        std::function<void(FakeDisk&)> before;  // after "event 0" is in
        std::function<void(FakeDisk&)> after;   // after "event 1" was tried
        std::vector<std::string> lines;         // after "event 2" was tried
        bool troubled;
    };
    const std::size_t lineBytes = Event(0).size() + kEnd.size();
    const Case cases[] = {
        {"short writes that go on", [](FakeDisk& d) { d.mostPerWrite = 7; }, [](FakeDisk&) {},
         {Event(0), Event(1), Event(2)}, false},
        {"the disk fills inside a line: cut back", [](FakeDisk& d) { d.room = 10; },
         [](FakeDisk& d) { d.room = 1000; }, {Event(0), Event(2)}, true},
        {"the disk fills at a line's end", [](FakeDisk& d) { d.room = 0; }, [](FakeDisk& d) { d.room = 1000; },
         {Event(0), Event(2)}, true},
        {"the disk stays full", [](FakeDisk& d) { d.room = 10; }, [](FakeDisk&) {}, {Event(0)}, true},
        {"a torn line that cannot be cut back stays a line of its own",
         [](FakeDisk& d) {
             d.room = 10;
             d.cutFails = true;
         },
         [](FakeDisk& d) { d.room = 1000; }, {Event(0), Event(1).substr(0, 10), Event(2)}, true},
        {"room for all but the line end", [lineBytes](FakeDisk& d) { d.room = lineBytes - kEnd.size(); },
         [](FakeDisk& d) { d.room = 1000; }, {Event(0), Event(2)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDisk disk;
        EventLog log(disk.System());
        std::string whyNot;
        ASSERT_TRUE(log.StartLogging("KoltPinger.log", {}, whyNot)) << whyNot;
        log.LogEvent(Event(0));
        c.before(disk);
        log.LogEvent(Event(1));
        c.after(disk);
        log.LogEvent(Event(2));
        EXPECT_EQ(LinesOf(disk.file), c.lines);
        const std::vector<LogTrouble> troubles = log.TakeTroubles();
        if (c.troubled) {
            ASSERT_EQ(troubles.size(), 1u) << "said once, however often it recurs";
            EXPECT_EQ(troubles[0].kind, LogTroubleKind::NotWritten);
            EXPECT_FALSE(troubles[0].reason.empty());
        } else {
            EXPECT_TRUE(troubles.empty());
        }
        log.LogEvent(Event(3));
        EXPECT_TRUE(log.TakeTroubles().empty()) << "a trouble is said once for the life of the log";
    }
}

// Each line is one write while the disk takes it.
TEST(EventLog, EachLineIsOneWrite) {
    FakeDisk disk;
    EventLog log(disk.System());
    std::string whyNot;
    ASSERT_TRUE(log.StartLogging("KoltPinger.log", {}, whyNot));
    for (int n = 0; n < 5; ++n) log.LogEvent(Event(n));
    EXPECT_EQ(disk.writes, 5);
}

// A file that cannot be moved aside (a folder in the older file's place, a
// read-only folder) is started again in its place: the bound holds, and
// the user hears why once.
TEST(EventLog, ALogThatCannotMoveAsideStartsAgainInItsPlace) {
    FakeDisk disk;
    disk.moveFails = true;
    EventLog log(disk.System());
    LogStart how;
    how.limitBytes = 2 * (Event(0).size() + kEnd.size());
    std::string whyNot;
    ASSERT_TRUE(log.StartLogging("KoltPinger.log", how, whyNot));
    for (int n = 0; n < 7; ++n) log.LogEvent(Event(n));
    EXPECT_EQ(LinesOf(disk.file), (std::vector<std::string>{Event(6)}));
    EXPECT_EQ(disk.older, "");
    const std::vector<LogTrouble> troubles = log.TakeTroubles();
    ASSERT_EQ(troubles.size(), 1u);
    EXPECT_EQ(troubles[0].kind, LogTroubleKind::NotMovedAside);
    EXPECT_EQ(troubles[0].reason, "Permission denied");
}

TEST(EventLog, LogLineOnlyWhileLoggingIsOn) {
    Harness h;
    h.clock.Set(2001, 12, 5, 14, 3, 9);
    LogLine(h.ctx, "-Started");
    EXPECT_TRUE(h.log.lines.empty());
    h.state.loggingOn = true;
    LogLine(h.ctx, "-Started");
    ASSERT_EQ(h.log.lines.size(), 1u);
    EXPECT_EQ(h.log.lines[0], "12/05/2001 14:03:09-Kolt Ruduzo-Started");
}

// The window's "Log Events?" starts the log afresh; --headless --log keeps
// what earlier runs wrote. Both take their bound from the settings file.
TEST(EventLog, SwitchingOnTakesTheBoundFromTheSettingsAndKeepsEarlierLinesWhereAsked) {
    struct Case {
        const char* what;
        std::string settings;  // empty: no file
        bool keepEarlier;
        std::uint64_t limitBytes;
    };
    const Case cases[] = {
        {"no settings file", "", false, 10 * kLogMegabyte},
        {"a bound in the file", "[Ruduzo]\r\nHumanName=Ann\r\nLogLimitMB=3\r\n", false, 3 * kLogMegabyte},
        {"a bound of another section", "[Other]\r\nLogLimitMB=3\r\n[Ruduzo]\r\nHumanName=Ann\r\n", false,
         10 * kLogMegabyte},
        {"a restarted service", "[ruduzo]\nlogLimitMb = 250\n", true, 250 * kLogMegabyte},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        if (!c.settings.empty()) WriteFile(h.svc.settingsPath, c.settings);
        h.svc.options.logKeepsEarlier = c.keepEarlier;
        h.view.loggingChecked = true;
        SwitchLoggingOn(h.ctx);
        EXPECT_EQ(h.log.starts, 1);
        EXPECT_EQ(h.log.lastStart.keepEarlier, c.keepEarlier);
        EXPECT_EQ(h.log.lastStart.limitBytes, c.limitBytes);
    }
}

}  // namespace
}  // namespace kolt::test

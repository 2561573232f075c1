// The event log file and the logging switch.
#include <gtest/gtest.h>

#include <fstream>
#include "app/base/event_log.h"
#include "fakes.h"

namespace kolt::test {
namespace {

TEST(EventLog, StartsAfreshAndWritesEachLineAtOnce) {
    TempDir dir;
    const std::string path = dir.File("KoltPinger.log");
    WriteFile(path, "old content\n");
    EventLog log;
    std::string whyNot;
    ASSERT_TRUE(log.StartLogging(path, whyNot)) << whyNot;
    EXPECT_EQ(ReadFile(path), "");
    log.LogEvent("12/05/2001 14:03:09-Kolt Ruduzo-Started");
    EXPECT_EQ(ReadFile(path), "12/05/2001 14:03:09-Kolt Ruduzo-Started\n");
    log.LogEvent("a\r\nforged line");
    EXPECT_EQ(ReadFile(path), "12/05/2001 14:03:09-Kolt Ruduzo-Started\naforged line\n");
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

}  // namespace
}  // namespace kolt::test

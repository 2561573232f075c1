// The timestamp of messages and log lines.
#include <gtest/gtest.h>

#include "app/base/timestamp.h"
#include "fakes.h"

namespace kolt::test {
namespace {

TEST(Timestamp, MonthFirstWithTheLocaleSeparators) {
    struct Case {
        LocalDateTime time;
        platform::DateTimeSeparators separators;
        const char* expected;
    };
    // Every field has two digits (the year four), the hour too: a one-digit
    // hour, month or day keeps its leading zero.
    const Case cases[] = {
        {{2001, 12, 5, 14, 3, 9}, {"/", ":"}, "12/05/2001 14:03:09"},
        {{2001, 12, 5, 14, 3, 9}, {".", "."}, "12.05.2001 14.03.09"},
        {{2001, 1, 2, 3, 4, 5}, {"/", ":"}, "01/02/2001 03:04:05"},
        {{1999, 10, 31, 0, 0, 0}, {"/", ":"}, "10/31/1999 00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatTimestamp(c.time, c.separators), c.expected);
}

}  // namespace
}  // namespace kolt::test

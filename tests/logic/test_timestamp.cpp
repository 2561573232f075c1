// The timestamp of messages and log lines.
#include <gtest/gtest.h>

#include "app/base/timestamp.h"
#include "fakes.h"

namespace kolt::test {
namespace {

TEST(Timestamp, MonthFirstWithTheLocaleSeparators) {
    const LocalDateTime t{2001, 12, 5, 14, 3, 9};
    EXPECT_EQ(FormatTimestamp(t, {"/", ":"}), "12/05/2001 14:03:09");
    EXPECT_EQ(FormatTimestamp(t, {".", "."}), "12.05.2001 14.03.09");
}

}  // namespace
}  // namespace kolt::test

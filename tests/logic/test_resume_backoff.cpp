/*
 * Tests the back-off that Resume When Back uses between checks. ScheduleAfterRunLost sets the
 * first check after a loss and ScheduleAfterFailedCheck sets each later one, both returning the
 * time they put in nextCheck. NoteResumed records a successful check at a given time and clears
 * nextCheck, and StopWaiting clears both fields. Delays are measured in units of the minute passed
 * in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/resume_backoff.h"

namespace kolt {
namespace {

TEST(ResumeBackoff, ChecksAfterOneTwoFourEightThenEveryTenMinutes) {
    // Running with a two-second minute as well shows the delays scale with the parameter: there
    // they come out as 2, 4, 8, 16, 20, 20 and 20 seconds.
    for (const Seconds minute : {Seconds{60}, Seconds{2}}) {
        ResumeSchedule schedule;
        Seconds now = 1000;
        std::vector<Seconds> delays{ScheduleAfterRunLost(schedule, now, minute) - now};
        for (int i = 0; i < 6; ++i) {
            // Each failed check is taken exactly when it was due, so each delay is measured from
            // the last check.
            now = *schedule.nextCheck;
            delays.push_back(ScheduleAfterFailedCheck(schedule, now, minute) - now);
        }
        const std::vector<Seconds> minutes{1, 2, 4, 8, 10, 10, 10};
        ASSERT_EQ(delays.size(), minutes.size());
        for (std::size_t i = 0; i < delays.size(); ++i) EXPECT_EQ(delays[i], minutes[i] * minute) << i;
    }
}

// A run that lasts starts the back-off afresh; one that ends within a
// minute of starting by itself goes on with the next longer delay.
TEST(ResumeBackoff, ResetsAfterARunThatLastedAndDoublesAfterOneThatEndedAtOnce) {
    constexpr Seconds minute = 60;
    struct Case {
        const char* name;
        Seconds runLasted;  // from the resume to the next loss
        std::vector<Seconds> delaysInMinutes;
    };
    const std::vector<Case> cases{
        {"ends at once every time", 30, {1, 2, 4, 8, 10, 10}},
        {"ends just before a minute", 59, {1, 2, 4, 8, 10, 10}},
        {"lasts a minute", 60, {1, 1, 1, 1, 1, 1}},
        {"lasts an hour", 3600, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        ResumeSchedule schedule;
        Seconds now = 5000;
        std::vector<Seconds> delays;
        for (std::size_t i = 0; i < c.delaysInMinutes.size(); ++i) {
            const Seconds at = ScheduleAfterRunLost(schedule, now, minute);
            delays.push_back((at - now) / minute);
            NoteResumed(schedule, at);  // the check at `at` succeeds
            EXPECT_FALSE(schedule.nextCheck) << c.name;
            // The next loss comes runLasted after the resume. Since 59 keeps doubling and 60
            // resets, a run of a full minute or more counts as one that lasted.
            now = at + c.runLasted;
        }
        EXPECT_EQ(delays, c.delaysInMinutes) << c.name;
    }
}

TEST(ResumeBackoff, StoppingForgetsEverything) {
    ResumeSchedule schedule;
    ScheduleAfterRunLost(schedule, 100, 60);
    ScheduleAfterFailedCheck(schedule, 160, 60);
    NoteResumed(schedule, 280);
    StopWaiting(schedule);
    EXPECT_FALSE(schedule.nextCheck);
    EXPECT_FALSE(schedule.resumedAt);
    // After StopWaiting the first delay is one minute again: 290 + 60 = 350.
    EXPECT_EQ(ScheduleAfterRunLost(schedule, 290, 60), 350);  // as from scratch
}

}  // namespace
}  // namespace kolt

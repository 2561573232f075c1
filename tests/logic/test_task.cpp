// The coroutine machinery the run stands on: a job goes step by step as
// its operations report, holds its next step while paused, and ending it
// cancels what it waits for, also when that is asked from inside its code.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/base/task.h"
#include "fakes.h"

namespace kolt::test {
namespace {

Await<Done> Pause(FakeLoop& loop, std::int64_t ms) {
    return Await<Done>([&loop, ms](Await<Done>::Report done) {
        return loop.After(ms, [done = std::move(done)] { done(Done{}); });
    });
}

Task<int> Twice(FakeLoop& loop, int n) {
    co_await Pause(loop, 1000);
    co_return 2 * n;
}

Task<void> Steps(FakeLoop& loop, std::vector<int>& seen) {
    for (int i = 1; i <= 3; ++i) {
        const int doubled = co_await Twice(loop, i);
        seen.push_back(doubled);
    }
}

struct Loop {
    FakeClock clock;
    FakeLoop loop{clock};
};

TEST(Job, GoesOnAsItsOperationsReportAndSaysWhenItHasFinished) {
    Loop l;
    std::vector<int> seen;
    bool finished = false;
    JobPtr job = StartJob(Steps(l.loop, seen), [&](std::exception_ptr) { finished = true; });
    EXPECT_TRUE(seen.empty());  // started, and waiting
    l.loop.Step();
    EXPECT_EQ(seen, std::vector<int>{2});
    l.loop.RunUntil([&] { return finished; });
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 6}));
    EXPECT_TRUE(job->Finished());
}

TEST(Job, AnAnswerGivenAtOnceGoesOnWithoutWaiting) {
    int answer = 0;
    JobPtr job = StartJob([](int& out) -> Task<void> {
        out = co_await Await<int>([](Await<int>::Report done) {
            done(42);
            return PendingPtr{};
        });
    }(answer));
    EXPECT_TRUE(job->Finished());
    EXPECT_EQ(answer, 42);
}

TEST(Job, LettingGoCancelsWhatItWaitsFor) {
    Loop l;
    std::vector<int> seen;
    JobPtr job = StartJob(Steps(l.loop, seen));
    EXPECT_EQ(l.loop.Armed(), 1u);
    job.reset();
    EXPECT_EQ(l.loop.Armed(), 0u);
    EXPECT_TRUE(seen.empty());
}

TEST(Job, EndedFromInsideItsOwnCodeItStopsAtItsNextWait) {
    Loop l;
    JobPtr job;
    int after = 0;
    job = StartJob([](FakeLoop& loop, JobPtr& self, int& afterEnd) -> Task<void> {
        co_await Pause(loop, 1000);
        self.reset();  // as Exit pressed in a box the run shows
        ++afterEnd;    // the step under way still finishes...
        co_await Pause(loop, 1000);
        ++afterEnd;  // ...but nothing after the next wait runs
    }(l.loop, job, after));
    l.loop.Step();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(l.loop.Armed(), 0u);  // the wait it went on to is gone with the step, not left to fire
    l.loop.RunFor(10);
    EXPECT_EQ(after, 1);
}

TEST(Job, PausedItKeepsTheAnswerAndGoesOnWhenTheLastPauseEnds) {
    Loop l;
    std::vector<int> seen;
    JobPtr job = StartJob(Steps(l.loop, seen));
    job->Pause();
    job->Pause();
    l.loop.RunFor(10);
    EXPECT_TRUE(seen.empty());
    job->Unpause();
    EXPECT_TRUE(seen.empty());
    job->Unpause();
    EXPECT_EQ(seen, std::vector<int>{2});
}

// A run started while a window holds it: not one step until the holds end,
// and the job is its owner's before that first step.
TEST(Job, StartedHeldItTakesNoStepUntilTheLastHoldEnds) {
    Loop l;
    std::vector<int> seen;
    bool began = false;
    JobPtr job = Job::Make([](FakeLoop& loop, std::vector<int>& out, bool& started) -> Task<void> {
        started = true;
        co_await Steps(loop, out);
    }(l.loop, seen, began));
    job->Start(2);
    EXPECT_FALSE(began);
    EXPECT_EQ(l.loop.Armed(), 0u);
    job->Unpause();
    EXPECT_FALSE(began);
    job->Unpause();
    EXPECT_TRUE(began);
    l.loop.Step();
    EXPECT_EQ(seen, std::vector<int>{2});
}

// A window from the menu bar opened and closed again while the job waits:
// nothing was held, so nothing is resumed until the wait is over.
TEST(Job, APauseThatEndsBeforeTheAnswerComesResumesNothing) {
    Loop l;
    std::vector<int> seen;
    JobPtr job = StartJob(Steps(l.loop, seen));
    job->Pause();
    job->Unpause();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(l.loop.Armed(), 1u);
    l.loop.Step();
    EXPECT_EQ(seen, std::vector<int>{2});
}

Task<void> FailsAfterAWait(FakeLoop& loop) {
    co_await Pause(loop, 10);
    throw std::runtime_error("Overflow");
}

TEST(Job, AFailureThatReachesTheTopGoesToTheOwner) {
    Loop l;
    std::string failure;
    JobPtr job = StartJob(FailsAfterAWait(l.loop), [&failure](std::exception_ptr e) {
        try {
            if (e) std::rethrow_exception(e);
        } catch (const std::exception& caught) {
            failure = caught.what();
        }
    });
    l.loop.RunUntil([&] { return job->Finished(); });
    EXPECT_EQ(failure, "Overflow");
}

// Nobody to take it, or an owner that fails with it: the program ends
// rather than going on as if the task had done its work.
TEST(JobDeathTest, AFailureNobodyTakesEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Loop l;
            JobPtr job = StartJob(FailsAfterAWait(l.loop));
            l.loop.RunFor(1);
        },
        "Overflow");
    EXPECT_DEATH(
        {
            Loop l;
            JobPtr job = StartJob(FailsAfterAWait(l.loop), [](std::exception_ptr e) { std::rethrow_exception(e); });
            l.loop.RunFor(1);
        },
        "Overflow");
}

TEST(Job, AFailureReachesTheAwaitingTask) {
    Loop l;
    std::string caught;
    JobPtr job = StartJob([](FakeLoop& loop, std::string& out) -> Task<void> {
        try {
            co_await [](FakeLoop& inner) -> Task<int> {
                co_await Pause(inner, 10);
                throw std::runtime_error("Overflow");
            }(loop);
        } catch (const std::exception& e) {
            out = e.what();
        }
    }(l.loop, caught));
    l.loop.RunUntil([&] { return job->Finished(); });
    EXPECT_EQ(caught, "Overflow");
}

}  // namespace
}  // namespace kolt::test

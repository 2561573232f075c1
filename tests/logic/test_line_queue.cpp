// The queue between the headless program and a reader that may stall:
// bounded, losing whole lines only, and telling once how many were lost,
// where they would have been, when the reader takes again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/line_queue.h"

namespace kolt {
namespace {

// What the reader has read so far.
struct QueueReader {
    std::string read;
    // Takes up to `bytes` (all waiting when 0), in pieces of at most `piece`.
    void Take(LineQueue& queue, std::size_t bytes = 0, std::size_t piece = 1000) {
        std::size_t left = bytes == 0 ? SIZE_MAX : bytes;
        while (!queue.empty() && left > 0) {
            const std::string_view next = queue.Next();
            const std::size_t n = std::min({next.size(), piece, left});
            read.append(next.substr(0, n));
            queue.Taken(n);
            left -= n;
        }
    }
};

// A script of what the program writes and the reader takes, and what the
// reader reads in the end.
enum class QueueOp { Push, Take, TakeBytes, TakeAll };
struct QueueStep {
    QueueOp op;
    std::string text;     // Push: the line
    std::size_t n = 0;    // Take: lines; TakeBytes: bytes
};
struct QueueCase {
    const char* name;
    std::size_t maxLines, maxBytes;
    std::vector<QueueStep> steps;
    std::string read;
    std::uint64_t lost;
};

class LineQueueTable : public testing::TestWithParam<QueueCase> {};

TEST_P(LineQueueTable, LosesWholeLinesAndTellsOnce) {
    const QueueCase& c = GetParam();
    LineQueue queue(c.maxLines, c.maxBytes);
    QueueReader reader;
    for (const QueueStep& step : c.steps) {
        switch (step.op) {
            case QueueOp::Push: queue.Push(step.text); break;
            case QueueOp::Take:
                for (std::size_t i = 0; i < step.n && !queue.empty(); ++i)
                    reader.Take(queue, queue.Next().size());
                break;
            case QueueOp::TakeBytes: reader.Take(queue, step.n, 3); break;
            case QueueOp::TakeAll: reader.Take(queue); break;
        }
    }
    EXPECT_EQ(reader.read, c.read);
    EXPECT_EQ(queue.lost(), c.lost);
    EXPECT_EQ(queue.untold(), 0u);
}

std::vector<QueueStep> QueuePushes(std::initializer_list<const char*> lines) {
    std::vector<QueueStep> steps;
    for (const char* line : lines) steps.push_back({QueueOp::Push, line});
    return steps;
}

std::vector<QueueStep> operator+(std::vector<QueueStep> a, const std::vector<QueueStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineQueueTable,
    testing::Values(
        // A reader that keeps up reads every line, in order.
        QueueCase{"KeptUp", 4, 1024, QueuePushes({"a", "b"}) + std::vector<QueueStep>{{QueueOp::TakeAll}} + QueuePushes({"c"}) +
                                         std::vector<QueueStep>{{QueueOp::TakeAll}},
                  "a\nb\nc\n", 0},
        // Four lines of room, one kept for the notice: three wait, the rest
        // is lost and told where it was lost, once, with the number.
        QueueCase{"FullByLines", 4, 1024,
                  QueuePushes({"1", "2", "3", "4", "5", "6"}) + std::vector<QueueStep>{{QueueOp::TakeAll}} + QueuePushes({"7"}) +
                      std::vector<QueueStep>{{QueueOp::TakeAll}},
                  "1\n2\n3\n3 lines not shown (output not read in time)\n7\n", 3},
        // A single lost line is "1 line".
        QueueCase{"OneLost", 2, 1024, QueuePushes({"1", "2"}) + std::vector<QueueStep>{{QueueOp::TakeAll}},
                  "1\n1 line not shown (output not read in time)\n", 1},
        // Lines lost after the notice, before anything else waits behind
        // it, belong to the same gap: still one notice.
        QueueCase{"OneGapOneNotice", 4, 1024,
                  QueuePushes({"1", "2", "3", "4"}) + std::vector<QueueStep>{{QueueOp::Take, "", 1}} + QueuePushes({"5"}) +
                      std::vector<QueueStep>{{QueueOp::TakeAll}} + QueuePushes({"6"}) + std::vector<QueueStep>{{QueueOp::TakeAll}},
                  "1\n2\n3\n2 lines not shown (output not read in time)\n6\n", 2},
        // Full by bytes (the notice's room kept free): the long line is lost.
        QueueCase{"FullByBytes", 100, 128,
                  QueuePushes({"0123456789012345678901234567890123456789", "0123456789012345678901234567890123456789",
                          "short"}) +
                      std::vector<QueueStep>{{QueueOp::TakeAll}},
                  "0123456789012345678901234567890123456789\n2 lines not shown (output not read in time)\n", 2},
        // A line longer than the bound still goes when nothing else waits.
        QueueCase{"LongLineAlone", 4, 128, QueuePushes({std::string(300, 'x').c_str()}) + std::vector<QueueStep>{{QueueOp::TakeAll}},
                  std::string(300, 'x') + "\n", 0},
        // A line half taken is finished before the notice: never a torn line.
        QueueCase{"HalfTakenLineIsFinished", 3, 1024,
                  QueuePushes({"abcdef", "ghijkl", "lost"}) + std::vector<QueueStep>{{QueueOp::TakeBytes, "", 4}} +
                      QueuePushes({"also lost"}) + std::vector<QueueStep>{{QueueOp::TakeAll}} + QueuePushes({"m"}) +
                      std::vector<QueueStep>{{QueueOp::TakeAll}},
                  "abcdef\nghijkl\n2 lines not shown (output not read in time)\nm\n", 2},
        // Two stalls, two notices, each with its own count.
        QueueCase{"TwoStalls", 2, 1024,
                  QueuePushes({"1", "x", "y"}) + std::vector<QueueStep>{{QueueOp::TakeAll}} + QueuePushes({"2", "3", "z"}) +
                      std::vector<QueueStep>{{QueueOp::TakeAll}},
                  "1\n2 lines not shown (output not read in time)\n2\n2 lines not shown (output not read in time)\n",
                  4}),
    [](const testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

TEST(LineQueue, AReaderGoneForGoodKeepsNothing) {
    LineQueue queue(4, 1024);
    queue.Push("a");
    queue.Drop();
    EXPECT_TRUE(queue.empty());
    queue.Push("b");
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.lost(), 0u);
}

TEST(LineQueue, StaysWithinItsBounds) {
    LineQueue queue(16, 4096);
    for (int i = 0; i < 10000; ++i) queue.Push(std::string(100, 'x'));
    EXPECT_LE(queue.waitingLines(), 16u);
    EXPECT_LE(queue.waitingBytes(), 4096u);
    EXPECT_EQ(queue.lost() + queue.waitingLines(), 10000u);
}

}  // namespace
}  // namespace kolt

// Lines on their way to a reader that may stall (a pager, a stopped
// terminal, a hung journal): a bounded queue of whole lines, so that the
// program never waits for the reader. While it is full, a new line is
// dropped and counted; once the reader has taken a line again, one line of
// the queue's own says how many it missed, where they would have been.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace kolt {

// "N lines not shown (output not read in time)" for `lost` lines.
std::string LostLinesText(std::uint64_t lost);

class LineQueue {
public:
    // At most `maxLines` lines and `maxBytes` bytes wait (a line longer than
    // that is still taken when nothing else waits).
    LineQueue(std::size_t maxLines, std::size_t maxBytes);

    // Queues the line with its end ('\n'), or counts it lost.
    void Push(std::string_view line);

    bool empty() const { return lines_.empty(); }
    // What to write next: the rest of the oldest line. Empty when nothing waits.
    std::string_view Next() const;
    // The reader took `n` bytes of Next(). A whole line taken makes room,
    // and lines lost before it are then told.
    void Taken(std::size_t n);
    // The reader is gone for good (a closed pipe): nothing is kept or counted.
    void Drop();

    // Lines lost and not yet told.
    std::uint64_t untold() const { return untold_; }
    // Every line lost so far.
    std::uint64_t lost() const { return lost_; }
    std::size_t waitingLines() const { return lines_.size(); }
    std::size_t waitingBytes() const { return bytes_; }

private:
    bool Fits(std::size_t size, bool notice) const;
    void Append(std::string line);
    void TellLost();

    std::size_t maxLines_;
    std::size_t maxBytes_;
    std::deque<std::string> lines_;  // each with its end
    std::size_t bytes_ = 0;          // of lines_, all of them
    std::size_t taken_ = 0;          // bytes of the oldest line already written
    std::uint64_t untold_ = 0;
    bool noticeAtBack_ = false;   // the newest line waiting tells of lost ones
    std::uint64_t noticed_ = 0;   // how many it tells of
    std::uint64_t lost_ = 0;
    bool gone_ = false;
};

}  // namespace kolt

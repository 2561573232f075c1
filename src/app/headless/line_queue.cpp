#include "app/headless/line_queue.h"

#include <utility>

namespace kolt {

namespace {

// Room kept free by the ordinary lines, so the line that tells of lost ones
// always fits once the reader has taken one.
constexpr std::size_t kNoticeRoom = 64;

}  // namespace

std::string LostLinesText(std::uint64_t lost) {
    return std::to_string(lost) + (lost == 1 ? " line" : " lines") + " not shown (output not read in time)";
}

LineQueue::LineQueue(std::size_t maxLines, std::size_t maxBytes)
    : maxLines_(maxLines < 2 ? 2 : maxLines), maxBytes_(maxBytes < 2 * kNoticeRoom ? 2 * kNoticeRoom : maxBytes) {}

bool LineQueue::Fits(std::size_t size, bool notice) const {
    if (lines_.empty()) return true;
    const std::size_t lines = notice ? maxLines_ : maxLines_ - 1;
    const std::size_t bytes = notice ? maxBytes_ : maxBytes_ - kNoticeRoom;
    return lines_.size() < lines && bytes_ + size <= bytes;
}

void LineQueue::Push(std::string_view line) {
    if (gone_) return;
    // Until the reader takes a line again, the gap goes on: the lines after
    // it are told as one.
    if (untold_ == 0 && Fits(line.size() + 1, false)) {
        std::string ended(line);
        ended += '\n';
        Append(std::move(ended));
        noticeAtBack_ = false;
        return;
    }
    ++lost_;
    // Right after a notice not yet begun: the same gap, one notice.
    if (untold_ == 0 && noticeAtBack_ && !(lines_.size() == 1 && taken_ > 0)) {
        std::string& notice = lines_.back();
        bytes_ -= notice.size();
        notice = LostLinesText(++noticed_) + '\n';
        bytes_ += notice.size();
        return;
    }
    ++untold_;
}

std::string_view LineQueue::Next() const {
    if (lines_.empty()) return {};
    return std::string_view(lines_.front()).substr(taken_);
}

void LineQueue::Taken(std::size_t n) {
    if (lines_.empty()) return;
    taken_ += n;
    if (taken_ < lines_.front().size()) return;
    bytes_ -= lines_.front().size();
    lines_.pop_front();
    taken_ = 0;
    if (lines_.empty()) noticeAtBack_ = false;
    TellLost();
}

void LineQueue::Drop() {
    gone_ = true;
    lines_.clear();
    bytes_ = 0;
    taken_ = 0;
    untold_ = 0;
    noticeAtBack_ = false;
}

void LineQueue::Append(std::string line) {
    bytes_ += line.size();
    lines_.push_back(std::move(line));
}

void LineQueue::TellLost() {
    if (untold_ == 0) return;
    std::string notice = LostLinesText(untold_) + '\n';
    if (!Fits(notice.size(), true)) return;
    noticed_ = untold_;
    untold_ = 0;
    Append(std::move(notice));
    noticeAtBack_ = true;
}

}  // namespace kolt

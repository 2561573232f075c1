#include "history/file_recorder.h"

#include <chrono>

#include "history/history_fold.h"

namespace kolt::history {

namespace {

// The record goes in whole or not at all: what a write that fell short
// left of it is cut off again, so the next record starts a line of its own.
bool AppendRecordWhole(platform::LogFile& file, const std::string& line) {
    const std::uint64_t start = file.Size();
    std::string_view rest = line;
    std::string reason;
    while (!rest.empty()) {
        const std::size_t written = file.WriteOnce(rest, reason);
        if (written == 0) {
            file.CutTo(start);
            return false;
        }
        rest.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

FileRecorder::FileRecorder(std::string path, const Clock& clock, SteadyClock steadyMs)
    : path_(std::move(path)), clock_(clock), steadyMs_(std::move(steadyMs)) {}

FileRecorder::~FileRecorder() { ProgramEnding(); }

std::int64_t FileRecorder::Steady() const { return (steadyMs_() - sessionSteadyMs_) / 1000; }

bool FileRecorder::OpenFile() {
    std::string reason;
    file_ = platform::OpenLogFile(path_, platform::LogOpening::Append, reason);
    if (!file_) trouble_ = reason;
    return file_ != nullptr;
}

// Folds the file when it holds what is older than the minutes kept (or a
// damaged line, which must not have a record written after it on the same
// line). The file is read whole and replaced in one step.
void FileRecorder::FoldIfDue(Seconds now) {
    nextFoldCheck_ = (now / kDay + 1) * kDay;
    const platform::FileContent content = platform::ReadWholeFile(path_, kMaxHistoryBytes);
    if (content.state != platform::FileContent::State::Read) return;
    FoldCheck check;
    const ParseStats stats =
        ParseHistory(content.bytes, [&check](const Record& r, std::string_view) { check.Note(r); });
    check.NoteDamage(stats.dropped);
    // A last line without its newline would swallow the next record.
    check.NoteDamage(!content.bytes.empty() && content.bytes.back() != '\n' ? 1 : 0);
    if (!check.Needed(now)) return;
    file_.reset();
    std::string reason;
    if (!platform::ReplaceFileContent(path_, CompactHistory(content.bytes, now), reason)) trouble_ = reason;
    OpenFile();
}

bool FileRecorder::Ready() {
    if (opened_) return file_ != nullptr && !ended_;
    if (failed_ || ended_) return false;
    if (path_.empty()) {
        trouble_ = "there is no home folder to keep it in";
        failed_ = true;
        return false;
    }
    // Opened before anything is read: what is at the path is a file of this
    // user, never a link the fold could be led through.
    if (!OpenFile()) {
        failed_ = true;
        return false;
    }
    opened_ = true;
    FoldIfDue(clock_.now());
    if (!file_) return false;
    sessionSteadyMs_ = steadyMs_();
    Write(SessionRecord(clock_.now()));
    return true;
}

void FileRecorder::Write(const Record& record) {
    if (record.at >= nextFoldCheck_) FoldIfDue(record.at);
    if (!file_) return;
    if (!AppendRecordWhole(*file_, EncodeRecord(record))) trouble_ = "a line could not be written";
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if (const auto listener = it->lock()) {
            (*listener)(record);
            ++it;
        } else {
            it = listeners_.erase(it);
        }
    }
}

void FileRecorder::FlushMinute() {
    if (minuteSent_ == 0) return;
    Write(MinuteRecord(minute_, minuteSent_, minuteAnswered_));
    minuteSent_ = 0;
    minuteAnswered_ = 0;
}

void FileRecorder::RunStarted(bool resumed) {
    if (!Ready()) return;
    const Seconds now = clock_.now();
    FlushMinute();
    if (runOpen_) Write(RunEndRecord(now, Steady(), RunEndReason::Failure));
    runOpen_ = true;
    Write(RunStartRecord(now, Steady(), resumed));
}

void FileRecorder::Checked(const std::string& host, bool gotThrough) {
    if (!Ready()) return;
    Write(CheckRecord(clock_.now(), Steady(), host, gotThrough));
}

void FileRecorder::Pinged(bool answered) {
    if (!Ready()) return;
    const Seconds now = clock_.now();
    const Seconds minute = now - ((now % 60) + 60) % 60;
    if (minute != minute_) FlushMinute();
    minute_ = minute;
    ++minuteSent_;
    if (answered) ++minuteAnswered_;
}

void FileRecorder::RunEnded(RunEndReason reason) {
    if (!runOpen_ || !Ready()) return;
    FlushMinute();
    runOpen_ = false;
    Write(RunEndRecord(clock_.now(), Steady(), reason));
}

void FileRecorder::ProgramEnding() {
    // Nothing recorded, nothing to close: the file is not made for it.
    if (!opened_ || !Ready()) return;
    if (runOpen_) RunEnded(RunEndReason::Exit);
    FlushMinute();
    Write(ProgramEndRecord(clock_.now(), Steady()));
    ended_ = true;
    file_.reset();
}

std::shared_ptr<FileRecorder::Listener> FileRecorder::Listen(Listener listener) {
    auto kept = std::make_shared<Listener>(std::move(listener));
    listeners_.push_back(kept);
    return kept;
}

}  // namespace kolt::history

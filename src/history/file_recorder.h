// The connection history kept in a file of its own: each fact the run
// tells is one line appended at once (the pings of a minute once the
// minute is over), so a kill loses at most the minute under way.
//
// One writer: the single instance. The file is opened at the first fact,
// not at start, so a copy that stands aside for another never touches it.
// Opening folds what is older than 90 days (history_fold.h), as does the
// first fact of each new day.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/clock.h"
#include "app/base/history_recorder.h"
#include "app/base/platform.h"
#include "history/history_record.h"

namespace kolt::history {

// The largest history file read whole: 90 days of a run that never stops
// take about 9 MB.
inline constexpr std::size_t kMaxHistoryBytes = 256u << 20;

// Milliseconds on a clock that never jumps (the system's steady clock).
std::int64_t SteadyMs();

class FileRecorder final : public HistoryRecorder {
public:
    using SteadyClock = std::function<std::int64_t()>;
    FileRecorder(std::string path, const Clock& clock, SteadyClock steadyMs = SteadyMs);
    // The program's end, if it was not told.
    ~FileRecorder() override;
    FileRecorder(const FileRecorder&) = delete;
    FileRecorder& operator=(const FileRecorder&) = delete;

    void RunStarted(bool resumed) override;
    void Checked(const std::string& host, bool gotThrough) override;
    void Pinged(bool answered) override;
    void RunEnded(RunEndReason reason) override;
    void ProgramEnding() override;

    const std::string& path() const { return path_; }
    // Why nothing is kept (no home folder, a link at the path, ...); empty
    // while all is well.
    const std::string& trouble() const { return trouble_; }

    // `listener` hears of every record written for as long as the returned
    // handle is kept.
    using Listener = std::function<void(const Record&)>;
    std::shared_ptr<Listener> Listen(Listener listener);

private:
    bool Ready();
    bool OpenFile();
    void FoldIfDue(Seconds now);
    void Write(const Record& record);
    void FlushMinute();
    std::int64_t Steady() const;

    std::string path_;
    const Clock& clock_;
    SteadyClock steadyMs_;
    std::unique_ptr<platform::LogFile> file_;
    bool opened_ = false;
    bool failed_ = false;
    bool ended_ = false;
    std::string trouble_;
    std::int64_t sessionSteadyMs_ = 0;
    Seconds nextFoldCheck_ = 0;
    bool runOpen_ = false;
    Seconds minute_ = 0;
    std::int64_t minuteSent_ = 0;
    std::int64_t minuteAnswered_ = 0;
    std::vector<std::weak_ptr<Listener>> listeners_;
};

}  // namespace kolt::history

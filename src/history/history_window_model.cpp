/*
 * Holds the History window's data and view: it reads the history file once, adds each record the
 * recorder sends, and rebuilds the view on Refresh after dropping spans older than kWindowKeeps.
 */
#include "history/history_window_model.h"

namespace kolt::history {

HistoryWindowModel::HistoryWindowModel(FileRecorder* recorder, const std::string& path, const Clock& clock,
                                       std::function<void()> recordsCame)
    : clock_(clock),
      separators_(platform::LocaleSeparators()),
      data_(clock.now() - kWindowKeeps),
      recordsCame_(std::move(recordsCame)) {
    const platform::FileContent content = platform::ReadWholeFile(path, kMaxHistoryBytes);
    if (content.state == platform::FileContent::State::Read) data_.Load(content.bytes);
    if (recorder != nullptr) {
        // Only the first record after a Refresh calls recordsCame_; later ones just add data until
        // Refresh clears refreshDue_.
        listening_ = recorder->Listen([this](const Record& r) {
            data_.Add(r);
            if (refreshDue_) return;
            refreshDue_ = true;
            if (recordsCame_) recordsCame_();
        });
    }
    Refresh();
}

void HistoryWindowModel::SetRange(HistoryRange range) {
    range_ = range;
    Refresh();
}

void HistoryWindowModel::Refresh() {
    refreshDue_ = false;
    const Seconds now = clock_.now();
    data_.ForgetBefore(now - kWindowKeeps);
    view_ = ViewOf(data_, range_, now, clock_);
}

}  // namespace kolt::history

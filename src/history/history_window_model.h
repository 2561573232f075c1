// What the History window holds and shows, the same for every front end:
// the history file as read when the window opens, every record the
// recorder writes while it is open, the range chosen, and the view, texts
// and timeline worked out from them. A front end builds the controls, draws
// the timeline's shapes and calls Refresh from its own loop when told that
// records came (several records of one step of the run make one refresh).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/base/clock.h"
#include "app/base/platform.h"
#include "history/file_recorder.h"
#include "history/history_data.h"
#include "history/history_plot.h"
#include "history/history_view.h"

namespace kolt::history {

class HistoryWindowModel {
public:
    // `recorder` may be null: the file is then only read. `recordsCame` is
    // called once after new records until the next Refresh.
    HistoryWindowModel(FileRecorder* recorder, const std::string& path, const Clock& clock,
                       std::function<void()> recordsCame);
    HistoryWindowModel(const HistoryWindowModel&) = delete;
    HistoryWindowModel& operator=(const HistoryWindowModel&) = delete;

    HistoryRange range() const { return range_; }
    void SetRange(HistoryRange range);
    // The view as of now, with what has come.
    void Refresh();
    const HistoryView& view() const { return view_; }

    std::string Summary() const { return SummaryText(view_); }
    std::string Outages() const { return OutagesText(view_, clock_, separators_); }
    std::string Uptime() const { return UptimeText(view_, clock_, separators_); }
    PlotGeometry Timeline(int width, int height, PlotFont font) const {
        return PlanTimeline(view_, width, height, font, clock_, separators_);
    }

private:
    const Clock& clock_;
    platform::DateTimeSeparators separators_;
    HistoryData data_;
    HistoryRange range_ = HistoryRange::Day;
    HistoryView view_;
    std::function<void()> recordsCame_;
    bool refreshDue_ = false;
    std::shared_ptr<FileRecorder::Listener> listening_;
};

}  // namespace kolt::history

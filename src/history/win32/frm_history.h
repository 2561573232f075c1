// The History window on Windows: when the connection was up and down, for
// the last 24 hours, 7 days or 30 days, built from the history window's
// table; the timeline drawn with GDI from the shapes the logic works out.
//
// A window of its own (no owner), with its own taskbar button: it stays
// open while the main window goes to the tray and back, and holds nothing
// of the run. It reads the history file when it opens and then follows
// what the recorder writes.
#pragma once

#include <memory>
#include <string>

#include "app/base/clock.h"
#include "app/base/platform.h"
#include "app/base/win32/table_window.h"
#include "history/file_recorder.h"
#include "history/history_data.h"
#include "history/history_plot.h"
#include "history/history_view.h"

namespace kolt::win32 {

class FrmHistory final : public TableWindow {
public:
    // `recorder` may be null: the file is then only read.
    FrmHistory(history::FileRecorder* recorder, const std::string& path, const Clock& clock, HICON icon);

    history::HistoryRange range() const { return range_; }
    void SetRange(history::HistoryRange range);
    const history::HistoryView& view() const { return view_; }
    // The timeline's shapes at its present size and font.
    history::PlotGeometry Geometry();

private:
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnCommand(int id, int notification) override;
    void Add(const history::Record& record);
    void Refresh();
    void DrawTimeline(const DRAWITEMSTRUCT& item);

    const Clock& clock_;
    platform::DateTimeSeparators separators_;
    history::HistoryData data_;
    history::HistoryRange range_ = history::HistoryRange::Day;
    history::HistoryView view_;
    std::shared_ptr<history::FileRecorder::Listener> listening_;
    bool refreshDue_ = false;
};

}  // namespace kolt::win32

// The History window on Windows: when the connection was up and down, for
// the last 24 hours, 7 days or 30 days, built from the history window's
// table over the shared model (history_window_model.h); the timeline drawn
// with GDI from the shapes the model works out.
//
// A window of its own (no owner), with its own taskbar button: it stays
// open while the main window goes to the tray and back, and holds nothing
// of the run.
#pragma once

#include <string>

#include "app/base/clock.h"
#include "app/base/win32/table_window.h"
#include "history/file_recorder.h"
#include "history/history_window_model.h"

namespace kolt::win32 {

class FrmHistory final : public TableWindow {
public:
    // `recorder` may be null: the file is then only read.
    FrmHistory(history::FileRecorder* recorder, const std::string& path, const Clock& clock, HICON icon);

    history::HistoryRange range() const { return model_.range(); }
    void SetRange(history::HistoryRange range);
    const history::HistoryView& view() const { return model_.view(); }
    // The timeline's shapes at its present size and font.
    history::PlotGeometry Geometry();

private:
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnCommand(int id, int notification) override;
    void Fill();
    void DrawTimeline(const DRAWITEMSTRUCT& item);

    history::HistoryWindowModel model_;
};

}  // namespace kolt::win32

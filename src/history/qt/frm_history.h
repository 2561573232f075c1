// The History window: when the connection was up and down, for the last
// 24 hours, 7 days or 30 days, laid out from the history window's table
// over the shared model (history_window_model.h).
//
// A window of its own (no parent): it stays open while the main window
// goes to the tray and back, and holds nothing of the run. It deletes
// itself when closed (Qt::WA_DeleteOnClose): hold it in a QPointer.
#pragma once

#include <QDialog>
#include <string>

#include "app/base/clock.h"
#include "history/file_recorder.h"
#include "history/history_window_model.h"

class QLabel;
class QPlainTextEdit;

namespace kolt {

class TimelinePlot;

class FrmHistory : public QDialog {
    Q_OBJECT
public:
    // `recorder` may be null: the file is then only read.
    FrmHistory(history::FileRecorder* recorder, const std::string& path, const Clock& clock,
               QWidget* parent = nullptr);
    ~FrmHistory() override;

    history::HistoryRange range() const { return model_.range(); }
    void SetRange(history::HistoryRange range);
    const history::HistoryView& view() const { return model_.view(); }
    TimelinePlot* plot() const { return plot_; }

private:
    void Fill();

    history::HistoryWindowModel model_;
    QLabel* lblSummary_ = nullptr;
    TimelinePlot* plot_ = nullptr;
    QPlainTextEdit* ctlOutages_ = nullptr;
    QPlainTextEdit* ctlUptime_ = nullptr;
};

}  // namespace kolt

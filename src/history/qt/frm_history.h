// The History window: when the connection was up and down, for the last
// 24 hours, 7 days or 30 days, laid out from the history window's table.
//
// It reads the history file when it opens and then follows what the
// recorder writes; it holds nothing of the run, so pinging goes on behind
// it, and it stays open while the main window goes to the tray and back.
// It deletes itself when closed (Qt::WA_DeleteOnClose): hold it in a
// QPointer.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "app/base/clock.h"
#include "history/file_recorder.h"
#include "history/history_data.h"
#include "history/history_view.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kolt {

class TimelinePlot;

class FrmHistory : public QDialog {
    Q_OBJECT
public:
    // `recorder` may be null: the file is then only read.
    FrmHistory(history::FileRecorder* recorder, const std::string& path, const Clock& clock,
               QWidget* parent = nullptr);
    ~FrmHistory() override;

    history::HistoryRange range() const { return range_; }
    void SetRange(history::HistoryRange range);
    const history::HistoryView& view() const { return view_; }
    TimelinePlot* plot() const { return plot_; }

private:
    void Add(const history::Record& record);
    void Refresh();

    const Clock& clock_;
    platform::DateTimeSeparators separators_;
    history::HistoryData data_;
    history::HistoryRange range_ = history::HistoryRange::Day;
    history::HistoryView view_;
    std::shared_ptr<history::FileRecorder::Listener> listening_;
    bool refreshDue_ = false;

    QLabel* lblSummary_ = nullptr;
    TimelinePlot* plot_ = nullptr;
    QPlainTextEdit* ctlOutages_ = nullptr;
    QPlainTextEdit* ctlUptime_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};

}  // namespace kolt

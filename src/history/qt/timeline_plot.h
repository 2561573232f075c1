// The History window's timeline: draws the shapes the window's model works
// out for its size and font, nothing of its own.
#pragma once

#include <QWidget>

#include "history/history_plot.h"
#include "history/history_window_model.h"

namespace kolt {

class TimelinePlot : public QWidget {
    Q_OBJECT
public:
    explicit TimelinePlot(const history::HistoryWindowModel& model, QWidget* parent = nullptr);
    // The shapes as drawn at this size.
    history::PlotGeometry Geometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const history::HistoryWindowModel& model_;
};

}  // namespace kolt

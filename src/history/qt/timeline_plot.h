// The History window's timeline: draws the shapes history_plot.h works out
// for its size and font, nothing of its own.
#pragma once

#include <QWidget>

#include "app/base/clock.h"
#include "app/base/platform.h"
#include "history/history_plot.h"
#include "history/history_view.h"

namespace kolt {

class TimelinePlot : public QWidget {
    Q_OBJECT
public:
    TimelinePlot(const Clock& clock, platform::DateTimeSeparators separators, QWidget* parent = nullptr);
    void SetView(const history::HistoryView& view);
    // The shapes as last drawn (or as they would be at this size).
    history::PlotGeometry Geometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Clock& clock_;
    platform::DateTimeSeparators separators_;
    history::HistoryView view_;
};

}  // namespace kolt

// The status window: the result tally as a grid of kinds, counts and
// shares, biggest first, and the time the pinging started.
#pragma once

#include <QDialog>
#include <QLocale>
#include <QSize>

#include "app/base/app_state.h"
#include "status/status_window_layout.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kolt {

class StatusGrid;

// The locale's date with the year in four digits and its time with
// seconds, as a QLocale format.
QString GeneralDateFormat(const QLocale& locale);

// A snapshot: it is filled once, when constructed, and does not follow the
// tally while it is open. Filling it sorts state.resultTally in place.
//
// Lifetime: the window deletes itself when closed (Qt::WA_DeleteOnClose),
// by "&BACK" or otherwise, so the next opening loads it afresh. Create it
// with new and hold it in a QPointer; never put it on the stack. It can be
// shown modally (exec) or not (show).
class FrmStatus : public QDialog {
    Q_OBJECT

public:
    explicit FrmStatus(AppState& state, QWidget* parent = nullptr);
    ~FrmStatus() override;

private:
    void FormLoad(AppState& state);
    void ShowEmptyLayout(const StatusWindowPlan& plan);
    // The client area the shared plan asks for.
    void ApplySize();

    QLabel* lblStarted_;
    QLineEdit* ctlStarted_;
    StatusGrid* ctlGrid_;
    QPushButton* btnExit_;
    QSize insideTwips_;
};

}  // namespace kolt

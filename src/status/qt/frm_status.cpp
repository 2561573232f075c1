#include "status/qt/frm_status.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

#include "app/base/qt/twips_layout.h"
#include "app/base/twips.h"
#include "status/qt/status_grid.h"
#include "status/grid_ops.h"
#include "status/status_tally.h"
#include "status/status_window_layout.h"

namespace kolt {

QString GeneralDateFormat(const QLocale& locale) {
    // The locale's own short date and time, with the year written in full and
    // the seconds shown: a start time read days later must be unambiguous.
    QString date = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression years(QStringLiteral("y+"));
    date.replace(years, QStringLiteral("yyyy"));
    QString time = locale.timeFormat(QLocale::ShortFormat);
    if (!time.contains(QLatin1Char('s'))) {
        const int minutes = time.indexOf(QStringLiteral("mm"));
        if (minutes > 0) {
            const QChar separator = time.at(minutes - 1);
            time.insert(minutes + 2, QString(separator) + QStringLiteral("ss"));
        } else {
            time += QStringLiteral(":ss");
        }
    }
    return date + QLatin1Char(' ') + time;
}

FrmStatus::FrmStatus(AppState& state, QWidget* parent)
    : QDialog(parent),
      lblStarted_(new QLabel(this)),
      ctlStarted_(new QLineEdit(this)),
      ctlGrid_(new StatusGrid(this)),
      btnExit_(new QPushButton(this)) {
    const layout::Window& table = kStatusWindowLayout;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QtText(table.caption));
    setFont(FontOf(table.font));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    lblStarted_->setText(QtText(layout::ControlOf(frm_status::Ctl::lblStarted).caption));
    btnExit_->setText(QtText(layout::ControlOf(frm_status::Ctl::btnExit).caption));
    ApplyControl(lblStarted_, layout::ControlOf(frm_status::Ctl::lblStarted));
    ApplyControl(ctlStarted_, layout::ControlOf(frm_status::Ctl::ctlStarted));
    ApplyControl(ctlGrid_->widget(), layout::ControlOf(frm_status::Ctl::ctlGrid));
    ApplyControl(btnExit_, layout::ControlOf(frm_status::Ctl::btnExit));
    ApplyTabOrder(this, table);
    ctlStarted_->setReadOnly(true);
    // The designed client area until the load step sizes the window.
    insideTwips_ = QSize(table.width, table.height);
    ApplySize();

    connect(btnExit_, &QPushButton::clicked, this, &QDialog::close);

    FormLoad(state);
}

FrmStatus::~FrmStatus() { delete ctlGrid_; }

void FrmStatus::FormLoad(AppState& state) {
    if (state.startTime) {
        const QDateTime started = QDateTime::fromSecsSinceEpoch(*state.startTime);
        ctlStarted_->setText(QLocale::system().toString(started, GeneralDateFormat(QLocale::system())));
    }

    const int n = TallyRowsInUse(state);
    const StatusWindowPlan plan = PlanStatusWindow(n);
    if (plan.empty) {
        ShowEmptyLayout(plan);
        return;
    }

    StatusGrid& grid = *ctlGrid_;
    FillStatusGrid(grid, state, QLocale::system().decimalPoint().toStdString());
    grid.SetLeft(plan.grid.left);
    grid.SetWidth(plan.grid.width);
    // Exactly the rows and the closing hairline below them: a pixel less
    // would call up the scroll bar, one more shows white under the line.
    grid.FitHeightToRows();
    insideTwips_ = QSize(plan.inside.width, plan.inside.height);
    PlaceTwips(btnExit_, plan.btnExit);
    ApplySize();
}

void FrmStatus::ApplySize() {
    // The inside the shared plan gives, whatever this window manager's
    // frame: the same as on every other system. It never cuts a control
    // (the plan keeps them all inside), but should a font ever make one
    // reach further, the window grows to it.
    int right = TwipsToPixels(insideTwips_.width());
    int bottom = TwipsToPixels(insideTwips_.height());
    for (const QWidget* w : {static_cast<QWidget*>(lblStarted_), static_cast<QWidget*>(ctlStarted_),
                             static_cast<QWidget*>(ctlGrid_->widget()), static_cast<QWidget*>(btnExit_)}) {
        if (w->isHidden() && w != btnExit_) continue;
        right = std::max(right, w->geometry().right() + 1);
        bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    const QSize inside(right, bottom);
    if (minimumSize() != inside || maximumSize() != inside) setFixedSize(inside);
}

void FrmStatus::ShowEmptyLayout(const StatusWindowPlan& plan) {
    StatusGrid& grid = *ctlGrid_;
    grid.SetVisible(false);
    grid.SetRows(1);
    grid.SetCols(1);
    grid.SetHeight(1);
    grid.SetWidth(1);

    ctlStarted_->hide();
    lblStarted_->hide();
    lblStarted_->setText(QString::fromUtf8(kNoPingsYet));
    PlaceTwips(lblStarted_, plan.lblStarted);

    btnExit_->hide();
    PlaceTwips(btnExit_, plan.btnExit);

    insideTwips_ = QSize(plan.inside.width, plan.inside.height);

    lblStarted_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStarted_->show();
    btnExit_->show();
    ApplySize();
}

}  // namespace kolt

#include "status/qt/frm_status.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "app/base/qt/twips_layout.h"
#include "app/base/twips.h"
#include "status/qt/status_grid.h"
#include "status/grid_ops.h"
#include "status/status_tally.h"
#include "status/status_window_layout.h"

namespace kolt {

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

    lblStarted_->setText(QtText(Spec(table, "lblStarted").caption));
    btnExit_->setText(QtText(Spec(table, "btnExit").caption));
    ApplySpec(lblStarted_, Spec(table, "lblStarted"));
    ApplySpec(ctlStarted_, Spec(table, "ctlStarted"));
    ApplySpec(ctlGrid_->widget(), Spec(table, "ctlGrid"));
    ApplySpec(btnExit_, Spec(table, "btnExit"));
    ApplyTabOrder(this, table);
    ctlStarted_->setReadOnly(true);
    setFixedSize(TwipsToPixels(table.width), TwipsToPixels(table.height));

    connect(btnExit_, &QPushButton::clicked, this, &QDialog::close);

    FormLoad(state);
}

FrmStatus::~FrmStatus() { delete ctlGrid_; }

void FrmStatus::FormLoad(AppState& state) {
    if (state.startTime) {
        const QDateTime started = QDateTime::fromSecsSinceEpoch(*state.startTime);
        ctlStarted_->setText(QLocale::system().toString(started, QLocale::ShortFormat));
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
    // One pixel more than the data rows, for the closing hairline below them;
    // without it the hairline alone would call up the scroll bar.
    grid.SetHeight(plan.grid.height + kTwipsPerPixel);
    setFixedHeight(TwipsToPixels(plan.height));
    PlaceTwips(btnExit_, plan.btnExit);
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

    setFixedSize(TwipsToPixels(plan.width), TwipsToPixels(plan.height));

    lblStarted_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStarted_->show();
    btnExit_->show();
}

}  // namespace kolt

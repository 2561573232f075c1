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
#include "app/base/qt/outer_size.h"
#include "status/qt/status_grid.h"
#include "status/grid_ops.h"
#include "status/status_tally.h"
#include "status/status_window_layout.h"

namespace kolt {

namespace {

// Below the last control the window keeps the gap the grid leaves above
// its button.
constexpr int kBottomMarginTwips = 105;

}  // namespace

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

    lblStarted_->setText(QtText(ControlNamed(table, "lblStarted").caption));
    btnExit_->setText(QtText(ControlNamed(table, "btnExit").caption));
    ApplyControl(lblStarted_, ControlNamed(table, "lblStarted"));
    ApplyControl(ctlStarted_, ControlNamed(table, "ctlStarted"));
    ApplyControl(ctlGrid_->widget(), ControlNamed(table, "ctlGrid"));
    ApplyControl(btnExit_, ControlNamed(table, "btnExit"));
    ApplyTabOrder(this, table);
    ctlStarted_->setReadOnly(true);
    // Designed inside width, and the outer height the load step chooses.
    outerTwips_ = QSize(0, table.height);
    insideWidthTwips_ = table.width;
    new OuterSizeKeeper(this, [this] { ApplySize(); });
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
    outerTwips_.setHeight(plan.height);
    PlaceTwips(btnExit_, plan.btnExit);
    ApplySize();
}

void FrmStatus::ApplySize() {
    int right = 0;
    int bottom = 0;
    for (const QWidget* w : {static_cast<QWidget*>(lblStarted_), static_cast<QWidget*>(ctlStarted_),
                             static_cast<QWidget*>(ctlGrid_->widget()), static_cast<QWidget*>(btnExit_)}) {
        if (w->isHidden() && w != btnExit_) continue;
        right = std::max(right, w->geometry().right() + 1);
        bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    const QSize content(std::max(right, TwipsToPixels(insideWidthTwips_)),
                        bottom + TwipsToPixels(kBottomMarginTwips));
    const QSize outer(TwipsToPixels(outerTwips_.width()), TwipsToPixels(outerTwips_.height()));
    const QSize inside = InsideSizeFor(*this, outer, content);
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

    outerTwips_ = QSize(plan.width, plan.height);
    insideWidthTwips_ = 0;

    lblStarted_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStarted_->show();
    btnExit_->show();
    ApplySize();
}

}  // namespace kolt

#include "status/qt/frm_status.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "app/base/qt/twips_layout.h"
#include "app/base/twips.h"
#include "status/qt/status_grid.h"
#include "status/status_tally.h"

namespace kolt {

namespace {

constexpr Rgb kRowColour{55, 155, 200};
constexpr Rgb kAnsweredColour{0, 250, 0};
constexpr Rgb kLineColour{0, 0, 0};

}  // namespace

FrmStatus::FrmStatus(AppState& state, QWidget* parent)
    : QDialog(parent),
      lblStarted_(new QLabel(QStringLiteral("Started:"), this)),
      ctlStarted_(new QLineEdit(this)),
      ctlGrid_(new StatusGrid(this)),
      btnExit_(new QPushButton(QStringLiteral("&BACK"), this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(kStatusCaption));
    setFont(ArialFont(9.75));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    lblStarted_->setObjectName(QStringLiteral("lblStarted"));
    ctlStarted_->setObjectName(QStringLiteral("ctlStarted"));
    ctlGrid_->widget()->setObjectName(QStringLiteral("ctlGrid"));
    ctlGrid_->widget()->setFont(ArialFont(8.25));
    btnExit_->setObjectName(QStringLiteral("btnExit"));
    ctlStarted_->setReadOnly(true);

    PlaceTwips(lblStarted_, 340, 0, 735, 255);
    PlaceTwips(ctlStarted_, 1080, 0, 2295, 345);
    PlaceTwips(ctlGrid_->widget(), 120, 360, 3495, 735);
    PlaceTwips(btnExit_, 1800, 1680, 1215, 375);
    setFixedSize(TwipsToPixels(4770), TwipsToPixels(2130));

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
    if (n <= 0) {
        ShowEmptyLayout();
        return;
    }

    StatusGrid& grid = *ctlGrid_;
    grid.SetRows(n + 1);
    grid.SetCols(3);
    grid.SetFixedCols(2);
    grid.SetFixedRows(n);
    grid.SetColWidth(0, 2750);
    grid.SetColWidth(1, 800);
    grid.SetColWidth(2, 720);
    grid.SetWidth(4400);
    grid.SetLeft(215);
    grid.SetFlatLook();

    SortTallyByCount(state);

    const std::vector<StatusRow> rows = StatusRows(state, QLocale::system().decimalPoint().toStdString());
    for (int i = 0; i < n; ++i) {
        const StatusRow& row = rows[static_cast<std::size_t>(i)];
        grid.SetRowHeight(i, 250);
        const QString texts[3] = {QString::fromStdString(row.kind), QString::fromStdString(row.count),
                                  QString::fromStdString(row.share)};
        for (int col = 0; col < 3; ++col) {
            grid.SetCurrentCell(i, col);
            grid.SetCellAlignment(Qt::AlignRight | Qt::AlignTop);
            grid.SetCellText(texts[col]);
            grid.SetCellBackground(row.answered ? kAnsweredColour : kRowColour);
            grid.SetCellBold(row.answered);
        }
    }

    const StatusLayout layout = StatusLayoutFor(n);
    setFixedHeight(TwipsToPixels(layout.windowHeight));
    // One pixel more than the data rows, for the closing hairline below them;
    // without it the hairline alone would call up the scroll bar.
    grid.SetHeight(layout.gridHeight + kTwipsPerPixel);
    btnExit_->move(btnExit_->x(), TwipsToPixels(layout.exitButtonTop));

    grid.SetCurrentCell(n, 0);
    grid.SetRowHeight(n, 1);
    grid.SetCellBackground(kLineColour);
}

void FrmStatus::ShowEmptyLayout() {
    StatusGrid& grid = *ctlGrid_;
    grid.SetVisible(false);
    grid.SetRows(1);
    grid.SetCols(1);
    grid.SetHeight(1);
    grid.SetWidth(1);

    ctlStarted_->hide();
    lblStarted_->hide();
    lblStarted_->setText(QString::fromUtf8(kNoPingsYet));
    lblStarted_->setGeometry(TwipsToPixels(720), lblStarted_->y(), TwipsToPixels(1440), lblStarted_->height());

    btnExit_->hide();
    btnExit_->setGeometry(TwipsToPixels(720), TwipsToPixels(720), TwipsToPixels(1440), btnExit_->height());

    setFixedSize(TwipsToPixels(2800), TwipsToPixels(1500));

    lblStarted_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStarted_->show();
    btnExit_->show();
}

}  // namespace kolt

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
#include "status/status_tally.h"

namespace kolt {

namespace {

constexpr Rgb kRowColour{55, 155, 200};
constexpr Rgb kAnsweredColour{0, 250, 0};
constexpr Rgb kLineColour{0, 0, 0};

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
    // Designed inside width, and the outer height the load step chooses.
    outerTwips_ = QSize(0, 2130);
    insideWidthTwips_ = 4770;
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
    outerTwips_.setHeight(layout.windowHeight);
    btnExit_->move(btnExit_->x(), TwipsToPixels(layout.exitButtonTop));

    grid.SetCurrentCell(n, 0);
    grid.SetRowHeight(n, 1);
    grid.SetCellBackground(kLineColour);
    // Exactly the rows and the closing hairline below them: a pixel less
    // would call up the scroll bar, one more shows white under the line.
    grid.FitHeightToRows();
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

    outerTwips_ = QSize(2800, 1500);
    insideWidthTwips_ = 0;

    lblStarted_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStarted_->show();
    btnExit_->show();
    ApplySize();
}

}  // namespace kolt

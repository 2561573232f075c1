#include "history/qt/frm_history.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/base/qt/twips_layout.h"
#include "history/history_window_layout.h"
#include "history/qt/timeline_plot.h"

namespace kolt {

namespace {

QPlainTextEdit* MakeList(QWidget* parent) {
    auto* list = new QPlainTextEdit(parent);
    list->setReadOnly(true);
    // Wrapped at the box's width with a scroll bar always there, as the
    // other system's boxes are.
    list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

}  // namespace

FrmHistory::FrmHistory(history::FileRecorder* recorder, const std::string& path, const Clock& clock,
                       QWidget* parent)
    : QDialog(parent),
      clock_(clock),
      separators_(platform::LocaleSeparators()),
      data_(clock.now() - history::kWindowKeeps) {
    const layout::Window& table = kHistoryWindowLayout;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QtText(table.caption));
    setFont(FontOf(table.font));
    // A window of its own, not a dialog over the main one: it stays where it
    // is while the main window goes to the tray and back.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* lblRange = new QLabel(QtText(ControlNamed(table, "lblRange").caption), this);
    ApplyControl(lblRange, ControlNamed(table, "lblRange"));
    for (const auto& [name, range] : frm_history::kRangeOptions) {
        const layout::Control& c = ControlNamed(table, name);
        auto* option = new QRadioButton(QtText(c.caption), this);
        ApplyControl(option, c);
        option->setChecked(range == range_);
        connect(option, &QRadioButton::toggled, this, [this, r = range](bool on) {
            if (on) SetRange(r);
        });
    }
    lblSummary_ = new QLabel(this);
    ApplyControl(lblSummary_, ControlNamed(table, "lblSummary"));
    plot_ = new TimelinePlot(clock_, separators_, this);
    ApplyControl(plot_, ControlNamed(table, "picTimeline"));
    auto* lblLegend = new QLabel(QtText(ControlNamed(table, "lblLegend").caption), this);
    ApplyControl(lblLegend, ControlNamed(table, "lblLegend"));
    ctlOutages_ = MakeList(this);
    ApplyControl(ctlOutages_, ControlNamed(table, "ctlOutages"));
    ctlUptime_ = MakeList(this);
    ApplyControl(ctlUptime_, ControlNamed(table, "ctlUptime"));
    // Their access keys take the focus to the lists.
    for (const auto& [label, list] : {std::pair{"lblOutages", ctlOutages_}, std::pair{"lblUptime", ctlUptime_}}) {
        auto* l = new QLabel(QtText(ControlNamed(table, label).caption), this);
        ApplyControl(l, ControlNamed(table, label));
        l->setBuddy(list);
    }
    btnClose_ = new QPushButton(QtText(ControlNamed(table, "btnClose").caption), this);
    ApplyControl(btnClose_, ControlNamed(table, "btnClose"));
    btnClose_->setDefault(true);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::close);
    ApplyTabOrder(this, table);
    setFixedSize(TwipsToPixels(table.width), TwipsToPixels(table.height));

    // The file as it is, then every record the recorder writes while open.
    const platform::FileContent content = platform::ReadWholeFile(path, history::kMaxHistoryBytes);
    if (content.state == platform::FileContent::State::Read) data_.Load(content.bytes);
    if (recorder != nullptr) listening_ = recorder->Listen([this](const history::Record& r) { Add(r); });
    Refresh();
}

FrmHistory::~FrmHistory() = default;

void FrmHistory::SetRange(history::HistoryRange range) {
    range_ = range;
    for (const auto& [name, r] : frm_history::kRangeOptions) {
        if (auto* option = findChild<QRadioButton*>(QtText(name)); option != nullptr && r == range)
            option->setChecked(true);
    }
    Refresh();
}

void FrmHistory::Add(const history::Record& record) {
    data_.Add(record);
    // Several records of one step of the run make one refresh, after it.
    if (refreshDue_) return;
    refreshDue_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshDue_ = false;
        data_.ForgetBefore(clock_.now() - history::kWindowKeeps);
        Refresh();
    });
}

void FrmHistory::Refresh() {
    view_ = history::ViewOf(data_, range_, clock_.now(), clock_);
    lblSummary_->setText(QtText(history::SummaryText(view_)));
    const auto lines = [](const std::string& text) {
        return QtText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    ctlOutages_->setPlainText(lines(history::OutagesText(view_, clock_, separators_)));
    ctlUptime_->setPlainText(lines(history::UptimeText(view_, clock_, separators_)));
    plot_->SetView(view_);
    plot_->setAccessibleDescription(lblSummary_->text());
}

}  // namespace kolt

/*
 * Qt front end of the History window: it builds each control from the window's layout table, wires
 * the range options and the Close button, and fills the summary, the lists and the plot from a
 * HistoryWindowModel. When the model reports new records, a zero-delay single-shot timer moves
 * Refresh and Fill to the event loop. The constructor and SetRange call Fill directly.
 */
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
      // Records that came are shown once the run's step is over, from the loop.
      model_(recorder, path, clock, [this] {
          // With `this` as the timer's context, Qt drops the call if the window is destroyed
          // before it runs.
          QTimer::singleShot(0, this, [this] {
              model_.Refresh();
              Fill();
          });
      }) {
    const layout::Window& table = kHistoryWindowLayout;
    // Closing deletes the window, the model and its recorder listener with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QtText(table.caption));
    setFont(FontOf(table.font));
    // A window of its own, not a dialog over the main one: it stays where it
    // is while the main window goes to the tray and back.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* lblRange = new QLabel(QtText(layout::ControlOf(frm_history::Ctl::lblRange).caption), this);
    ApplyControl(lblRange, layout::ControlOf(frm_history::Ctl::lblRange));
    for (const auto& [control, range] : frm_history::kRangeOptions) {
        const layout::Control& c = layout::ControlOf(control);
        auto* option = new QRadioButton(QtText(c.caption), this);
        ApplyControl(option, c);
        // The model starts on Day, so that option starts checked.
        option->setChecked(range == model_.range());
        // toggled fires for the option turned off as well; only the one turned on sets the range.
        connect(option, &QRadioButton::toggled, this, [this, r = range](bool on) {
            if (on) SetRange(r);
        });
    }
    lblSummary_ = new QLabel(this);
    ApplyControl(lblSummary_, layout::ControlOf(frm_history::Ctl::lblSummary));
    // The plot draws from the model, which is built before it as the first member.
    plot_ = new TimelinePlot(model_, this);
    ApplyControl(plot_, layout::ControlOf(frm_history::Ctl::picTimeline));
    auto* lblLegend = new QLabel(QtText(layout::ControlOf(frm_history::Ctl::lblLegend).caption), this);
    ApplyControl(lblLegend, layout::ControlOf(frm_history::Ctl::lblLegend));
    ctlOutages_ = MakeList(this);
    ApplyControl(ctlOutages_, layout::ControlOf(frm_history::Ctl::ctlOutages));
    ctlUptime_ = MakeList(this);
    ApplyControl(ctlUptime_, layout::ControlOf(frm_history::Ctl::ctlUptime));
    // Their access keys take the focus to the lists.
    for (const auto& [label, list] : {std::pair{frm_history::Ctl::lblOutages, ctlOutages_}, std::pair{frm_history::Ctl::lblUptime, ctlUptime_}}) {
        auto* l = new QLabel(QtText(layout::ControlOf(label).caption), this);
        ApplyControl(l, layout::ControlOf(label));
        // The label's access key moves the focus to its list.
        l->setBuddy(list);
    }
    auto* btnClose = new QPushButton(QtText(layout::ControlOf(frm_history::Ctl::btnClose).caption), this);
    ApplyControl(btnClose, layout::ControlOf(frm_history::Ctl::btnClose));
    btnClose->setDefault(true);
    // With WA_DeleteOnClose, Close also deletes the window.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    ApplyTabOrder(this, table);
    // The table's sizes are in twips and are turned into pixels here.
    setFixedSize(TwipsToPixels(table.width), TwipsToPixels(table.height));
    Fill();
}

FrmHistory::~FrmHistory() = default;

void FrmHistory::SetRange(history::HistoryRange range) {
    model_.SetRange(range);
    for (const auto& [control, r] : frm_history::kRangeOptions) {
        // If the option found was not yet checked, checking it fires toggled, which calls SetRange
        // once more; by then the option is checked, so no further signal comes.
        if (auto* option = findChild<QRadioButton*>(QtText(layout::ControlOf(control).name)); option != nullptr && r == range)
            option->setChecked(true);
    }
    Fill();
}

void FrmHistory::Fill() {
    const auto lines = [](const std::string& text) {
        // The model's texts break lines with CRLF, while the text box takes LF.
        return QtText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    lblSummary_->setText(QtText(model_.Summary()));
    ctlOutages_->setPlainText(lines(model_.Outages()));
    ctlUptime_->setPlainText(lines(model_.Uptime()));
    plot_->update();
    // Screen readers get the summary line as the plot's description.
    plot_->setAccessibleDescription(lblSummary_->text());
}

}  // namespace kolt

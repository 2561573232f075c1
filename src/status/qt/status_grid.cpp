#include "status/qt/status_grid.h"

#include <QHeaderView>

#include "app/base/twips.h"

namespace kolt {

StatusGrid::StatusGrid(QWidget* parent) : table_(new QTableWidget(parent)) {
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    // The columns are as narrow as the window's twips layout makes them
    // (the status window must fit beside the main window): a share such as
    // "100.00%" must show whole, not as "100.0...", so no elision and only a
    // hair of padding inside the cells.
    table_->setTextElideMode(Qt::ElideNone);
    table_->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 0px 1px; }"));
    // Rows keep the height they are given, even below the font's height.
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->horizontalHeader()->setMinimumSectionSize(1);
    // The last column takes what the grid's width leaves, so the coloured
    // rows reach its right edge instead of ending in a white strip.
    table_->horizontalHeader()->setStretchLastSection(true);
}

void StatusGrid::SetRows(int rows) {
    table_->setRowCount(rows);
    UpdateSelectability();
}

void StatusGrid::SetCols(int cols) {
    table_->setColumnCount(cols);
    UpdateSelectability();
}

void StatusGrid::SetFixedRows(int rows) {
    fixedRows_ = rows;
    UpdateSelectability();
}

void StatusGrid::SetFixedCols(int cols) {
    fixedCols_ = cols;
    UpdateSelectability();
}

void StatusGrid::SetColWidth(int col, int twips) { table_->setColumnWidth(col, TwipsToPixels(twips)); }

void StatusGrid::SetRowHeight(int row, int twips) { table_->setRowHeight(row, TwipsToPixels(twips)); }

void StatusGrid::SetLeft(int twips) { table_->move(TwipsToPixels(twips), table_->y()); }

void StatusGrid::SetWidth(int twips) { table_->resize(TwipsToPixels(twips), table_->height()); }

void StatusGrid::SetHeight(int twips) { table_->resize(table_->width(), TwipsToPixels(twips)); }

void StatusGrid::FitHeightToRows() { table_->resize(table_->width(), table_->verticalHeader()->length()); }

void StatusGrid::SetVisible(bool visible) { table_->setVisible(visible); }

void StatusGrid::SetFlatLook() {
    table_->setFrameShape(QFrame::NoFrame);
    table_->setShowGrid(false);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void StatusGrid::SetCurrentCell(int row, int col) {
    row_ = row;
    col_ = col;
}

QTableWidgetItem* StatusGrid::CurrentItem() {
    if (row_ < 0 || row_ >= table_->rowCount() || col_ < 0 || col_ >= table_->columnCount()) return nullptr;
    QTableWidgetItem* item = table_->item(row_, col_);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        table_->setItem(row_, col_, item);
        UpdateSelectability();
    }
    return item;
}

void StatusGrid::SetCellText(const std::string& text) {
    if (QTableWidgetItem* item = CurrentItem()) item->setText(QString::fromStdString(text));
}

void StatusGrid::SetCellBackground(Rgb colour) {
    if (QTableWidgetItem* item = CurrentItem()) item->setBackground(QColor(colour.r, colour.g, colour.b));
}

void StatusGrid::SetCellAlignment(CellAlign alignment) {
    const Qt::Alignment horizontal = alignment == CellAlign::RightTop    ? Qt::AlignRight
                                     : alignment == CellAlign::CentreTop ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft;
    if (QTableWidgetItem* item = CurrentItem()) item->setTextAlignment(horizontal | Qt::AlignTop);
}

void StatusGrid::SetCellBold(bool bold) {
    if (QTableWidgetItem* item = CurrentItem()) {
        QFont font = table_->font();
        font.setBold(bold);
        item->setFont(font);
    }
}

void StatusGrid::UpdateSelectability() {
    for (int r = 0; r < table_->rowCount(); ++r) {
        for (int c = 0; c < table_->columnCount(); ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            if (item == nullptr) continue;
            const bool fixed = r < fixedRows_ || c < fixedCols_;
            item->setFlags(fixed ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
    }
}

}  // namespace kolt

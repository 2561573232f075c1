// The few grid operations the status window needs, over a QTableWidget.
// Sizes and places are in twips; cell settings apply to the current cell.
#pragma once

#include <QTableWidget>

#include "app/base/app_state.h"

namespace kolt {

class StatusGrid {
public:
    explicit StatusGrid(QWidget* parent);

    void SetRows(int rows);
    void SetCols(int cols);
    // Fixed rows and columns can never be selected.
    void SetFixedRows(int rows);
    void SetFixedCols(int cols);

    void SetColWidth(int col, int twips);
    void SetRowHeight(int row, int twips);

    void SetLeft(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void SetVisible(bool visible);

    // Flat, no grid lines, selection never highlighted, vertical scroll bar
    // only (shown when the rows need it).
    void SetFlatLook();

    void SetCurrentCell(int row, int col);
    void SetCellText(const QString& text);
    void SetCellBackground(Rgb colour);
    void SetCellAlignment(Qt::Alignment alignment);
    void SetCellBold(bool bold);

    QTableWidget* widget() const { return table_; }

private:
    QTableWidgetItem* CurrentItem();
    void UpdateSelectability();

    QTableWidget* table_;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int row_ = 0;
    int col_ = 0;
};

}  // namespace kolt

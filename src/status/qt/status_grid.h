// The few grid operations the status window needs, over a QTableWidget.
// Sizes and places are in twips; cell settings apply to the current cell.
#pragma once

#include <QTableWidget>

#include "app/base/app_state.h"
#include "status/grid_ops.h"

namespace kolt {

class StatusGrid final : public GridOps {
public:
    explicit StatusGrid(QWidget* parent);

    void SetRows(int rows) override;
    void SetCols(int cols) override;
    // Fixed rows and columns can never be selected.
    void SetFixedRows(int rows) override;
    void SetFixedCols(int cols) override;

    void SetColWidth(int col, int twips) override;
    void SetRowHeight(int row, int twips) override;

    void SetLeft(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    // As high as its rows together.
    void FitHeightToRows();
    void SetVisible(bool visible);

    // Flat, no grid lines, selection never highlighted, vertical scroll bar
    // only (shown when the rows need it).
    void SetFlatLook() override;

    void SetCurrentCell(int row, int col) override;
    void SetCellText(const std::string& text) override;
    void SetCellBackground(Rgb colour) override;
    void SetCellAlignment(CellAlign alignment) override;
    void SetCellBold(bool bold) override;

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

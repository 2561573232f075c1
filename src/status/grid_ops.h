// What the status window needs of a grid, whatever draws it. Sizes are in
// twips; cell settings apply to the current cell.
#pragma once

#include <string>

#include "app/base/app_state.h"

namespace kolt {

enum class CellAlign { LeftTop, RightTop, CentreTop };

class GridOps {
public:
    virtual ~GridOps() = default;

    virtual void SetRows(int rows) = 0;
    virtual void SetCols(int cols) = 0;
    // Fixed cells can never be selected and do not scroll.
    virtual void SetFixedRows(int rows) = 0;
    virtual void SetFixedCols(int cols) = 0;
    virtual void SetColWidth(int col, int twips) = 0;
    virtual void SetRowHeight(int row, int twips) = 0;
    // Flat, no grid lines, selection never highlighted, vertical scroll bar
    // only (shown when the rows need it).
    virtual void SetFlatLook() = 0;

    virtual void SetCurrentCell(int row, int col) = 0;
    virtual void SetCellText(const std::string& text) = 0;
    virtual void SetCellBackground(Rgb colour) = 0;
    virtual void SetCellAlignment(CellAlign align) = 0;
    virtual void SetCellBold(bool bold) = 0;
};

// The load step's work on the grid for a tally with rows in use: sorts the
// tally (biggest first, in place) and fills rows, colours and the closing
// hairline. Placing the grid and the window is the caller's (see
// PlanStatusWindow). Does nothing when no row is in use.
void FillStatusGrid(GridOps& grid, AppState& state, const std::string& decimalPoint);

}  // namespace kolt

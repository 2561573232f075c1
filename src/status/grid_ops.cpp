/*
 * Lays out the tally on any GridOps grid: one data row per kind in use plus a hairline row, with
 * the tally sorted first and each row's three cells coloured and made bold by whether it answered.
 */
#include "status/grid_ops.h"

#include <array>

#include "status/status_tally.h"
#include "status/status_window_layout.h"

namespace kolt {

void FillStatusGrid(GridOps& grid, AppState& state, const std::string& decimalPoint) {
    using namespace frm_status;
    const int n = TallyRowsInUse(state);
    if (n <= 0) return;

    grid.SetRows(n + 1);
    grid.SetCols(kColumns);
    grid.SetFixedCols(2);
    grid.SetFixedRows(n);  // every data row; only the hairline row is not
    for (int col = 0; col < kColumns; ++col) grid.SetColWidth(col, kColumnWidths[static_cast<std::size_t>(col)]);
    grid.SetFlatLook();

    // Sorting before StatusRows makes the rows come out biggest first, and it reorders
    // state.resultTally itself.
    SortTallyByCount(state);
    const std::vector<StatusRow> rows = StatusRows(state, decimalPoint);
    for (int i = 0; i < n; ++i) {
        const StatusRow& row = rows[static_cast<std::size_t>(i)];
        grid.SetRowHeight(i, kRowHeight);
        const std::array<const std::string*, kColumns> texts{&row.kind, &row.count, &row.share};
        for (int col = 0; col < kColumns; ++col) {
            grid.SetCurrentCell(i, col);
            grid.SetCellAlignment(CellAlign::RightTop);
            grid.SetCellText(*texts[static_cast<std::size_t>(col)]);
            grid.SetCellBackground(row.answered ? kAnsweredColour : kRowColour);
            grid.SetCellBold(row.answered);
        }
    }

    // Row n is the hairline: two kinds fill rows 0 and 1, and the line is row 2.
    grid.SetCurrentCell(n, 0);
    grid.SetRowHeight(n, kHairlineHeight);
    grid.SetCellBackground(kHairlineColour);
}

}  // namespace kolt

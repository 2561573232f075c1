// The status grid's filling, shared by both front ends, on a grid that
// records what it is told.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "status/grid_ops.h"
#include "status/status_window_layout.h"

namespace kolt {
namespace {

// Keeps only the final state of each GridOps call, not the order of calls. Each cell setter writes
// to the cell at `current`, so a cell's text, colour, alignment and boldness land where the last
// SetCurrentCell pointed.
struct RecordingGrid : GridOps {
    struct Cell {
        std::string text;
        std::optional<Rgb> background;
        CellAlign align = CellAlign::LeftTop;
        bool bold = false;
    };
    // All of these stay 0 until set, and the empty-tally test relies on that.
    int rows = 0, cols = 0, fixedRows = 0, fixedCols = 0;
    std::map<int, int> colWidths, rowHeights;
    // The map is keyed by (row, col). A cell nobody visited holds the defaults above: no
    // background, LeftTop and not bold.
    std::map<std::pair<int, int>, Cell> cells;
    std::pair<int, int> current{0, 0};
    bool flat = false;

    void SetRows(int n) override { rows = n; }
    void SetCols(int n) override { cols = n; }
    void SetFixedRows(int n) override { fixedRows = n; }
    void SetFixedCols(int n) override { fixedCols = n; }
    void SetColWidth(int col, int twips) override { colWidths[col] = twips; }
    void SetRowHeight(int row, int twips) override { rowHeights[row] = twips; }
    void SetFlatLook() override { flat = true; }
    void SetCurrentCell(int row, int col) override { current = {row, col}; }
    void SetCellText(const std::string& text) override { cells[current].text = text; }
    void SetCellBackground(Rgb colour) override { cells[current].background = colour; }
    void SetCellAlignment(CellAlign align) override { cells[current].align = align; }
    void SetCellBold(bool bold) override { cells[current].bold = bold; }
};

// Fills the slot at index tallyKinds and then advances tallyKinds and tallyTotal together. This
// leaves AppState as counting would, so FillStatusGrid sees a consistent total for its
// percentages.
void Count(AppState& s, const std::string& text, int count) {
    TallySlot& slot = s.resultTally[static_cast<std::size_t>(s.tallyKinds++)];
    slot.text = text;
    slot.count = count;
    s.tallyTotal += count;
}

// Worked case: 3 and 9 are counted out of a total of 12. So 9/12 gives 75.00% and 3/12 gives
// 25.00%. The count of 9 moves to row 0 even though it was added second. The answered kind lands
// in row 1 under the fixed text "Number of real IPs pinged", not its tally text. Row 2 is the
// height-1 hairline, so there are 3 rows for 2 kinds.
TEST(FillStatusGrid, RowsBiggestFirstWithTheAnsweredRowGreenAndBoldAndAHairlineBelow) {
    AppState s;
    Count(s, "A real live computer!", 3);
    Count(s, "No one at that IP", 9);
    RecordingGrid grid;
    FillStatusGrid(grid, s, ".");
    // Uses operator[], so looking at an unvisited cell inserts a default one instead of failing.
    // Checks against non-default values are the ones that prove the cell was written.
    const auto cell = [&grid](int row, int col) -> RecordingGrid::Cell& { return grid.cells[{row, col}]; };

    EXPECT_EQ(grid.rows, 3);
    EXPECT_EQ(grid.cols, 3);
    EXPECT_EQ(grid.fixedRows, 2);
    EXPECT_EQ(grid.fixedCols, 2);
    EXPECT_TRUE(grid.flat);
    EXPECT_EQ(grid.colWidths, (std::map<int, int>{{0, 2750}, {1, 800}, {2, 720}}));
    EXPECT_EQ(grid.rowHeights, (std::map<int, int>{{0, 250}, {1, 250}, {2, 1}}));

    EXPECT_EQ(cell(0, 0).text, "No one at that IP");
    EXPECT_EQ(cell(0, 2).text, "75.00%");
    EXPECT_EQ(cell(0, 1).background, frm_status::kRowColour);
    EXPECT_FALSE(cell(0, 1).bold);
    EXPECT_EQ(cell(1, 0).text, "Number of real IPs pinged");
    EXPECT_EQ(cell(1, 1).text, "3");
    EXPECT_EQ(cell(1, 2).text, "25.00%");
    // All three columns of the answered row are checked, and row 0's alignment is checked along
    // the way.
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(cell(1, col).background, frm_status::kAnsweredColour);
        EXPECT_TRUE(cell(1, col).bold);
        EXPECT_EQ(cell(0, col).align, CellAlign::RightTop);
    }
    EXPECT_EQ(cell(2, 0).background, frm_status::kHairlineColour);
    // FillStatusGrid sorts the tally in place, so the caller's state ends up reordered by count,
    // not only the grid.
    EXPECT_EQ(s.resultTally[0].text, "No one at that IP");  // the tally stays sorted
}

// With tallyTotal at 0 the grid is never sized and no cell is created.
TEST(FillStatusGrid, NothingCountedLeavesTheGridAlone) {
    AppState s;
    RecordingGrid grid;
    FillStatusGrid(grid, s, ".");
    EXPECT_EQ(grid.rows, 0);
    EXPECT_TRUE(grid.cells.empty());
}

}  // namespace
}  // namespace kolt

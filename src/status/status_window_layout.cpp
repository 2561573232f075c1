#include "status/status_window_layout.h"

#include "status/status_tally.h"

namespace kolt {

StatusWindowPlan PlanStatusWindow(int rows) {
    using namespace frm_status;
    StatusWindowPlan plan;
    const auto designed = [](Ctl control) { return layout::ControlOf(control).rect; };
    if (rows <= 0) {
        plan.empty = true;
        plan.width = kEmptyWidth;
        plan.height = kEmptyHeight;
        plan.lblStarted = kEmptyLabel;
        plan.btnExit = kEmptyButton;
        plan.inside = {plan.width - kDesignedFrameWidth, plan.height - kDesignedFrameHeight};
        return plan;
    }
    const StatusLayout sizes = StatusLayoutFor(rows);
    plan.width = kStatusWindowLayout.width;
    plan.height = sizes.windowHeight;
    plan.lblStarted = designed(Ctl::lblStarted);
    plan.ctlStarted = designed(Ctl::ctlStarted);
    plan.grid = {kGridLeft, designed(Ctl::ctlGrid).top, kGridWidth, sizes.gridHeight};
    plan.btnExit = designed(Ctl::btnExit);
    plan.btnExit.top = sizes.exitButtonTop;
    plan.inside = {plan.width, plan.height - kDesignedFrameHeight};
    return plan;
}

}  // namespace kolt

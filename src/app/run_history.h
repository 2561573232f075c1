// The run's ends as the connection history keeps them (see
// app/base/history_recorder.h); the other facts are told where they happen.
#pragma once

#include "app/base/context.h"
#include "app/base/run_news.h"

namespace kolt {

// A run ended, for the reason the run answered.
void RecordRunEnd(Context& ctx, RunEnd end);

}  // namespace kolt

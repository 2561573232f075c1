#include "app/qt/task_list_name.h"

namespace kolt {

// The task bar names a window by its caption; there is no icon name.
void SetTaskListName(QWidget& /*window*/, const QString& /*title*/) {}

}  // namespace kolt

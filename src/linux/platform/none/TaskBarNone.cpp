/*
 * Supplies a task bar object whose HideButton does nothing, whatever window it is given.
 */
#include "linux/platform/none/TaskBarNone.h"

namespace lexenta {
namespace {

class TaskBarNone final : public TaskBar {
public:
    void HideButton(QWidget*) override {}
};

}  // namespace

std::unique_ptr<TaskBar> CreateTaskBarNone()
{
    return std::make_unique<TaskBarNone>();
}

}  // namespace lexenta

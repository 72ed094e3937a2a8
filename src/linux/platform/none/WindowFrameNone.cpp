/*
 * Answers each frame query with nullopt, so callers must cope with unknown frame widths before the
 * first show.
 */
#include "linux/platform/none/WindowFrameNone.h"

namespace lexenta {
namespace {

class WindowFrameNone final : public WindowFrame {
public:
    std::optional<QMargins> BeforeFirstShow(QWidget&) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<WindowFrame> CreateWindowFrameNone()
{
    return std::make_unique<WindowFrameNone>();
}

}  // namespace lexenta

/*
 * Implements the hotkey interface by refusing each request: AddAtom gives 0, Register and
 * Available give false, and this code emits neither of the signals.
 */
#include "linux/platform/none/GlobalHotkeyNone.h"

namespace lexenta {
namespace {

class GlobalHotkeyNone final : public GlobalHotkey {
public:
    using GlobalHotkey::GlobalHotkey;

    quint32 AddAtom(const QString&) override { return 0; }
    bool Register(quint32, Qt::KeyboardModifiers, Qt::Key) override { return false; }
    void Unregister() override {}
    bool Available() const override { return false; }
};

}  // namespace

std::unique_ptr<GlobalHotkey> CreateGlobalHotkeyNone(QObject* parent)
{
    return std::make_unique<GlobalHotkeyNone>(parent);
}

}  // namespace lexenta

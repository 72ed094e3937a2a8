#include "GlobalHotkey.h"

namespace lexenta {
namespace {

// Platforms without a global key service: the hotkey is never claimed, so it never fires.
class GlobalHotkeyNone final : public GlobalHotkey {
public:
    using GlobalHotkey::GlobalHotkey;

    quint32 AddAtom(const QString&) override { return 0; }
    bool Register(quint32, Qt::KeyboardModifiers, Qt::Key) override { return false; }
    void Unregister() override {}
};

}  // namespace

std::unique_ptr<GlobalHotkey> GlobalHotkey::Create(QObject* parent) {
    return std::make_unique<GlobalHotkeyNone>(parent);
}

}  // namespace lexenta

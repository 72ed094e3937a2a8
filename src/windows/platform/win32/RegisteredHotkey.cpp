/*
 * Holds at most one system-wide hotkey and one atom, and releases both together.
 */
#include "windows/platform/win32/RegisteredHotkey.h"

#include <string>

namespace lexenta::win32 {

RegisteredHotkey::~RegisteredHotkey()
{
    Unregister();
}

ATOM RegisteredHotkey::AddAtom(std::wstring_view name)
{
    // Each GlobalAddAtomW call raises the atom's count, so a held atom is returned again, whatever
    // the name, and one delete balances it.
    if (!atom_)
        atom_ = ::GlobalAddAtomW(std::wstring(name).c_str());
    return atom_;
}

bool RegisteredHotkey::Register(HWND window, ATOM id, UINT modifiers, UINT key)
{
    if (registeredId_ || !::RegisterHotKey(window, id, modifiers, key))
        return false;
    window_ = window;
    registeredId_ = id;
    return true;
}

void RegisteredHotkey::Unregister()
{
    // Clearing the fields makes a repeated call, such as the destructor's, harmless.
    if (registeredId_)
        ::UnregisterHotKey(window_, registeredId_);
    registeredId_ = 0;
    window_ = nullptr;
    if (atom_)
        ::GlobalDeleteAtom(atom_);
    atom_ = 0;
}

bool RegisteredHotkey::Available() const
{
    return registeredId_ != 0;
}

}  // namespace lexenta::win32

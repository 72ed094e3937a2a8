/*
 * Translates Qt keys and modifiers into the keycodes and modifier bits of the core X protocol.
 * KeycodeFor turns a key into keysyms and searches the server's keyboard mapping for them, falling
 * back on US key positions; LockModifiers searches the same mapping for the lock keys. Nothing is
 * cached: each of these calls asks the server again, so a result holds only until the layout
 * changes.
 */
#include "linux/platform/x11/XcbKeymap.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>

namespace lexenta::xcb {
namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

struct KeySyms {
    xcb_keysym_t lower = XCB_NO_SYMBOL;
    xcb_keysym_t upper = XCB_NO_SYMBOL;
};

// Letters have a keysym for each case, so Key_C gives XK_c and XK_C; digits and function keys
// repeat one keysym. For other keys both fields stay XCB_NO_SYMBOL, which KeycodeFor takes as
// unsupported.
KeySyms KeySymsFor(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const auto offset = static_cast<xcb_keysym_t>(key - Qt::Key_A);
        return {XK_a + offset, XK_A + offset};
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const auto digit = XK_0 + static_cast<xcb_keysym_t>(key - Qt::Key_0);
        return {digit, digit};
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        const auto function = XK_F1 + static_cast<xcb_keysym_t>(key - Qt::Key_F1);
        return {function, function};
    }
    return {};
}

// Evdev keycodes of the letter and digit keys, by their place on a US keyboard.
xcb_keycode_t UsPositionKeycode(Qt::Key key)
{
    constexpr std::string_view letterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // The keycode of each row's first letter; the others follow without gaps, so 's', at column 1
    // of the second row, is 38 + 1 = 39.
    constexpr xcb_keycode_t rowStarts[] = {24, 38, 52};
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const char letter = static_cast<char>('a' + (key - Qt::Key_A));
        for (std::size_t row = 0; row < std::size(letterRows); ++row) {
            if (const auto column = letterRows[row].find(letter); column != std::string_view::npos)
                return static_cast<xcb_keycode_t>(rowStarts[row] + column);
        }
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return static_cast<xcb_keycode_t>(10 + (key - Qt::Key_1));
    // Qt numbers 0 before 1, but on the keyboard it follows 9, whose keycode is 18.
    if (key == Qt::Key_0)
        return 19;
    // Function keys end here too. X keycodes start at 8, so 0 can't be a real key, but a key grab
    // reads it as "any key": check for it before grabbing.
    return 0;
}

// The reply is null when the request failed, and both methods dereference it, so test it before
// calling them.
struct KeyboardMapping {
    ReplyPtr<xcb_get_keyboard_mapping_reply_t> reply{nullptr, &std::free};
    xcb_keycode_t firstKeycode = 0;

    // The server sends one flat array with a fixed number of keysyms per keycode. With
    // firstKeycode 8 and 7 keysyms each, keycode 38 starts at (38 - 8) * 7 = 210. The span points
    // into the reply and must not outlive this mapping.
    std::span<const xcb_keysym_t> KeySymsOf(xcb_keycode_t keycode) const
    {
        const auto perKeycode = reply->keysyms_per_keycode;
        const auto* all = xcb_get_keyboard_mapping_keysyms(reply.get());
        return {all + static_cast<std::size_t>(keycode - firstKeycode) * perKeycode, perKeycode};
    }
    int KeycodeCount() const
    {
        return reply->keysyms_per_keycode
                   ? xcb_get_keyboard_mapping_keysyms_length(reply.get()) / reply->keysyms_per_keycode
                   : 0;
    }
};

KeyboardMapping ReadKeyboardMapping(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    KeyboardMapping mapping;
    mapping.firstKeycode = setup->min_keycode;
    // Keycodes run from 8 to 255 at the widest, so the count is at most 248 and fits the byte.
    const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    mapping.reply.reset(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr));
    return mapping;
}

// Compares all the keycode's keysyms, whatever shift level or layout group they belong to.
bool Produces(std::span<const xcb_keysym_t> keysyms, KeySyms wanted)
{
    for (const auto keysym : keysyms) {
        if (keysym == wanted.lower || keysym == wanted.upper)
            return true;
    }
    return false;
}

// The modifier bit whose keys include one producing `keysym`; 0 when no modifier carries it.
uint16_t ModifierCarrying(xcb_connection_t* connection, const KeyboardMapping& mapping, xcb_keysym_t keysym)
{
    const ReplyPtr<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr), &std::free);
    if (!modifiers)
        return 0;
    const auto perModifier = modifiers->keycodes_per_modifier;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const int lastKeycode = mapping.firstKeycode + mapping.KeycodeCount() - 1;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int slot = 0; slot < perModifier; ++slot) {
            // The table has eight rows, Shift first, of perModifier slots each. With 4 slots, Mod2
            // is row 4 at indexes 16 to 19, and a match there returns 1 << 4 = 16.
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + slot];
            // Unused slots hold 0, which falls below the first keycode; looking it up would read
            // outside the array.
            if (keycode < mapping.firstKeycode || keycode > lastKeycode)
                continue;
            if (Produces(mapping.KeySymsOf(keycode), {keysym, keysym}))
                return static_cast<uint16_t>(1u << modifier);
        }
    }
    return 0;
}

}  // namespace

uint16_t LockModifiers(xcb_connection_t* connection)
{
    const KeyboardMapping mapping = ReadKeyboardMapping(connection);
    // Caps Lock has a fixed bit, but Num Lock and Scroll Lock sit on whichever modifier the
    // server's mapping gives them. Without a mapping only the fixed bit is returned.
    uint16_t locks = XCB_MOD_MASK_LOCK;
    if (mapping.reply) {
        locks |= ModifierCarrying(connection, mapping, XK_Num_Lock);
        locks |= ModifierCarrying(connection, mapping, XK_Scroll_Lock);
    }
    return locks;
}

uint16_t CoreModifiers(Qt::KeyboardModifiers modifiers)
{
    uint16_t core = 0;
    if (modifiers & Qt::ShiftModifier)
        core |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        core |= XCB_MOD_MASK_CONTROL;
    // Alt and Meta are taken as Mod1 and Mod4 by convention, without asking the server.
    if (modifiers & Qt::AltModifier)
        core |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        core |= XCB_MOD_MASK_4;
    return core;
}

xcb_keycode_t KeycodeFor(xcb_connection_t* connection, Qt::Key key)
{
    const KeySyms wanted = KeySymsFor(key);
    if (wanted.lower == XCB_NO_SYMBOL)
        return 0;
    const KeyboardMapping mapping = ReadKeyboardMapping(connection);
    if (mapping.reply) {
        // Goes upwards, so the lowest keycode wins when several produce the key.
        for (int index = 0; index < mapping.KeycodeCount(); ++index) {
            const auto keycode = static_cast<xcb_keycode_t>(mapping.firstKeycode + index);
            if (Produces(mapping.KeySymsOf(keycode), wanted))
                return keycode;
        }
    }
    // Reached when the mapping can't be read or no key produces the symbol, as with a layout that
    // has only Cyrillic letters: Key_C then gives 52 + 2 = 54, its place on a US keyboard.
    return UsPositionKeycode(key);
}

}  // namespace lexenta::xcb

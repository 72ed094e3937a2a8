/*
 * Talks to the X server over its own connection, as an unrelated program would. Queries wait for
 * their reply, which Owned() frees, and a missing reply becomes 0, none or an empty list. Key
 * grabs are kept in held_ until Release(), which the destructor also calls. Ungrabs, group locks
 * and property changes have no reply, so a focus query follows them as a round trip.
 */
#include "OtherClient.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

// The XKB protocol header names a structure member after a C++ keyword; it must come last.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace lexenta::test {
namespace {

// xcb hands out replies allocated with malloc, so they must go through free() and not delete; a
// null reply is fine and is tested by the callers.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Owned(Reply* reply)
{
    return {reply, &std::free};
}

}  // namespace

OtherClient::OtherClient() : connection_(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(connection_))
        throw std::runtime_error("cannot open the test display");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The server rejects other XKB requests from a client that has not announced itself this way,
    // so the state and group calls depend on it.
    Owned(xcb_xkb_use_extension_reply(connection_, xcb_xkb_use_extension(connection_, 1, 0), nullptr));
}

OtherClient::~OtherClient()
{
    Release();
    xcb_disconnect(connection_);
}

xcb_atom_t OtherClient::Atom(const char* name)
{
    // The 0 means the atom is created if nobody has used the name before, so a lookup also
    // succeeds for new names.
    const auto reply = Owned(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool OtherClient::HoldKey(uint16_t modifiers, xcb_keycode_t keycode)
{
    const auto cookie =
        xcb_grab_key_checked(connection_, 0, root_, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // Waits for the server's verdict. An error means the grab was refused, as happens when another
    // client holds this key with the same modifiers; only granted keys enter held_.
    if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
        std::free(error);
        return false;
    }
    held_.push_back({modifiers, keycode});
    return true;
}

bool OtherClient::CanGrabKey(uint16_t modifiers, xcb_keycode_t keycode)
{
    if (!HoldKey(modifiers, keycode))
        return false;
    // Ends all grabs in held_, so a successful probe also gives back keys taken earlier with
    // HoldKey().
    Release();
    return true;
}

void OtherClient::Release()
{
    for (const Held& key : held_)
        xcb_ungrab_key(connection_, key.keycode, root_, key.modifiers);
    held_.clear();
    // xcb buffers requests; the reply shows that the ungrabs were sent and handled, so another
    // client can take the keys right after this returns.
    Owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

uint8_t OtherClient::LockedModifiers()
{
    const auto state =
        Owned(xcb_xkb_get_state_reply(connection_, xcb_xkb_get_state(connection_, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    return state ? state->lockedMods : 0;
}

uint8_t OtherClient::LockedGroup()
{
    const auto state =
        Owned(xcb_xkb_get_state_reply(connection_, xcb_xkb_get_state(connection_, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    return state ? state->lockedGroup : 0;
}

void OtherClient::LockGroup(uint8_t group)
{
    // The first two zeros leave the modifier locks as they are, the 1 makes the group lock take
    // effect, and the last three leave the latches alone.
    xcb_xkb_latch_lock_state(connection_, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, static_cast<xcb_xkb_group_t>(group), 0, 0,
                             0);
    Owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

std::vector<xcb_atom_t> OtherClient::AtomsOf(xcb_window_t window, const char* property)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom(property), XCB_ATOM_ATOM, 0, 1024), nullptr));
    // Atoms are stored as 32-bit items; an unset property reports format 0 and gives an empty
    // list.
    if (!reply || reply->format != 32)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: three atoms give 12, and 12 / 4 puts the end at atoms + 3. The
    // vector copies them before the reply is freed.
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t)};
}

xcb_window_t OtherClient::ActiveWindow()
{
    const auto reply = Owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // A window id takes 4 bytes; an unset property has length 0 and must not be read.
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

xcb_window_t OtherClient::Parent(xcb_window_t window)
{
    const auto reply = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    return reply ? reply->parent : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_window_t OtherClient::SelectionOwner(const char* selection)
{
    const auto reply = Owned(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, Atom(selection)), nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_window_t OtherClient::InputFocus()
{
    // The focus can also be the special value 1, pointer root, which is no window's id.
    const auto reply = Owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
}

void OtherClient::TouchRoot(xcb_atom_t property)
{
    // The value itself does not matter: the server sends a notification even when a property is
    // replaced with equal data, so each call produces one.
    const uint32_t value = 1;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, property, XCB_ATOM_CARDINAL, 32, 1, &value);
    Owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

}  // namespace lexenta::test

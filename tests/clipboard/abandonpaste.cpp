// A paste given up half-way, as a program that crashes or is closed during
// a large paste leaves it: asks for the clipboard's text, takes the first
// piece of an incremental transfer and ends without reading the rest.
// Prints "incremental" when the owner sent the text in pieces.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t intern(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

int main()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t clipboard = intern(c, "CLIPBOARD"), utf8 = intern(c, "UTF8_STRING"), incr = intern(c, "INCR"),
                     property = intern(c, "ABANDONED_PASTE");
    xcb_convert_selection(c, window, clipboard, utf8, property, XCB_CURRENT_TIME);
    xcb_flush(c);
    bool incremental = false;
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const int type = event->response_type & 0x7F;
        std::free(event);
        if (type != XCB_SELECTION_NOTIFY)
            continue;
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(c, xcb_get_property(c, 1, window, property, XCB_ATOM_ANY, 0, 16), nullptr);
        incremental = reply && reply->type == incr;
        std::free(reply);
        break;
    }
    if (incremental) {
        // Deleting the property asked for the first piece; wait for it, then go.
        while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
            const bool piece = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY
                && reinterpret_cast<xcb_property_notify_event_t *>(event)->state == XCB_PROPERTY_NEW_VALUE;
            std::free(event);
            if (piece)
                break;
        }
        std::puts("incremental");
    }
    xcb_disconnect(c);
    return 0;
}

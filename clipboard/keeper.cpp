// Keeps serving a text on the X11 clipboard after the program that copied it
// has ended, the way xclip does: reads the text (UTF-8) from standard input,
// takes the CLIPBOARD selection, says "ready" on standard output, and then
// answers requests for it until another program takes the clipboard or the
// X server goes away. When a clipboard manager runs, it hands the text over
// to the manager and ends as soon as the manager has it.
//
// No toolkit here: it runs alone after the program is gone, with nothing
// but the X connection open.

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Atoms {
    xcb_atom_t clipboard, targets, timestamp, utf8String, plainUtf8, text, incr, manager, saveTargets, property;
};

xcb_atom_t intern(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// All of it, however long: a text cut short on the clipboard would be
// pasted as if whole.
std::string readAll(int fd)
{
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, std::size_t(n));
    }
    return data;
}

// ICCCM's STRING is Latin-1: what it cannot hold becomes "?".
std::string latin1Of(const std::string &utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length == 1)
            out += lead < 0x80 ? char(lead) : '?';
        else if (length == 2 && i + 1 < utf8.size() && lead <= 0xC3)
            out += char(((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
        else
            out += '?';
        i += std::size_t(length);
    }
    return out;
}

// A transfer in pieces (INCR) to a requestor that deletes each piece once
// read. It points into the keeper's own copy of the text: a paste the
// requestor abandons costs a few bytes, not another copy.
struct Transfer {
    xcb_atom_t type;
    const std::string *data;
    std::size_t sent = 0;
    std::chrono::steady_clock::time_point lastActive;
};

// A requestor that reads nothing for this long has given up.
constexpr auto abandonedAfter = std::chrono::seconds(30);

class Keeper
{
public:
    Keeper(xcb_connection_t *c, xcb_window_t window, const Atoms &atoms, std::string text, xcb_timestamp_t time)
        : c(c), window(window), atoms(atoms), text(std::move(text)), time(time)
    {
        const uint32_t maxRequest = xcb_get_maximum_request_length(c) * 4;
        chunk = std::min<std::size_t>(maxRequest > 1024 ? maxRequest - 1024 : 4096, 256 * 1024);
    }

    // Runs until the clipboard is lost, the manager has the text, or the
    // connection ends.
    void run(bool handOver)
    {
        if (handOver) {
            xcb_convert_selection(c, window, atoms.manager, atoms.saveTargets, atoms.property, time);
            xcb_flush(c);
        }
        const int fd = xcb_get_file_descriptor(c);
        for (;;) {
            dropAbandonedTransfers();
            // Every call that writes may also read events into xcb's queue:
            // the queue is emptied last, right before waiting on the socket.
            while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
                const bool goOn = handle(event, handOver);
                std::free(event);
                if (!goOn)
                    return;
            }
            if (xcb_connection_has_error(c))
                return;
            // Wake up now and then while transfers are open, to drop abandoned ones.
            pollfd ready{fd, POLLIN, 0};
            const int timeoutMs = transfers.empty() ? -1 : 5000;
            if (poll(&ready, 1, timeoutMs) < 0 && errno != EINTR)
                return;
        }
    }

private:
    bool handle(xcb_generic_event_t *event, bool handOver)
    {
        switch (event->response_type & 0x7F) {
        case XCB_SELECTION_REQUEST:
            answer(*reinterpret_cast<xcb_selection_request_event_t *>(event));
            return true;
        case XCB_SELECTION_CLEAR:
            return reinterpret_cast<xcb_selection_clear_event_t *>(event)->selection != atoms.clipboard;
        case XCB_SELECTION_NOTIFY: {
            // The manager's answer to SAVE_TARGETS: done once it took the text.
            const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
            return !(handOver && notify->selection == atoms.manager && notify->property != XCB_NONE);
        }
        case XCB_PROPERTY_NOTIFY:
            continueTransfer(*reinterpret_cast<xcb_property_notify_event_t *>(event));
            return true;
        case XCB_DESTROY_NOTIFY:
            // A requestor that went away takes its transfers with it.
            endTransfersTo(reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window);
            return true;
        default:
            return true;
        }
    }

    void answer(const xcb_selection_request_event_t &request)
    {
        // Clients from before ICCCM 2 name no property: use the target.
        const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
        bool served = request.selection == atoms.clipboard;
        if (!served) {
        } else if (request.target == atoms.targets) {
            const xcb_atom_t list[] = {atoms.targets, atoms.timestamp, atoms.utf8String, atoms.plainUtf8, atoms.text,
                                       XCB_ATOM_STRING};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                sizeof list / sizeof list[0], list);
        } else if (request.target == atoms.timestamp) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER, 32, 1, &time);
        } else if (request.target == atoms.utf8String || request.target == atoms.text) {
            send(request.requestor, property, atoms.utf8String, text);
        } else if (request.target == atoms.plainUtf8) {
            send(request.requestor, property, atoms.plainUtf8, text);
        } else if (request.target == XCB_ATOM_STRING) {
            if (latin1.empty() && !text.empty())
                latin1 = latin1Of(text);
            send(request.requestor, property, XCB_ATOM_STRING, latin1);
        } else {
            served = false;
        }

        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = served ? property : xcb_atom_t(XCB_NONE);
        xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
        xcb_flush(c);
    }

    void send(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, const std::string &data)
    {
        if (data.size() <= chunk) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, type, 8, uint32_t(data.size()),
                                data.data());
            return;
        }
        // Too large for one request: announce the size, then one piece each
        // time the requestor deletes the property.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &events);
        const uint32_t size = uint32_t(std::min<std::size_t>(data.size(), UINT32_MAX));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, atoms.incr, 32, 1, &size);
        transfers[{requestor, property}] = Transfer{type, &data, 0, std::chrono::steady_clock::now()};
    }

    void continueTransfer(const xcb_property_notify_event_t &event)
    {
        if (event.state != XCB_PROPERTY_DELETE)
            return;
        const auto found = transfers.find({event.window, event.atom});
        if (found == transfers.end())
            return;
        Transfer &transfer = found->second;
        const std::size_t piece = std::min(chunk, transfer.data->size() - transfer.sent);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, event.window, event.atom, transfer.type, 8, uint32_t(piece),
                            transfer.data->data() + transfer.sent);
        transfer.sent += piece;
        transfer.lastActive = std::chrono::steady_clock::now();
        if (piece == 0) { // the empty piece ends the transfer
            transfers.erase(found);
            stopWatching(event.window);
        }
        xcb_flush(c);
    }

    void endTransfersTo(xcb_window_t requestor)
    {
        std::erase_if(transfers, [requestor](const auto &entry) { return entry.first.first == requestor; });
    }

    void dropAbandonedTransfers()
    {
        const auto now = std::chrono::steady_clock::now();
        bool dropped = false;
        for (auto it = transfers.begin(); it != transfers.end();) {
            if (now - it->second.lastActive < abandonedAfter) {
                ++it;
                continue;
            }
            const xcb_window_t requestor = it->first.first;
            it = transfers.erase(it);
            stopWatching(requestor);
            dropped = true;
        }
        if (dropped)
            xcb_flush(c);
    }

    // No more events from a requestor's window once none of its transfers is open.
    void stopWatching(xcb_window_t requestor)
    {
        for (const auto &entry : transfers) {
            if (entry.first.first == requestor)
                return;
        }
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &none);
    }

    xcb_connection_t *c;
    xcb_window_t window;
    Atoms atoms;
    std::string text;
    std::string latin1; // made the first time a requestor asks for STRING
    xcb_timestamp_t time;
    std::size_t chunk = 0;
    std::map<std::pair<xcb_window_t, xcb_atom_t>, Transfer> transfers;
};

// A server time for taking the selection: the time of a property change
// on our own window.
xcb_timestamp_t serverTime(xcb_connection_t *c, xcb_window_t window)
{
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(c);
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const bool found = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
        const xcb_timestamp_t time = found ? reinterpret_cast<xcb_property_notify_event_t *>(event)->time : 0;
        std::free(event);
        if (found)
            return time;
    }
    return XCB_CURRENT_TIME;
}

void closeInheritedFiles()
{
    const long highest = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (highest > 0 ? int(std::min(highest, 65536L)) : 1024); ++fd)
        close(fd);
}

// Standard input, output and error point at /dev/null from here on.
void detachStandardFiles()
{
    const int null = open("/dev/null", O_RDWR);
    if (null < 0)
        return;
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (null > 2)
        close(null);
}

} // namespace

int main()
{
    closeInheritedFiles();
    // Out of the program's session and folder: nothing of it stays held.
    setsid();
    if (chdir("/") != 0)
        return 1;

    std::string text = readAll(0);
    if (text.empty())
        return 0;

    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t *screen = screens.data;

    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, XCB_CW_EVENT_MASK, &events);

    const Atoms atoms{intern(c, "CLIPBOARD"), intern(c, "TARGETS"), intern(c, "TIMESTAMP"),
                      intern(c, "UTF8_STRING"), intern(c, "text/plain;charset=utf-8"), intern(c, "TEXT"),
                      intern(c, "INCR"), intern(c, "CLIPBOARD_MANAGER"), intern(c, "SAVE_TARGETS"),
                      intern(c, "PELLAVINE_CLIPBOARD")};
    const xcb_timestamp_t time = serverTime(c, window);
    xcb_set_selection_owner(c, window, atoms.clipboard, time);
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atoms.clipboard), nullptr);
    const bool owns = owner && owner->owner == window;
    std::free(owner);
    if (!owns)
        return 1;

    xcb_get_selection_owner_reply_t *manager =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atoms.manager), nullptr);
    const bool handOver = manager && manager->owner != XCB_NONE;
    std::free(manager);

    static const char ready[] = "ready\n";
    if (write(1, ready, sizeof ready - 1) < 0)
        return 1;
    detachStandardFiles();

    Keeper(c, window, atoms, std::move(text), time).run(handOver);
    xcb_disconnect(c);
    return 0;
}

#pragma once
// The moment a program's window appears, read from the X server's own notices: the watch asks for
// the root window's structure events before the program starts, so the mapping of a top-level
// window (or the naming of one already mapped) is seen when it happens, with no polling delay
// added to the measured time.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QString>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <set>

namespace bench {

class WindowMapWatch {
public:
    explicit WindowMapWatch(const QString& display)
    {
        connection_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error =
            xcb_request_check(connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask));
        ok_ = error == nullptr;
        std::free(error);
        netWmName_ = Atom("_NET_WM_NAME");
        utf8String_ = Atom("UTF8_STRING");
    }
    ~WindowMapWatch() { xcb_disconnect(connection_); }
    WindowMapWatch(const WindowMapWatch&) = delete;
    WindowMapWatch& operator=(const WindowMapWatch&) = delete;

    bool ok() const { return ok_; }

    // Waits until a shown top-level window's name matches; answers the clock's reading (in
    // nanoseconds) when the server's notice of it arrived, or nothing after timeoutMs.
    std::optional<qint64> waitForWindow(const QRegularExpression& name, const QElapsedTimer& clock, int timeoutMs)
    {
        if (!ok_)
            return std::nullopt;
        const qint64 end = clock.elapsed() + timeoutMs;
        while (clock.elapsed() < end) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const qint64 arrived = clock.nsecsElapsed();
                const bool found = Matches(event, name);
                std::free(event);
                if (found)
                    return arrived;
            }
            if (xcb_connection_has_error(connection_))
                return std::nullopt;
            pollfd server{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&server, 1, int(std::max<qint64>(end - clock.elapsed(), 0)));
        }
        return std::nullopt;
    }

private:
    bool Matches(xcb_generic_event_t* event, const QRegularExpression& name)
    {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (map->event != root_)
                return false;
            shown_.insert(map->window);
            // A window named only after it shows is caught when its name changes.
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection_, map->window, XCB_CW_EVENT_MASK, &mask);
            return name.match(NameOf(map->window)).hasMatch();
        }
        case XCB_UNMAP_NOTIFY:
            shown_.erase(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
            return false;
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (!shown_.count(property->window)
                || (property->atom != XCB_ATOM_WM_NAME && property->atom != netWmName_))
                return false;
            return name.match(NameOf(property->window)).hasMatch();
        }
        default:
            return false;
        }
    }

    QString NameOf(xcb_window_t window)
    {
        QString name = Property(window, netWmName_, utf8String_);
        return name.isEmpty() ? Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : name;
    }

    QString Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
    {
        if (property == XCB_ATOM_NONE)
            return QString();
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1024), nullptr);
        QString text;
        if (reply) {
            const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
            const int length = xcb_get_property_value_length(reply);
            text = type == XCB_ATOM_STRING ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);
        }
        std::free(reply);
        return text;
    }

    xcb_atom_t Atom(const char* atomName)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 1, uint16_t(qstrlen(atomName)), atomName), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    xcb_atom_t utf8String_ = XCB_ATOM_NONE;
    std::set<xcb_window_t> shown_;
    bool ok_ = false;
};

} // namespace bench

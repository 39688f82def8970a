#pragma once
// Finding the accessibility bus without ever blocking: every step is an asynchronous D-Bus call with a timeout,
// answered through GLib's main context, which the program's loop serves. Only when the bus has answered is the
// AT-SPI bridge of ATK (atk-bridge) started, on the address found, so that its own synchronous calls meet a bus
// that is known to answer.
//
// The steps: the session bus named by DBUS_SESSION_BUS_ADDRESS (none named: no accessibility, and no attempt to
// launch a session bus); its org.a11y.Bus service's GetAddress; a connection to that address and one round trip
// on it. AT_SPI_BUS_ADDRESS, when set, names the accessibility bus directly. The whole search is abandoned after
// kGiveUpMs. Nothing is printed on any path.

#include <gio/gio.h>

#include <string>

// BusProbe keeps its connections only until the bus has answered or the search is abandoned.

namespace travik::a11y {

// Like the bridge it starts, the search is one per process: it outlives the window-system session that began it,
// and a later session finds it done or under way.
class BusProbe {
public:
    static constexpr guint kGiveUpMs = 5000;
    static constexpr gint kCallTimeoutMs = 2000;

    // Starts the search, unless the bridge of this process runs or a search is under way. Returns at once.
    static void Start();

private:
    BusProbe() = default;
    void start();
    static void OnSession(GObject* source, GAsyncResult* result, gpointer self);
    static void OnAddress(GObject* source, GAsyncResult* result, gpointer self);
    static void OnBus(GObject* source, GAsyncResult* result, gpointer self);
    static void OnRoundTrip(GObject* source, GAsyncResult* result, gpointer self);
    static gboolean OnGiveUp(gpointer self);
    void connectTo(const std::string& address);
    void finish();

    GCancellable* cancellable_ = nullptr;
    guint giveUp_ = 0;
    GDBusConnection* session_ = nullptr;
    GDBusConnection* bus_ = nullptr;
    std::string address_;
};

}  // namespace travik::a11y

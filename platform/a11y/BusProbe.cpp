// The asynchronous search for the accessibility bus, and the start of ATK's AT-SPI bridge once it answered.
#include "BusProbe.h"

#include <atk-bridge.h>

#include <cstdlib>

namespace travik::a11y {

namespace {

// The bridge of ATK is one per process: once started it serves every later window-system session too.
bool& BridgeRunning() {
    static bool running = false;
    return running;
}

// The bus libraries warn on stderr when a bus goes away or a registry is missing; a program that has no use for
// accessibility must stay silent, so their messages are dropped.
void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void SilenceBusLibraries() {
    static bool done = false;
    if (done)
        return;
    done = true;
    constexpr GLogLevelFlags kLevels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK & ~G_LOG_LEVEL_ERROR);
    for (const char* domain : {"atk-bridge", "dbind", "Atk", "GLib-GIO", "GLib-GObject", "GLib"})
        g_log_set_handler(domain, kLevels, Quiet, nullptr);
    g_log_set_handler(nullptr, kLevels, Quiet, nullptr);
}

}  // namespace

void BusProbe::Start() {
    static BusProbe* probe = new BusProbe;  // never destroyed: callbacks may still be pending at exit
    probe->start();
}

void BusProbe::start() {
    if (BridgeRunning() || cancellable_ != nullptr)
        return;
    const char* direct = std::getenv("AT_SPI_BUS_ADDRESS");
    const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((direct == nullptr || *direct == '\0') && (session == nullptr || *session == '\0'))
        return;
    SilenceBusLibraries();
    cancellable_ = g_cancellable_new();
    giveUp_ = g_timeout_add(kGiveUpMs, OnGiveUp, this);
    if (direct != nullptr && *direct != '\0') {
        connectTo(direct);
        return;
    }
    g_dbus_connection_new_for_address(session,
                                      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                      nullptr, cancellable_, OnSession, this);
}

// Each callback is also called when the search was abandoned: it then finds no result and does nothing more.
void BusProbe::OnSession(GObject*, GAsyncResult* result, gpointer self) {
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, nullptr);
    if (connection == nullptr)
        return;  // no session bus: the give-up timer ends the search
    auto* probe = static_cast<BusProbe*>(self);
    probe->session_ = connection;
    g_dbus_connection_call(connection, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                           G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, probe->cancellable_,
                           OnAddress, probe);
}

void BusProbe::OnAddress(GObject* source, GAsyncResult* result, gpointer self) {
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if (reply == nullptr)
        return;
    const gchar* address = nullptr;
    g_variant_get(reply, "(&s)", &address);
    std::string found = address != nullptr ? address : "";
    g_variant_unref(reply);
    if (!found.empty())
        static_cast<BusProbe*>(self)->connectTo(found);
}

void BusProbe::connectTo(const std::string& address) {
    address_ = address;
    g_dbus_connection_new_for_address(address.c_str(),
                                      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                      nullptr, cancellable_, OnBus, this);
}

void BusProbe::OnBus(GObject*, GAsyncResult* result, gpointer self) {
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, nullptr);
    if (connection == nullptr)
        return;
    auto* probe = static_cast<BusProbe*>(self);
    probe->bus_ = connection;
    g_dbus_connection_call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
                           nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, probe->cancellable_,
                           OnRoundTrip, probe);
}

void BusProbe::OnRoundTrip(GObject* source, GAsyncResult* result, gpointer self) {
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if (reply == nullptr)
        return;
    g_variant_unref(reply);
    static_cast<BusProbe*>(self)->finish();
}

gboolean BusProbe::OnGiveUp(gpointer self) {
    auto* probe = static_cast<BusProbe*>(self);
    probe->giveUp_ = 0;
    probe->finish();
    return G_SOURCE_REMOVE;
}

void BusProbe::finish() {
    if (giveUp_ != 0) {
        g_source_remove(giveUp_);
        giveUp_ = 0;
    }
    const bool answered = bus_ != nullptr && !g_cancellable_is_cancelled(cancellable_);
    g_cancellable_cancel(cancellable_);
    g_clear_object(&cancellable_);
    g_clear_object(&session_);
    g_clear_object(&bus_);
    if (!answered || BridgeRunning())
        return;
    // The bridge reads the address from the environment and so skips its own, blocking, search.
    g_setenv("AT_SPI_BUS_ADDRESS", address_.c_str(), TRUE);
    BridgeRunning() = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
}

}  // namespace travik::a11y

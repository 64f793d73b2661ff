/*
 * Reads NetworkManager's state over D-Bus and turns it into InternetState flags. read makes two
 * blocking calls, each limited to two seconds. The first is GetAll on the manager's properties,
 * and without its State there is no reading. The second is ListConnections on the settings object,
 * and its failure only leaves connectionsConfigured false. flagsFor works on the finished Reading
 * alone and needs no bus.
 */
#include "platform/linux/NetworkManagerState.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace kv::platform::networkmanager {

namespace {

const QString service = u"org.freedesktop.NetworkManager"_s;
const QString managerPath = u"/org/freedesktop/NetworkManager"_s;
const QString settingsPath = u"/org/freedesktop/NetworkManager/Settings"_s;

// The online test runs on the main thread (tray hint, wizard start): a daemon that hangs
// must not freeze the window for D-Bus's default of 25 seconds.
constexpr int callTimeoutMs = 2000;

constexpr unsigned stateConnectedSite = 60;
constexpr unsigned stateConnectedGlobal = 70;

} // namespace

std::optional<Reading> read(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return std::nullopt;
    // QDBusConnection::call is not const, so a copy of the connection makes the calls.
    QDBusConnection connection = bus;

    QDBusMessage getAll =
        QDBusMessage::createMethodCall(service, managerPath, u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s);
    // The manager's properties live on an interface with the same name as the service.
    getAll << service;
    const QDBusMessage properties = connection.call(getAll, QDBus::Block, callTimeoutMs);
    if (properties.type() != QDBusMessage::ReplyMessage || properties.arguments().isEmpty())
        return std::nullopt;
    const QVariantMap values = qdbus_cast<QVariantMap>(properties.arguments().constFirst());
    if (!values.contains(u"State"_s))
        return std::nullopt;

    Reading reading;
    reading.state = values.value(u"State"_s).toUInt();
    reading.primaryConnectionType = values.value(u"PrimaryConnectionType"_s).toString();

    const QDBusMessage listCall = QDBusMessage::createMethodCall(
        service, settingsPath, u"org.freedesktop.NetworkManager.Settings"_s, u"ListConnections"_s);
    const QDBusMessage listed = connection.call(listCall, QDBus::Block, callTimeoutMs);
    if (listed.type() == QDBusMessage::ReplyMessage && !listed.arguments().isEmpty())
        reading.connectionsConfigured = !qdbus_cast<QList<QDBusObjectPath>>(listed.arguments().constFirst()).isEmpty();
    return reading;
}

InternetState::Flags flagsFor(const Reading& reading) {
    InternetState::Flags flags;
    const bool online = reading.state == stateConnectedSite || reading.state == stateConnectedGlobal;
    // Examples: state 40 with no profiles gives Offline alone; state 60 over 802-3-ethernet gives
    // Configured and Lan; state 70 over gsm gives Configured and Modem.
    if (reading.connectionsConfigured || online)
        flags |= InternetState::Configured;
    if (!online)
        return flags | InternetState::Offline;
    static const QStringList modemKinds{u"gsm"_s, u"cdma"_s, u"pppoe"_s, u"adsl"_s, u"bluetooth"_s};
    flags |= modemKinds.contains(reading.primaryConnectionType) ? InternetState::Modem : InternetState::Lan;
    return flags;
}

} // namespace kv::platform::networkmanager

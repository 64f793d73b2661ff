/*
 * Builds the list of connections the user can choose from and answers questions about the
 * monitored one. GetConnectionsList empties FConnectionEntries and refills it in two steps. LAN
 * adapters come from the adapter reader's keyed lines on NT, or from the adapter inventory's
 * instances on the 95 family. Then come phonebook entries. Each step logs its own failures under
 * its own prefix. ShowInterfaceName and adaptersFitting only read the entries, so they see the
 * last build; before any build they find nothing.
 */
#include "counter_app/core/connections/ConnectionList.h"

#include "counter_app/core/connections/NetcardWmi.h"
#include "counter_app/core/monitor/ConnectionNames.h"
#include "counter_app/core/outputs/ErrorLog.h"
#include "counter_app/core/outputs/InterfaceLabel.h"
#include "platform/AdapterInventory.h"
#include "platform/Phonebook.h"
#include "platform/Platform.h"

#include <exception>

namespace kv {

using platform::AdapterInstance;
using platform::AdapterValue;
using AdapterClass = platform::AdapterInventory::AdapterClass;

namespace {
// The prefix tells the LAN step's log lines apart from the dial-up step's.
const QString lanPrefix = QStringLiteral("[T_dm.GetConnectionsList : Get the LAN list] ");
const QString dialUpPrefix = QStringLiteral("[T_dm.GetConnectionsList : Get the VPN/DUN list] ");

// Descriptions, connection names and adapter types are kept without surrounding blanks, so a stray
// blank from the system does not make a stored name miss its adapter.
QString trimmed(const QString& text) {
    return ConnectionNames::trimmed(text).toString();
}

// What the 95 family's adapter list tells of one adapter.
struct TcpIpAdapter {
    QString name; // the adapter description, trimmed
    bool ethernet = false;
    QStringList addresses;
};

// Any of description, addresses or index unreadable fails the whole adapter. A description that is
// not text, or addresses that are not a text array, leave the field empty instead, which
// addLanEntries95 then skips.
Result<TcpIpAdapter> tcpIpAdapter(const AdapterInstance& configuration, const QList<AdapterInstance>& adapters) {
    const Result<AdapterValue> description = configuration.property(QStringLiteral("Description"));
    const Result<AdapterValue> addresses = configuration.property(QStringLiteral("IPAddress"));
    const Result<AdapterValue> index = configuration.property(QStringLiteral("Index"));
    if (!description || !addresses || !index)
        return Error::failed(QStringLiteral("The adapter cannot be read"));
    TcpIpAdapter adapter;
    if (description->type() == AdapterValue::Type::Text)
        adapter.name = trimmed(description->toText());
    if (addresses->type() == AdapterValue::Type::TextArray)
        adapter.addresses = addresses->toTextArray();
    // The configuration and the adapter are joined by Index; the first adapter with an equal index
    // decides, and none leaves ethernet false.
    for (const AdapterInstance& candidate : adapters) {
        const Result<AdapterValue> candidateIndex = candidate.property(QStringLiteral("Index"));
        if (candidateIndex && *candidateIndex == *index) {
            const Result<AdapterValue> typeId = candidate.property(QStringLiteral("AdapterTypeID"));
            adapter.ethernet = typeId && typeId->type() == AdapterValue::Type::Integer && typeId->toInteger() == 0;
            break;
        }
    }
    return adapter;
}
} // namespace

ConnectionList::ConnectionList(const platform::Platform& platform, ErrorLog& log, OSVersionClass osVersionClass,
                               WindowsVersionClass windowsVersionClass)
    : m_platform(platform)
    , m_log(log)
    , m_osVersionClass(osVersionClass)
    , m_windowsVersionClass(windowsVersionClass) {
}

ConnectionList::~ConnectionList() = default;

void ConnectionList::GetConnectionsList(quint8 mode) {
    // Emptied first, so entries of an earlier build are gone even when both steps fail. A mode of
    // 2 passes neither test below and leaves the list empty.
    FConnectionEntries.clear();
    if (mode == LanOnly || mode == LanAndDialUp) {
        // Entries added before a failure stay; the dial-up step runs all the same.
        try {
            if (m_osVersionClass.isNinetyFiveFamily())
                addLanEntries95();
            else
                addLanEntriesNt();
        } catch (const std::exception& e) {
            m_log.LogError(lanPrefix + QString::fromLocal8Bit(e.what()));
        }
    }
    if (mode == DialUpOnly || mode == LanAndDialUp) {
        try {
            addDialUpEntries();
        } catch (const std::exception& e) {
            m_log.LogError(dialUpPrefix + QString::fromLocal8Bit(e.what()));
        }
    }
}

void ConnectionList::addLanEntriesNt() {
    // One call joins each configuration with its adapter's lines; if it fails, nothing of the LAN
    // is listed and the dial-up step still runs.
    const Result<KeyedList> configurations = NetcardWmi(m_platform, m_windowsVersionClass).GetAdapterConfigurations();
    if (!configurations) {
        m_log.LogError(lanPrefix + configurations.error().message);
        return;
    }
    for (const KeyedList::Entry& entry : *configurations) {
        const QString adapterType = trimmed(KeyedList::value(entry.lines, u"AdapterType"));
        const QString connectionName = trimmed(KeyedList::value(entry.lines, u"NetConnectionID"));
        // Adapters without a connection of their own (miniports, loopback) are not offered.
        if (adapterType.isEmpty() || connectionName.isEmpty())
            continue;
        // Only the first address, IPAddress0, is kept, untrimmed and empty when the adapter has
        // none. The trimmed description is what a stored LAN name is matched against.
        FConnectionEntries.push_back(
            TConnectionEntry::Create(connectionName, trimmed(KeyedList::value(entry.lines, u"AdapterDescription")),
                                     KeyedList::value(entry.lines, u"IPAddress0"), TConnectionEntry::Lan));
    }
}

void ConnectionList::addLanEntries95() {
    platform::AdapterInventory& inventory = m_platform.adapterInventory();
    const Result<QList<AdapterInstance>> adapters = inventory.instances(AdapterClass::Win32_NetworkAdapter);
    if (!adapters) {
        m_log.LogError(lanPrefix + adapters.error().message);
        return;
    }
    // Both lists are needed for the join, so either failing ends the step with one log line.
    const Result<QList<AdapterInstance>> configurations =
        inventory.instances(AdapterClass::Win32_NetworkAdapterConfiguration);
    if (!configurations) {
        m_log.LogError(lanPrefix + configurations.error().message);
        return;
    }
    for (const AdapterInstance& configuration : *configurations) {
        // A fault with one adapter skips just that one, silently. An adapter without any
        // address is such a fault; one still waiting for its address shows 0.0.0.0.
        const Result<TcpIpAdapter> adapter = tcpIpAdapter(configuration, *adapters);
        if (!adapter || adapter->name.isEmpty() || adapter->addresses.isEmpty() ||
            adapter->addresses.first() == QLatin1StringView("0.0.0.0") || !adapter->ethernet)
            continue;
        // Here the description serves as both name and device, so on the 95 family the label shows
        // the description.
        FConnectionEntries.push_back(
            TConnectionEntry::Create(adapter->name, adapter->name, adapter->addresses.first(), TConnectionEntry::Lan));
    }
}

void ConnectionList::addDialUpEntries() {
    const platform::Phonebook& phonebook = m_platform.phonebook();
    if (!phonebook.isAvailable())
        return;
    // An unreadable phonebook lists nothing, and an unreadable entry is offered with no
    // device: neither is worth a log line.
    const QStringList names = phonebook.entryNames().valueOr(QStringList());
    // Names are used as the phonebook gives them, untrimmed, and a dial-up entry is stored by its
    // name.
    for (const QString& name : names) {
        const platform::Phonebook::EntryProperties properties =
            phonebook.entryProperties(name).valueOr(platform::Phonebook::EntryProperties());
        // Tunnels run over a LAN connection that is counted already.
        if (ConnectionNames::sameText(properties.deviceType, u"vpn"))
            continue;
        FConnectionEntries.push_back(
            TConnectionEntry::Create(name, properties.deviceName, QString(), TConnectionEntry::DialUp));
    }
}

void ConnectionList::ShowInterfaceName(const QString& monitorConnectionName, int monitorConnectionType,
                                       InterfaceLabel& label) const {
    // Any type other than LAN, dial-up or an unknown value, shows the stored name as it is, an
    // empty one included.
    if (monitorConnectionType != TConnectionEntry::Lan) {
        label.setInterfaceText(monitorConnectionName);
        return;
    }
    // Nothing monitored names no entry, not even one whose device is empty too.
    if (monitorConnectionName.isEmpty())
        return;
    // The first entry whose device matches wins.
    for (const auto& entry : FConnectionEntries) {
        if (ConnectionNames::sameName(entry->Device, monitorConnectionName)) {
            label.setInterfaceText(entry->Name);
            return;
        }
    }
}

QStringList ConnectionList::adaptersFitting(const QString& monitorConnectionName) const {
    QStringList fitting;
    // A name that is empty after trimming fits nothing, so an unset connection never fits
    // adapters.
    const QString stored = trimmed(monitorConnectionName);
    if (stored.isEmpty())
        return fitting;
    for (const auto& entry : FConnectionEntries) {
        if (entry->Kind != TConnectionEntry::Lan)
            continue;
        // Example: stored "NIC X", entries named "LAN 1" and "LAN 2" with devices "NIC X (LAN 1)"
        // and "NIC X (LAN 2)". Both fit through ofModel, so two descriptions come back, neither
        // equal to the stored name.
        const QString ofModel = stored + QStringLiteral(" (") + entry->Name + QLatin1Char(')');
        if (ConnectionNames::sameName(entry->Device, stored) || ConnectionNames::sameName(entry->Device, ofModel))
            fitting.append(entry->Device);
    }
    return fitting;
}

} // namespace kv

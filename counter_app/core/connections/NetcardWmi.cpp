#include "counter_app/core/connections/NetcardWmi.h"

#include "platform/AdapterInventory.h"
#include "platform/Platform.h"
#include "platform/registry/Registry.h"

#include <array>
#include <optional>

namespace kv {

using platform::AdapterInstance;
using platform::AdapterValue;
using AdapterClass = platform::AdapterInventory::AdapterClass;

namespace {
// The adapter's properties in the order their lines are written.
constexpr std::array<const char*, 36> adapterProperties = {
    "AdapterType",
    "AdapterTypeID",
    "AutoSense",
    "Availability",
    "Caption",
    "ConfigManagerErrorCode",
    "ConfigManagerUserConfig",
    "CreationClassName",
    "Description",
    "DeviceID",
    "ErrorCleared",
    "ErrorDescription",
    "Index",
    "InstallDate",
    "Installed",
    "LastErrorCode",
    "MACAddress",
    "Manufacturer",
    "MaxNumberControlled",
    "MaxSpeed",
    "Name",
    "NetConnectionID",
    "NetConnectionStatus",
    "NetworkAddresses",
    "PermanentAddress",
    "PNPDeviceID",
    "PowerManagementCapabilities",
    "PowerManagementSupported",
    "ProductName",
    "ServiceName",
    "Speed",
    "Status",
    "StatusInfo",
    "SystemCreationClassName",
    "SystemName",
    "TimeOfLastReset",
};

// Adapters often lack these, so losing one of them must not cost the lines after it.
bool hasOwnGuard(QLatin1StringView name) {
    return name == QLatin1StringView("AdapterTypeID") || name == QLatin1StringView("NetConnectionID") ||
           name == QLatin1StringView("NetConnectionStatus");
}

bool isArrayProperty(QLatin1StringView name) {
    return name == QLatin1StringView("NetworkAddresses") || name == QLatin1StringView("PowerManagementCapabilities");
}

// A value as the text after "=". A list where one value is expected cannot be written.
Result<QString> valueText(const AdapterValue& value) {
    switch (value.type()) {
    case AdapterValue::Type::Null:
        return QString();
    case AdapterValue::Type::Text:
        return value.toText();
    case AdapterValue::Type::Integer:
        return QString::number(value.toInteger());
    case AdapterValue::Type::Boolean:
        return value.toBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case AdapterValue::Type::TextArray:
        break;
    }
    return Error::wrongType(QStringLiteral("A list of values cannot be written as one value"));
}

Result<QString> propertyText(const AdapterInstance& instance, const QString& property) {
    const Result<AdapterValue> value = instance.property(property);
    if (!value)
        return value.error();
    return valueText(*value);
}

// Appends "lineName=value"; false when the property cannot be read or written as text.
bool appendLine(QStringList& lines, const AdapterInstance& instance, const QString& property, const QString& lineName) {
    const Result<QString> text = propertyText(instance, property);
    if (!text)
        return false;
    lines.append(lineName + QLatin1Char('=') + *text);
    return true;
}

bool appendLine(QStringList& lines, const AdapterInstance& instance, const QString& property) {
    return appendLine(lines, instance, property, property);
}

// One line per element, named by the property and the element's index. A value that is no
// list (null, usually) has no elements.
bool appendArray(QStringList& lines, const AdapterInstance& instance, const QString& property) {
    const Result<AdapterValue> value = instance.property(property);
    if (!value)
        return false;
    if (value->type() != AdapterValue::Type::TextArray)
        return true;
    const QStringList& elements = value->toTextArray();
    for (qsizetype i = 0; i < elements.size(); ++i)
        lines.append(property + QString::number(i) + QLatin1Char('=') + elements.at(i));
    return true;
}

// The key of an instance: its index as text. None when the index cannot be read or is null.
std::optional<QString> indexKey(const AdapterInstance& instance) {
    const Result<AdapterValue> index = instance.property(QStringLiteral("Index"));
    if (!index || index->isNull())
        return std::nullopt;
    const Result<QString> text = valueText(*index);
    if (!text)
        return std::nullopt;
    return *text;
}
} // namespace

NetcardWmi::NetcardWmi(const platform::Platform& platform, WindowsVersionClass windowsVersionClass)
    : m_platform(platform)
    , m_windowsVersionClass(windowsVersionClass) {
}

Result<KeyedList> NetcardWmi::GetNetworkAdapters() const {
    const Result<QList<AdapterInstance>> adapters =
        m_platform.adapterInventory().instances(AdapterClass::Win32_NetworkAdapter);
    if (!adapters)
        return adapters.error();
    KeyedList result;
    for (const AdapterInstance& adapter : *adapters) {
        const std::optional<QString> key = indexKey(adapter);
        if (!key)
            continue;
        // The entry exists before its first line, so an adapter whose first property
        // fails is still listed, without lines.
        QStringList& lines = result.append(*key).lines;
        for (const char* name : adapterProperties) {
            const QLatin1StringView latin(name);
            const QString property(latin);
            if (isArrayProperty(latin)) {
                if (!appendArray(lines, adapter, property))
                    break;
            } else if (!appendLine(lines, adapter, property) && !hasOwnGuard(latin)) {
                break;
            }
        }
    }
    return result;
}

Result<KeyedList> NetcardWmi::GetAdapterConfigurations() const {
    const Result<KeyedList> adapters = GetNetworkAdapters();
    if (!adapters)
        return adapters.error();
    const Result<QList<AdapterInstance>> configurations =
        m_platform.adapterInventory().instances(AdapterClass::Win32_NetworkAdapterConfiguration);
    if (!configurations)
        return configurations.error();
    KeyedList result;
    for (const AdapterInstance& configuration : *configurations) {
        const std::optional<QString> key = indexKey(configuration);
        if (!key)
            continue;
        const KeyedList::Entry* adapter = adapters->find(*key);
        if (adapter == nullptr)
            continue;
        QStringList& lines = result.append(*key).lines;
        lines = adapter->lines;
        fillConfiguration(lines, configuration);
    }
    return result;
}

void NetcardWmi::fillConfiguration(QStringList& lines, const AdapterInstance& configuration) const {
    for (const QString& array :
         {QStringLiteral("IPAddress"), QStringLiteral("DefaultIPGateway"), QStringLiteral("IPSubnet")}) {
        if (!appendArray(lines, configuration, array))
            return;
    }
    if (!appendLine(lines, configuration, QStringLiteral("DHCPEnabled")) ||
        !appendLine(lines, configuration, QStringLiteral("SettingID")) ||
        !appendLine(lines, configuration, QStringLiteral("Description"), QStringLiteral("AdapterDescription")))
        return;
    // One guard for both: a failed address also loses the IP switch, and the version lines
    // follow either way.
    if (appendLine(lines, configuration, QStringLiteral("MACAddress")))
        appendLine(lines, configuration, QStringLiteral("IPEnabled"));

    const QString netConnectionId = QStringLiteral("NetConnectionID=");
    const QString adapterType = QStringLiteral("AdapterType=");
    switch (m_windowsVersionClass.value()) {
    case WindowsVersionClass::Windows2000: {
        // Windows 2000 keeps the connection name only in the registry, under the
        // configuration's setting id.
        const Result<QString> settingId = propertyText(configuration, QStringLiteral("SettingID"));
        if (!settingId)
            return;
        lines.append(netConnectionId + registryConnectionName(*settingId));
        lines.append(adapterType + KeyedList::value(lines, u"AdapterType"));
        break;
    }
    case WindowsVersionClass::WindowsXP:
    case WindowsVersionClass::Version60: {
        const QString name = KeyedList::value(lines, u"NetConnectionID");
        lines.append(netConnectionId + name);
        lines.append(adapterType + KeyedList::value(lines, u"AdapterType"));
        break;
    }
    default:
        break;
    }
}

QString NetcardWmi::registryConnectionName(const QString& settingId) const {
    // A setting id is one key name; one with a backslash would lead elsewhere in the hive.
    if (settingId.contains(QLatin1Char('\\')))
        return QString();
    const QString path =
        QStringLiteral("System\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\%1"
                       "\\Connection")
            .arg(settingId);
    platform::Registry registry(m_platform, platform::Hive::LocalMachine);
    if (!registry.keyExists(path) || !registry.openKeyReadOnly(path))
        return QString();
    QString name;
    if (registry.valueExists(QStringLiteral("Name")))
        name = registry.readString(QStringLiteral("Name")).valueOr(QString());
    registry.closeKey();
    return name;
}

} // namespace kv

#include "updater_app/core/machine/DirectMachineStateWriter.h"

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/registry/Registry.h"
#include "updater_app/core/base/DayCount.h"
#include "updater_app/core/base/GuidText.h"
#include "updater_app/core/base/UpdaterKeys.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/config/ConfigDocument.h"
#include "updater_app/core/config/ConfigFetch.h"
#include "updater_app/core/config/LocalConfigCopy.h"
#include "updater_app/core/config/UpdaterSettings.h"

namespace kv::updater {

using platform::Hive;
using platform::Registry;

DirectMachineStateWriter::DirectMachineStateWriter(platform::Platform& platform, QString appDir)
    : m_platform(platform)
    , m_appDir(std::move(appDir)) {
}

// The key is opened, not created: it exists once the updater has registered itself or
// fetched its configuration, and a check recorded before that has nothing to belong to.
Result<void> DirectMachineStateWriter::recordLastUpdate() {
    Registry machine(m_platform, Hive::LocalMachine);
    if (Result<void> open = machine.openKey(keys::machineKey, false); !open)
        return open;
    return machine.writeBinary(keys::lastupdate, DayCount::encode(DayCount::fromDateTime(m_platform.clock().now())));
}

Result<QString> DirectMachineStateWriter::ensureClientId() {
    Registry machine(m_platform, Hive::LocalMachine);
    if (Result<void> open = machine.openKey(keys::machineKey, false); !open)
        return open.error();
    const Result<QString> stored = machine.readString(keys::clientid);
    if (stored && isBracedGuid(*stored))
        return *stored;
    if (!stored && stored.error().code != Error::Code::NotFound)
        qCWarning(lcUpdater) << "replacing the unreadable clientid:" << stored.error().message;
    const QString id = NewGuidString();
    if (Result<void> write = machine.writeString(keys::clientid, id); !write)
        return write.error();
    return id;
}

Result<QString> DirectMachineStateWriter::configAddress(ConfigAddress address) {
    Registry machine(m_platform, Hive::LocalMachine);
    if (Result<void> open = machine.openKey(keys::machineKey, true); !open)
        return open.error();
    Result<QString> configured = machine.readString(keys::httpcfgfile);
    if (!configured && configured.error().code != Error::Code::NotFound)
        return configured.error();
    QString result = configured ? *configured : QString();
    if (result.isEmpty() && address == ConfigAddress::ConfiguredOrDefault)
        result = UpdaterSettings::load(m_platform).DefaultConfigAddress();
    if (result.isEmpty())
        return Error::failed(QStringLiteral("Error: URL empty"));
    return result;
}

// The copy is replaced only by a document that parses, and in one step, so a server that
// answers with an error page, a transfer cut short or a crash midway never costs the
// updater the configuration it had.
Result<void> DirectMachineStateWriter::refreshConfigCopy(ConfigAddress address) {
    const Result<QString> from = configAddress(address);
    if (!from)
        return from.error();
    const DocumentLimits limits = DocumentLimits::load(m_platform);
    const Result<QByteArray> text = ConfigFetch::fetch(*from, m_platform.http(), limits);
    if (!text)
        return text.error();
    if (const Result<ServiceAddresses> parsed = ConfigDocument::parse(*text, limits); !parsed) {
        qCWarning(lcUpdater) << "refusing the configuration from" << *from << ":" << parsed.error().message;
        return parsed.error();
    }
    // NotFound is kept for a document that is no configuration: a missing folder is a failed write.
    if (Result<void> written = platform::replaceFileAtomically(LocalConfigCopy(m_appDir, limits).path(), *text, 0644);
        !written)
        return Error::io(written.error().message);
    return {};
}

} // namespace kv::updater

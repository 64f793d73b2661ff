/*
 * Carries out each machine write by running a privileged helper through elevation with one verb
 * argument and judging its exit code. ensureClientId reads the id back from the machine hive once
 * the helper succeeds, and refreshConfigCopy picks one of two verbs by address mode.
 */
#include "updater_app/core/machine/ElevatedMachineStateWriter.h"

#include "platform/Elevation.h"
#include "platform/Platform.h"
#include "platform/registry/Registry.h"
#include "updater_app/core/base/GuidText.h"
#include "updater_app/core/base/UpdaterKeys.h"

namespace kv::updater {

const QString ElevatedMachineStateWriter::helperName = QStringLiteral("kvupdate-machine-state");

ElevatedMachineStateWriter::ElevatedMachineStateWriter(platform::Platform& platform, QString appDir)
    : m_platform(platform)
    , m_helper(std::move(appDir) + helperName) {
}

Result<void> ElevatedMachineStateWriter::ask(MachineStateVerb::Verb verb) {
    const Result<int> exitCode = m_platform.elevation().runElevated(m_helper, {MachineStateVerb::name(verb)});
    if (!exitCode)
        return exitCode.error();
    // A helper that started but exited with anything but Done becomes a failed error naming the
    // verb and code.
    if (*exitCode != MachineStateVerb::Done)
        return Error::failed(QStringLiteral("%1 %2 failed with exit code %3")
                                 .arg(m_helper, MachineStateVerb::name(verb))
                                 .arg(*exitCode));
    return {};
}

Result<void> ElevatedMachineStateWriter::recordLastUpdate() {
    return ask(MachineStateVerb::Verb::RecordLastUpdate);
}

// The helper writes the id; everyone may read the machine hive, so it is read back here.
Result<QString> ElevatedMachineStateWriter::ensureClientId() {
    if (Result<void> asked = ask(MachineStateVerb::Verb::CreateClientId); !asked)
        return asked.error();
    platform::Registry machine(m_platform, platform::Hive::LocalMachine);
    if (Result<void> opened = machine.openKeyReadOnly(keys::machineKey); !opened)
        return opened.error();
    Result<QString> id = machine.readString(keys::clientid);
    // A read error passes through unchanged; a present value that is no braced GUID is refused.
    if (id && !isBracedGuid(*id))
        return Error::badFormat(QStringLiteral("the stored client id is not a GUID: %1").arg(*id));
    return id;
}

Result<void> ElevatedMachineStateWriter::refreshConfigCopy(ConfigAddress address) {
    return ask(address == ConfigAddress::Configured ? MachineStateVerb::Verb::RefreshConfigCopy
                                                    : MachineStateVerb::Verb::RefreshConfigCopyOrDefault);
}

} // namespace kv::updater

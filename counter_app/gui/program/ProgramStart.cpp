#include "counter_app/gui/program/ProgramStart.h"

#include "counter_app/core/monitor/ConnectionNames.h"
#include "counter_app/core/outputs/ErrorLog.h"
#include "counter_app/core/settings/StoredConnectionType.h"
#include "platform/Dialogs.h"
#include "platform/NamedMutex.h"
#include "platform/Platform.h"
#include "platform/registry/Registry.h"

namespace kv {

const QString ProgramStart::MachineKey = QStringLiteral("Software\\Solwen\\Solwen brimlet");
const QString ProgramStart::ProbeValue = QStringLiteral("test");
const QString ProgramStart::MutexName = QStringLiteral("SolwenbrimletMutex");
const QString ProgramStart::NotConfiguredText =
    QStringLiteral("The application is not configured at the moment.\rPlease contact your administrator.");

bool ProgramStart::WriteProbe(platform::Registry& machine) {
    if (!machine.openKey(QLatin1Char('\\') + MachineKey, true))
        return false;
    if (machine.currentPath().compare(MachineKey, Qt::CaseInsensitive) != 0)
        return false;
    if (!machine.writeInteger(ProbeValue, 1))
        return false;
    const bool readBack = machine.readInteger(ProbeValue).valueOr(0) == 1;
    // Written, so it goes again, also when it did not read back: the probe leaves nothing
    // behind in the administrator's key.
    [[maybe_unused]] const auto deleted = machine.deleteValue(ProbeValue);
    return readBack;
}

QString ProgramStart::configuredConnection(platform::Registry& machine, ErrorLog& log) {
    machine.closeKey();
    // A key that cannot be opened holds no value: the reads below then fail as well.
    [[maybe_unused]] const auto opened = machine.openKeyReadOnly(QLatin1Char('\\') + MachineKey);
    // A value of another type counts as absent, as the settings take it.
    const Result<qint32> type = machine.readInteger(QStringLiteral("MonitorConnectionType"));
    if (type && !StoredConnectionType::known(quint32(*type))) {
        log.LogError(QStringLiteral("[Program start] ") + StoredConnectionType::notConfiguredMessage(quint32(*type)));
        return {};
    }
    const QString name = machine.readString(QStringLiteral("MonitorConnectionName")).valueOr(QString());
    return ConnectionNames::trimmed(name).toString();
}

ProgramStart::Outcome ProgramStart::run(platform::Platform& platform, ErrorLog& log) {
    Outcome outcome;
    {
        platform::Registry machine(platform, platform::Hive::LocalMachine);
        outcome.machineSettingsWritable = WriteProbe(machine);
        if (!outcome.machineSettingsWritable && configuredConnection(machine, log).isEmpty()) {
            platform::DialogRequest box;
            box.kind = platform::DialogKind::Information;
            box.title = QStringLiteral("kvbrimlet");
            box.text = NotConfiguredText;
            box.buttons = {platform::DialogButton::Ok};
            platform.dialogs().ask(box);
            outcome.exitCode = 0;
            return outcome;
        }
    }
    outcome.mutex = platform.mutexes().tryAcquire(MutexName);
    if (!outcome.mutex)
        return outcome; // another instance runs in this session: end silently
    outcome.run = true;
    return outcome;
}

} // namespace kv

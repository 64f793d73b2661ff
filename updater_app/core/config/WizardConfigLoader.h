#pragma once

#include "platform/Dialogs.h"
#include "updater_app/core/config/ConfigLoading.h"
#include "updater_app/core/config/DocumentLimits.h"
#include "updater_app/core/config/LocalConfigCopy.h"
#include "updater_app/core/config/ServiceAddresses.h"

#include <QDomDocument>
#include <QString>

namespace kv::platform {
class InternetState;
} // namespace kv::platform

namespace kv::updater {

class MachineStateWriter;

// The wizard's configuration loader (the work of T_main.EnsureConfig, LoadRemoteConfig and
// ParseConfig): loads the local copy into the data module's document, fetches the document
// when there is no copy, asks the user to connect while offline in wizard mode, and fills
// the addresses. Failures come back as the message texts of the wizard form.
class WizardConfigLoader final {
    Q_DISABLE_COPY_MOVE(WizardConfigLoader)

public:
    // document and addresses belong to the data module; appDir is the executable's folder.
    WizardConfigLoader(MachineStateWriter& writer, platform::InternetState& internet, platform::Dialogs& dialogs,
                       const QString& appDir, const DocumentLimits& limits, QDomDocument& document,
                       ServiceAddresses& addresses);

    // True when the document is loaded and parsed. Otherwise ErrorText holds the message
    // for the user, or stays empty when the user cancelled the prompt to connect (or,
    // opened from the tray, when offline).
    bool EnsureConfig(bool FromTray, QString& ErrorText);
    // Fetches the document, has it stored as the local copy and loads it. Also run by the
    // first page's connection worker, on its thread, while the main thread keeps off.
    bool LoadRemoteConfig();
    // Fills the addresses from the loaded document; they stay as they were when it fails.
    bool ParseConfig();

    // The wizard's offline prompt: Retry repeats the online test, anything else gives up.
    static platform::DialogRequest offlinePrompt();

private:
    ConfigLoading::Fetched fetch();

    MachineStateWriter& m_writer;
    platform::InternetState& m_internet;
    platform::Dialogs& m_dialogs;
    LocalConfigCopy m_copy;
    QDomDocument& m_XMLDocument;
    ServiceAddresses& m_addresses;
};

} // namespace kv::updater

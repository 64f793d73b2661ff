/*
 * Loads the wizard's configuration into the data module's document and addresses, turning each
 * failure into the text the wizard shows. EnsureConfig uses the local copy when it exists.
 * Otherwise it loops: online it fetches once; offline it either stops quietly when opened from the
 * tray or asks the user to retry. Fetches go only to the Configured address, and a document that
 * fails to parse has its copy deleted.
 */
#include "updater_app/core/config/WizardConfigLoader.h"

#include "components/i18n/LanguageDispatcher.h"
#include "platform/InternetState.h"
#include "updater_app/core/base/FillTemplate.h"
#include "updater_app/core/base/MachineStateWriter.h"
#include "updater_app/core/base/UpdaterLog.h"

namespace kv::updater {

namespace {

using platform::DialogButton;

const QString productName = QStringLiteral("kvliveupdate");
const QString contactName = QStringLiteral("Solwen");
// The updater joins the lines of a message with a carriage return alone.
constexpr QChar CR = u'\r';

// Builds four lines joined by CR, with an empty line after the second. The first line carries the
// product name and the last the contact name.
QString cannotUpdateText() {
    return fillTemplate("T_main.IDS_2", {productName}) + CR + kv::tr("T_main.IDS_3") + CR + CR +
           kv::tr("T_main.IDS_4") + CR + fillTemplate("T_main.IDS_5", {contactName});
}

} // namespace

WizardConfigLoader::WizardConfigLoader(MachineStateWriter& writer, platform::InternetState& internet,
                                       platform::Dialogs& dialogs, const QString& appDir, const DocumentLimits& limits,
                                       QDomDocument& document, ServiceAddresses& addresses)
    : m_writer(writer)
    , m_internet(internet)
    , m_dialogs(dialogs)
    , m_copy(appDir, limits)
    , m_XMLDocument(document)
    , m_addresses(addresses) {
}

platform::DialogRequest WizardConfigLoader::offlinePrompt() {
    platform::DialogRequest prompt;
    prompt.kind = platform::DialogKind::Information;
    prompt.title = kv::tr("T_main.MsgDlgInformation");
    prompt.text = productName + kv::tr("T_main.IDS_8") + CR + kv::tr("T_main.IDS_9");
    prompt.buttons = {DialogButton::Retry, DialogButton::Cancel};
    prompt.captions = {{DialogButton::Retry, kv::tr("T_main.MsgDlgRetry")},
                       {DialogButton::Cancel, kv::tr("T_main.MsgDlgCancel")}};
    return prompt;
}

bool WizardConfigLoader::EnsureConfig(bool FromTray, QString& ErrorText) {
    if (m_copy.exists()) {
        Result<QDomDocument> document = m_copy.load();
        if (!document) {
            qCWarning(lcUpdater) << "deleting the configuration copy:" << document.error().message;
            ErrorText = kv::tr("T_main.IDS_1");
            m_copy.remove();
            return false;
        }
        m_XMLDocument = std::move(*document);
    } else {
        // The loop repeats only after Retry at the offline prompt, and each pass tests the
        // connection again. An online pass never repeats: it either breaks out with a loaded
        // document or returns.
        for (;;) {
            if (m_internet.isOnline()) {
                const ConfigLoading::Fetched fetched = fetch();
                if (fetched == ConfigLoading::Fetched::Loaded)
                    break;
                // A document that came but names no service is a fault of the configuration, not
                // of the connection; it never replaced a copy.
                ErrorText =
                    fetched == ConfigLoading::Fetched::NoConfiguration ? kv::tr("T_main.IDS_6") : cannotUpdateText();
                return false;
            }
            // Opened from the tray, an offline machine ends the attempt with ErrorText untouched.
            if (FromTray)
                return false;
            if (m_dialogs.ask(offlinePrompt()) != DialogButton::Retry) {
                // An empty text is how the caller learns that the user cancelled, so no message is
                // shown.
                ErrorText.clear();
                return false;
            }
        }
    }
    if (ParseConfig())
        return true;
    ErrorText = kv::tr("T_main.IDS_6");
    // Deleting the copy, found earlier or just stored, means the next attempt fetches again
    // instead of refusing the same document.
    m_copy.remove();
    return false;
}

bool WizardConfigLoader::LoadRemoteConfig() {
    return fetch() == ConfigLoading::Fetched::Loaded;
}

ConfigLoading::Fetched WizardConfigLoader::fetch() {
    return ConfigLoading::fetchCopy(m_writer, MachineStateWriter::ConfigAddress::Configured, m_copy, m_XMLDocument);
}

bool WizardConfigLoader::ParseConfig() {
    return ConfigLoading::parse(m_XMLDocument, m_addresses);
}

} // namespace kv::updater

#pragma once

#include "components/i18n/LanguageDispatcher.h"
#include "platform/Result.h"
#include "updater_app/core/config/ServiceAddresses.h"
#include "updater_app/core/config/UpdaterSettings.h"
#include "updater_app/core/machine/RegisteredApplication.h"

#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

class Ikvupdater;
class LanguageMenuView;
class MachineStateWriter;

// The updater's data module: the one object every part of the updater reaches. It holds
// the working XML document, the language dispatcher of all forms, the current service
// addresses, the update-information documents of a wizard run and the folders behind the
// install engine's path macros, and reads and writes the updater's registry values. The
// machine-wide writes go through a MachineStateWriter, so the same module works in the
// wizard (root) and in the tray program of an ordinary user.
class T_dm final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_dm)

public:
    enum Language { German = 1, English, French, Italian, Slovenian };

    // The five languages in the dispatcher's order, each with the compiled texts of the
    // updater's forms.
    static QList<LanguageDispatcher::Language> languages();

    T_dm(platform::Platform& platform, MachineStateWriter& writer, QObject* parent = nullptr);
    ~T_dm() override;

    // Reads the folders (Windows, system, Fonts). Run once after construction.
    void DataModuleCreate();

    // The last completed weekly check; 30 December 1899 00:00 when none is recorded or the
    // stored value is damaged.
    QDateTime GetLastUpdate() const;
    // Records now as the last completed weekly check.
    Result<void> SetLastUpdate();
    // The installation's client id, made and stored on first use or when the stored one is
    // not a braced GUID.
    Result<QString> GetClientID();
    // The stored language, 1 when none (or a damaged one) is stored.
    int GetLanguage() const;
    // Stores the language, ticks the wizard's menu item and switches every form.
    Result<void> SetLanguage(qint32 language);

    // The wizard form's language menu while the wizard exists, else nullptr.
    void setLanguageMenu(LanguageMenuView* menu) { m_languageMenu = menu; }

    LanguageDispatcher& siLangDispatcher() { return m_siLangDispatcher; }
    QDomDocument& XMLDocument() { return m_XMLDocument; }
    // The program's one set of defWSDL, defURL and defHTTP: DefaultWSDLAddress until a
    // configuration is parsed, then as the last one parsed gave them, whether the tray form's
    // loader, the wizard's or its connection worker fetched it.
    ServiceAddresses& addresses() { return m_addresses; }
    // The web-service proxy of the wizard's connection; empty until the first page connected.
    const std::shared_ptr<Ikvupdater>& Service() const { return m_Service; }
    void setService(std::shared_ptr<Ikvupdater> service) { m_Service = std::move(service); }
    const UpdaterSettings& settings() const { return m_settings; }
    // The applications under the updater's machine-wide key, in the registry's order.
    Result<QList<RegisteredApplication>> applications() const;

    // One update-information document per queried application, as the lines the service
    // returned, in the order of the first page's application list.
    QList<QStringList>& UpdateInfoLists() { return m_UpdateInfoLists; }
    const QString& WindowsDir() const { return m_WindowsDir; } // the %windows% macro
    const QString& FontsDir() const { return m_FontsDir; }     // the %font% macro
    const QString& SystemDir() const { return m_SystemDir; }   // the %system% macro

private:
    platform::Platform& m_platform;
    MachineStateWriter& m_writer;
    LanguageMenuView* m_languageMenu = nullptr;
    LanguageDispatcher m_siLangDispatcher;
    QDomDocument m_XMLDocument;
    UpdaterSettings m_settings;
    ServiceAddresses m_addresses;
    std::shared_ptr<Ikvupdater> m_Service;
    QList<QStringList> m_UpdateInfoLists;
    QString m_WindowsDir;
    QString m_FontsDir;
    QString m_SystemDir;
};

} // namespace kv::updater

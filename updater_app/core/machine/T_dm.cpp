#include "updater_app/core/machine/T_dm.h"

#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "platform/registry/Registry.h"
#include "updater_app/core/base/DayCount.h"
#include "updater_app/core/base/GuidText.h"
#include "updater_app/core/base/MachineStateWriter.h"
#include "updater_app/core/base/UpdaterKeys.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/machine/LanguageMenuView.h"

#include <QDir>

namespace kv::updater {

using platform::Hive;
using platform::Registry;

namespace {

// The forms whose texts switch with the language, by the prefix of their translation files.
const QStringList translatedForms = {QStringLiteral("kvupdate_main"),     QStringLiteral("kvupdate_start"),
                                     QStringLiteral("kvupdate_update"),   QStringLiteral("kvupdate_listupdates"),
                                     QStringLiteral("kvupdate_listapps"), QStringLiteral("kvupdate_summary"),
                                     QStringLiteral("kvupdate_infoueber")};

QString withoutTrailingSeparator(const QString& path) {
    return path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')) ? path.chopped(1) : path;
}

} // namespace

QList<LanguageDispatcher::Language> T_dm::languages() {
    const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("Deutsch"), QStringLiteral("de")},     {QStringLiteral("Englisch"), QStringLiteral("en")},
        {QStringLiteral("Französisch"), QStringLiteral("fr")}, {QStringLiteral("Italienisch"), QStringLiteral("it")},
        {QStringLiteral("Slowenisch"), QStringLiteral("sl")},
    };
    QList<LanguageDispatcher::Language> result;
    for (const auto& [name, code] : names) {
        LanguageDispatcher::Language language{name, {}};
        for (const QString& form : translatedForms)
            language.qmFiles.append(QStringLiteral(":/i18n/%1_%2.qm").arg(form, code));
        result.append(language);
    }
    return result;
}

T_dm::T_dm(platform::Platform& platform, MachineStateWriter& writer, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_writer(writer)
    , m_siLangDispatcher(languages())
    , m_settings(UpdaterSettings::load(platform)) {
    m_addresses.defWSDL = m_settings.DefaultWSDLAddress();
}

T_dm::~T_dm() = default;

void T_dm::DataModuleCreate() {
    const platform::KnownFolders& folders = m_platform.folders();
    m_WindowsDir = withoutTrailingSeparator(folders.windows());
    m_SystemDir = withoutTrailingSeparator(folders.system());

    // The user's own hive: creating the key is always allowed there. Without a Fonts value
    // the machine's fonts folder is the answer, which the desktop's font lookup reads for every
    // user (the wizard runs as root, whose own folders no desktop user looks into).
    Registry user(m_platform, Hive::CurrentUser);
    QString fonts;
    if (Result<void> open = user.openKey(keys::shellFoldersKey, true); !open) {
        qCWarning(lcUpdater) << "Shell Folders:" << open.error().message;
    } else if (Result<QString> value = user.readString(keys::Fonts); value) {
        fonts = *value;
    } else if (value.error().code != Error::Code::NotFound) {
        qCWarning(lcUpdater) << "ignoring the Fonts folder value:" << value.error().message;
    }
    m_FontsDir = fonts.isEmpty() ? folders.fonts() : fonts;
}

// A value of the wrong type or size is a hand edit or a damaged hive: it counts as never
// recorded, so the weekly check runs rather than failing at every start and every hour.
QDateTime T_dm::GetLastUpdate() const {
    const QDateTime never = DayCount::toDateTime(0);
    Registry machine(m_platform, Hive::LocalMachine);
    if (!machine.openKeyReadOnly(keys::machineKey))
        return never;
    const Result<QByteArray> stored = machine.readBinary(keys::lastupdate);
    if (!stored) {
        if (stored.error().code != Error::Code::NotFound)
            qCWarning(lcUpdater) << "ignoring lastupdate:" << stored.error().message;
        return never;
    }
    const std::optional<double> dayCount = DayCount::decode(*stored);
    if (!dayCount) {
        qCWarning(lcUpdater) << "ignoring lastupdate: not 8 bytes of a date but" << stored->size();
        return never;
    }
    return DayCount::toDateTime(*dayCount);
}

Result<void> T_dm::SetLastUpdate() {
    return m_writer.recordLastUpdate();
}

// A valid id is returned as stored, in whatever letter case, and never rewritten: only a
// missing or broken one costs a machine write.
Result<QString> T_dm::GetClientID() {
    Registry machine(m_platform, Hive::LocalMachine);
    if (machine.openKeyReadOnly(keys::machineKey)) {
        if (const Result<QString> stored = machine.readString(keys::clientid); stored && isBracedGuid(*stored))
            return *stored;
    }
    return m_writer.ensureClientId();
}

int T_dm::GetLanguage() const {
    Registry user(m_platform, Hive::CurrentUser);
    if (!user.openKeyReadOnly(keys::languageKey))
        return German;
    const Result<qint32> stored = user.readInteger(keys::Language);
    if (!stored) {
        if (stored.error().code != Error::Code::NotFound)
            qCWarning(lcUpdater) << "ignoring Language:" << stored.error().message;
        return German;
    }
    return *stored;
}

// The language switches even when it cannot be stored: the user chose it and sees it now;
// the caller learns that it will not last.
Result<void> T_dm::SetLanguage(qint32 language) {
    Registry user(m_platform, Hive::CurrentUser);
    Result<void> stored = user.openKey(keys::languageKey, true);
    if (stored)
        stored = user.writeInteger(keys::Language, language);
    m_siLangDispatcher.setActiveLanguage(language);
    // The dispatcher shows German for a number it has no language for; the menu shows
    // what is shown.
    if (m_languageMenu)
        m_languageMenu->checkLanguageItem(m_siLangDispatcher.activeLanguage());
    return stored;
}

Result<QList<RegisteredApplication>> T_dm::applications() const {
    return RegisteredApplication::readAll(m_platform);
}

} // namespace kv::updater

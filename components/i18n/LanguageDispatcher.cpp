/*
 * Loads one language's translators at a time and owns them, installing them into the application
 * and removing them again on each switch and on destruction.
 */
#include "components/i18n/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QTranslator>

namespace kv {

LanguageDispatcher::LanguageDispatcher(QList<Language> languages, QObject* parent)
    : QObject(parent)
    , m_languages(std::move(languages)) {
}

LanguageDispatcher::~LanguageDispatcher() {
    for (const auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
}

void LanguageDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > languageCount())
        language = 1;
    // The new set is loaded before the old one goes. Files that fail to load are warned about and
    // skipped. If every file fails, the language still becomes active, with no translators
    // installed.
    std::vector<std::unique_ptr<QTranslator>> translators;
    for (const QString& file : m_languages.at(language - 1).qmFiles) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(file))
            translators.push_back(std::move(translator));
        else
            qWarning("LanguageDispatcher: cannot load %s", qPrintable(file));
    }
    // Old translators are removed before the new ones are installed, so two languages never stay
    // installed together.
    for (const auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators = std::move(translators);
    for (const auto& translator : m_translators)
        QCoreApplication::installTranslator(translator.get());
    m_active = language;
    Q_EMIT languageChanged(language);
}

QString tr(const char* id) {
    return qtTrId(id);
}

} // namespace kv

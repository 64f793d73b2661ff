#include "components/i18n/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QTranslator>

namespace kv {

LanguageDispatcher::LanguageDispatcher(QList<Language> languages, QObject* parent)
    : QObject(parent), m_languages(std::move(languages)) {}

LanguageDispatcher::~LanguageDispatcher() {
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QStringList LanguageDispatcher::languageNames() const {
    QStringList names;
    for (const Language& language : m_languages)
        names << language.name;
    return names;
}

void LanguageDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > languageCount())
        language = 1;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(m_languages.at(language - 1).qmFile))
        qWarning("LanguageDispatcher: cannot load %s", qPrintable(m_languages.at(language - 1).qmFile));
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator = std::move(translator);
    QCoreApplication::installTranslator(m_translator.get());
    m_active = language;
    Q_EMIT languageChanged(language);
}

QString tr(const char* id) { return qtTrId(id); }

} // namespace kv

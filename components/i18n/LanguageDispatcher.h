#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

namespace kv {

// One object switches the language of every form of a program at once. Languages are
// numbered from 1 in the order given; each has a compiled translation file whose
// messages are looked up by identifier ("T_main.IDS_0", see tr()). Forms connect to
// languageChanged and rebuild their texts there, composed texts included.
class LanguageDispatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguageDispatcher)

public:
    struct Language {
        QString name; // as the language list shows it ("Deutsch")
        // The compiled translations of the language, one per form, usually resources
        // (":/i18n/brimlet_main_de.qm").
        QStringList qmFiles;
    };

    explicit LanguageDispatcher(QList<Language> languages, QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    int languageCount() const { return int(m_languages.size()); }
    int activeLanguage() const { return m_active; }

    // Switches every attached form. A number outside 1..count selects language 1, so
    // a damaged setting can never leave the program without texts.
    void setActiveLanguage(int language);

Q_SIGNALS:
    void languageChanged(int language);

private:
    QList<Language> m_languages;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    int m_active = 0;
};

// The text of a message identifier in the active language; the identifier itself when
// no translation holds it, which makes a missing text easy to spot.
QString tr(const char* id);

} // namespace kv

/*
 * Builds one Language per entry of T_main::LanguageNames, pairing entry i with codes[i], and gives
 * each the path ":/i18n/brimlet_<form>_<code>.qm" for every form, in form order.
 */
#include "tools/demo_languages/DemoLanguages.h"

#include "counter_app/gui/program/T_main.h"

namespace kv {

QList<LanguageDispatcher::Language> demoLanguages(std::initializer_list<const char*> forms) {
    // Indexed by the same i as LanguageNames, so its four codes must stay in that list's order.
    constexpr const char* codes[] = {"de", "en", "fr", "it"};
    QList<LanguageDispatcher::Language> languages;
    for (qsizetype i = 0; i < T_main::LanguageNames.size(); ++i) {
        LanguageDispatcher::Language language{T_main::LanguageNames.at(i), {}};
        for (const char* form : forms)
            language.qmFiles.append(
                QStringLiteral(":/i18n/brimlet_%1_%2.qm").arg(QLatin1StringView(form), QLatin1StringView(codes[i])));
        languages.append(language);
    }
    return languages;
}

} // namespace kv

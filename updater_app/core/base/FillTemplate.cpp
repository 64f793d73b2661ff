/*
 * Fills the "%s" places of a translated template in order.
 */
#include "updater_app/core/base/FillTemplate.h"

#include "components/i18n/LanguageDispatcher.h"

namespace kv::updater {

QString fillTemplate(const char* id, std::initializer_list<QString> arguments) {
    QString text = kv::tr(id);
    qsizetype from = 0;
    for (const QString& argument : arguments) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, argument);
        // With "%s-%s" and {"a","b"}, the second search starts at index 1 and finds the place at
        // 2, giving "a-b".
        from = at + argument.size();
    }
    return text;
}

} // namespace kv::updater

#pragma once

#include "components/i18n/LanguageDispatcher.h"

#include <QList>

#include <initializer_list>

namespace kv {

// The program's languages (1 German ... 4 Italian), each with the compiled translations of the
// given forms (":/i18n/brimlet_<form>_<code>.qm"), in the order the forms are given. A demo shows
// only some of the program's forms, so it loads only their translations.
QList<LanguageDispatcher::Language> demoLanguages(std::initializer_list<const char*> forms);

} // namespace kv

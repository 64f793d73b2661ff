#pragma once

#include <QString>

#include <initializer_list>

namespace kv::updater {

// The translated template `id` with its "%s" filled in order, one argument each; a "%s"
// that an argument brings along is not filled again. Extra arguments are dropped, unfilled
// places stay as they are.
QString fillTemplate(const char* id, std::initializer_list<QString> arguments);

} // namespace kv::updater

#pragma once

namespace kv::updater {

// The wizard form's language menu as the data module sees it: the items carry the language
// numbers 1 to 5 in their Tag.
class LanguageMenuView {
public:
    virtual ~LanguageMenuView() = default;
    // Ticks every item whose Tag equals language and unticks all others.
    virtual void checkLanguageItem(int language) = 0;
};

} // namespace kv::updater

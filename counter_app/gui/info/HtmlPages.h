#pragma once

#include <QString>

namespace kv {

class HtmlBrowser;

// The counter's HTML texts, program resources numbered by page and language: 100 + language for
// the information page, 200 + language for the help page (language 1 German, 2 English, 3 French,
// 4 Italian).
constexpr int InfoPageId = 100;
constexpr int HelpPageId = 200;

// The resource path of a numbered HTML text (":/HTMLTEXT/101").
QString htmlTextResource(int id);

// One numbered HTML text in a page (InfoPageId or HelpPageId + language); the page stays as it
// was when the text cannot be opened or shown.
bool loadHtmlPage(HtmlBrowser& browser, int id);

// The information and the help page in the language. A page whose text cannot be opened or shown
// stays as it was; when the information page fails, the help page is left alone too. True when
// both were loaded.
bool loadHtmlPages(HtmlBrowser& info, HtmlBrowser& help, int language);

} // namespace kv

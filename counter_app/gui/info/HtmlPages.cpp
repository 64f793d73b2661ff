#include "counter_app/gui/info/HtmlPages.h"

#include "counter_app/gui/info/HtmlBrowser.h"

#include <QFile>

// Resources of a static library are linked only when something names their initialiser.
static void initHtmlPages() {
    Q_INIT_RESOURCE(html_pages);
}

namespace kv {

QString htmlTextResource(int id) {
    static const bool registered = (initHtmlPages(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/HTMLTEXT/%1").arg(id);
}

bool loadHtmlPage(HtmlBrowser& browser, int id) {
    QFile stream(htmlTextResource(id));
    if (!stream.open(QIODevice::ReadOnly))
        return false;
    return browser.LoadHtmlPage(stream);
}

bool loadHtmlPages(HtmlBrowser& info, HtmlBrowser& help, int language) {
    return loadHtmlPage(info, InfoPageId + language) && loadHtmlPage(help, HelpPageId + language);
}

} // namespace kv

#include "counter_app/gui/HtmlPages.h"

#include "counter_app/gui/HtmlBrowser.h"

#include <QFile>

// Resources of a static library are linked only when something names their initialiser.
static void initHtmlPages() {
    Q_INIT_RESOURCE(html_pages);
}

namespace kv {

namespace {

bool loadPage(HtmlBrowser& browser, int id) {
    QFile stream(htmlTextResource(id));
    if (!stream.open(QIODevice::ReadOnly))
        return false;
    return browser.LoadHtmlPage(stream);
}

} // namespace

QString htmlTextResource(int id) {
    static const bool registered = (initHtmlPages(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/HTMLTEXT/%1").arg(id);
}

bool loadHtmlPages(HtmlBrowser& info, HtmlBrowser& help, int language) {
    return loadPage(info, InfoPageId + language) && loadPage(help, HelpPageId + language);
}

} // namespace kv

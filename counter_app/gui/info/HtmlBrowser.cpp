#include "counter_app/gui/info/HtmlBrowser.h"

#include "platform/ProgramStarter.h"

#include <QContextMenuEvent>
#include <QIODevice>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kv {

namespace {

// Only addresses for a web browser or a mail program leave the page: whatever else a link might
// name (a local file, a program) is never started from it.
bool isOutsideAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https") ||
           scheme == QLatin1StringView("mailto");
}

// Qt's HTML import keeps a heading's size step beside the size in pixels that the page's style
// sheet gives it, and the step wins; a web browser shows the style sheet's size. The step is
// dropped wherever a size in pixels stands beside it.
void honourPixelSizes(QTextDocument& document) {
    struct Run {
        int position;
        int length;
        QTextCharFormat format;
    };
    QList<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat format = it.fragment().charFormat();
            if (format.hasProperty(QTextFormat::FontPixelSize) && format.hasProperty(QTextFormat::FontSizeAdjustment)) {
                format.clearProperty(QTextFormat::FontSizeAdjustment);
                runs.append({it.fragment().position(), it.fragment().length(), format});
            }
        }
    QTextCursor cursor(&document);
    for (const Run& run : runs) {
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
}

} // namespace

HtmlBrowser::HtmlBrowser(platform::ProgramStarter& programs, QWidget* parent)
    : QTextBrowser(parent)
    , m_programs(programs) {
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HtmlBrowser::openLink);
}

void HtmlBrowser::NavigateBlank() {
    clear();
    m_hasDocument = true;
}

bool HtmlBrowser::LoadHtmlPage(QIODevice& stream) {
    if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly))
        return false;
    if (!stream.isSequential() && !stream.seek(0))
        return false;
    const QByteArray html = stream.readAll();
    if (html.isEmpty())
        return false;
    // The pages declare their character set in a meta element (ISO-8859-1).
    QStringDecoder decoder = QStringDecoder::decoderForHtml(html);
    if (!decoder.isValid())
        return false;
    const QString text = decoder.decode(html);
    if (decoder.hasError())
        return false;
    setHtml(text);
    honourPixelSizes(*document());
    // A web browser's margin round the page, which Qt's is too narrow for.
    document()->setDocumentMargin(10);
    m_hasDocument = true;
    return true;
}

void HtmlBrowser::ClickIntoBrowser() {
    // What a click into the page is for: the keyboard goes to it. Only the focus is handed over;
    // the mouse pointer stays where the user left it, and nothing in the page is clicked.
    setFocus(Qt::MouseFocusReason);
}

void HtmlBrowser::contextMenuEvent(QContextMenuEvent* event) {
    // The page is the program's own text: there is nothing to copy, save or print from it.
    event->accept();
}

void HtmlBrowser::openLink(const QUrl& url) {
    if (url.isRelative() && url.hasFragment() && url.path().isEmpty()) {
        scrollToAnchor(url.fragment());
        return;
    }
    if (!isOutsideAddress(url))
        return;
    // Nothing is reported when the desktop has no browser: the page simply stays.
    (void)m_programs.start(url.toString(QUrl::FullyEncoded), QString());
}

} // namespace kv

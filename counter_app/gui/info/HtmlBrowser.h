#pragma once

#include <QTextBrowser>

class QIODevice;

namespace kv {

namespace platform {
class ProgramStarter;
} // namespace platform

// A page of the program's own HTML text (the options window's information and help pages).
// The page never navigates: a click on a web link hands the address to the desktop, which opens
// it in the user's web browser, so the text shown is always the one the program loaded. There is
// no context menu, and no frame of its own: the page fills its tab.
class HtmlBrowser final : public QTextBrowser {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HtmlBrowser)

public:
    explicit HtmlBrowser(platform::ProgramStarter& programs, QWidget* parent = nullptr);

    // True once a document was shown, the empty one included.
    bool hasDocument() const { return m_hasDocument; }
    // The empty document.
    void NavigateBlank();
    // Shows the HTML text read from the stream, from its start, decoded by the character set the
    // text declares (UTF-8 when it declares none). False, with the page left as it was, when the
    // stream cannot be read or its text cannot be decoded.
    bool LoadHtmlPage(QIODevice& stream);
    // Brings the page to the user's hand, as a click into it would: the page takes the keyboard
    // focus, so the arrow keys and page keys scroll it straight away.
    void ClickIntoBrowser();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void openLink(const QUrl& url);

    platform::ProgramStarter& m_programs;
    bool m_hasDocument = false;
};

} // namespace kv

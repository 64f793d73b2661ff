// The options window's information and help pages, its own caption bar and the About box: which
// text each language shows, where a link goes, what the caption's areas do to a press, and what
// the About box says about the executable.

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/gui/info/HtmlBrowser.h"
#include "counter_app/gui/info/HtmlPages.h"
#include "counter_app/gui/info/T_info.h"
#include "counter_app/gui/options/OptionsCaptionBar.h"
#include "counter_app/gui/options/T_options.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeProgramStarter.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Started = kv::fake::FakeProgramStarter::Started;

namespace {

const QString supportAddress = u"https://www.solwen.example/support"_s;
const QString adslAddress = u"https://www.solwen.example/adsl"_s;

// The link targets of a page, in the order they appear.
QStringList links(const QTextDocument& document) {
    QStringList found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QString href = it.fragment().charFormat().anchorHref(); !href.isEmpty() && !found.contains(href))
                found.append(href);
    return found;
}

// Where, in the viewport, the link to the address is drawn.
QPoint linkPosition(kv::HtmlBrowser& browser, const QString& href) {
    const QTextDocument& document = *browser.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == href) {
                QTextCursor cursor(browser.document());
                cursor.setPosition(it.fragment().position() + it.fragment().length() / 2);
                browser.setTextCursor(cursor);
                browser.ensureCursorVisible();
                return browser.cursorRect(cursor).center();
            }
    qFatal("no link to %s", qPrintable(href));
}

// A page on its own, shown at the size it has in the options window.
struct Page {
    kv::fake::FakePlatform fake;
    kv::HtmlBrowser browser{fake.platform().programs()};

    Page() {
        browser.resize(437, 311);
        browser.show();
    }
    bool load(const QByteArray& html) {
        QBuffer stream;
        stream.setData(html);
        return browser.LoadHtmlPage(stream);
    }
};

// A window with the caption bar over its client area, placed away from the screen's corner.
struct CaptionWindow {
    QWidget window;
    kv::OptionsCaptionBar* bar;

    CaptionWindow() {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setFixedSize(568, 388 + kv::OptionsCaptionBar::Height);
        bar = new kv::OptionsCaptionBar(&window);
        window.move(200, 150);
        window.show();
    }
    QPoint point(const QString& area) const {
        if (area == u"info")
            return bar->infoButtonRect().center();
        if (area == u"close")
            return bar->closeButtonRect().center();
        return {200, kv::OptionsCaptionBar::Height / 2};
    }
};

// The options window with the About box, as the program builds them, on a fake machine whose
// language dispatcher starts in German.
struct OptionsScene {
    kv::fake::FakePlatform fake;
    kv::LanguageDispatcher language{optionsLanguages()};
    std::unique_ptr<kv::T_options> options;
    kv::T_info about{fake.platform()};

    static QList<kv::LanguageDispatcher::Language> optionsLanguages() {
        QList<kv::LanguageDispatcher::Language> languages;
        for (const char* code : {"de", "en", "fr", "it"})
            languages.append(
                {QString::fromLatin1(code), {u":/i18n/brimlet_options_%1.qm"_s.arg(QLatin1StringView(code))}});
        return languages;
    }
    OptionsScene() {
        language.setActiveLanguage(1);
        options = std::make_unique<kv::T_options>(fake.platform(), language, true);
        options->setAboutBox(&about);
    }
    kv::T_options& window() { return *options; }
    kv::HtmlBrowser& page(const QString& name) { return *options->findChild<kv::HtmlBrowser*>(name); }
    kv::OptionsCaptionBar& bar() { return *options->findChild<kv::OptionsCaptionBar*>(); }
};

} // namespace

class TestInfoPages final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each language has its own information and help page, decoded from the character set the
    // pages are written in; every help page ends with the same two links.
    void pagesOfEachLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("infoTitle");
        QTest::addColumn<QString>("infoWord");
        QTest::addColumn<QString>("helpTitle");
        QTest::addColumn<QString>("helpWord");
        QTest::newRow("German") << 1 << u"Datenvolumen"_s << u"Zuverlässige Werte"_s << u"Hilfe"_s
                                << u"Ändere Zusammenfassung"_s;
        QTest::newRow("English") << 2 << u"Data volume"_s << u"Reliable figures"_s << u"Help"_s
                                 << u"Change summary line"_s;
        QTest::newRow("French") << 3 << u"Volume de données"_s << u"Des valeurs fiables"_s << u"Aide"_s
                                << u"Les paramètres"_s;
        QTest::newRow("Italian") << 4 << u"Volume di dati"_s << u"Che cos'è"_s << u"Guida"_s << u"Le impostazioni"_s;
    }
    void pagesOfEachLanguage() {
        QFETCH(int, language);
        QFETCH(QString, infoTitle);
        QFETCH(QString, infoWord);
        QFETCH(QString, helpTitle);
        QFETCH(QString, helpWord);
        kv::fake::FakePlatform fake;
        kv::HtmlBrowser info(fake.platform().programs());
        kv::HtmlBrowser help(fake.platform().programs());

        QVERIFY(kv::loadHtmlPages(info, help, language));
        QCOMPARE(info.documentTitle(), infoTitle);
        // The heading in the size the page's style sheet gives it, as a web browser shows it.
        QCOMPARE(info.document()->begin().begin().fragment().charFormat().font().pixelSize(), 15);
        QVERIFY2(info.toPlainText().contains(infoWord), qPrintable(info.toPlainText()));
        QCOMPARE(help.documentTitle(), helpTitle);
        QVERIFY2(help.toPlainText().contains(helpWord), qPrintable(help.toPlainText()));
        QCOMPARE(links(*help.document()), (QStringList{supportAddress, adslAddress}));
        QVERIFY(links(*info.document()).isEmpty());
    }

    // A page that cannot be had keeps what it showed; a failed information page leaves the help
    // page alone as well.
    void unavailablePageStaysAsItWas() {
        kv::fake::FakePlatform fake;
        kv::HtmlBrowser info(fake.platform().programs());
        kv::HtmlBrowser help(fake.platform().programs());
        QVERIFY(kv::loadHtmlPages(info, help, 2));

        QVERIFY(!kv::loadHtmlPages(info, help, 5));
        QCOMPARE(info.documentTitle(), u"Data volume"_s);
        QCOMPARE(help.documentTitle(), u"Help"_s);

        QFile missing(u":/HTMLTEXT/999"_s);
        QVERIFY(!info.LoadHtmlPage(missing));
        QBuffer empty;
        QVERIFY(!info.LoadHtmlPage(empty));
        QCOMPARE(info.documentTitle(), u"Data volume"_s);
    }

    // The empty document counts as a document: the window blanks a page only once.
    void blankPageIsADocument() {
        kv::fake::FakePlatform fake;
        kv::HtmlBrowser page(fake.platform().programs());
        QVERIFY(!page.hasDocument());
        page.NavigateBlank();
        QVERIFY(page.hasDocument());
        QVERIFY(page.toPlainText().isEmpty());
    }

    // A click on a web link hands the address to the desktop and leaves the page as it is;
    // a link to anything but a web or mail address starts nothing.
    void linkGoesToTheDesktop_data() {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QList<Started>>("started");
        QFile help(kv::htmlTextResource(kv::HelpPageId + 2));
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QByteArray helpPage = help.readAll();
        QTest::newRow("support") << helpPage << supportAddress << QList<Started>{{supportAddress, {}}};
        QTest::newRow("ADSL") << helpPage << adslAddress << QList<Started>{{adslAddress, {}}};
        QTest::newRow("mail") << "<p>Write to <a href=\"mailto:help@solwen.example\">us</a> today</p>"_ba
                              << u"mailto:help@solwen.example"_s
                              << QList<Started>{{u"mailto:help@solwen.example"_s, {}}};
        QTest::newRow("local program") << "<p>Run <a href=\"file:///usr/bin/xterm\">this</a> now</p>"_ba
                                       << u"file:///usr/bin/xterm"_s << QList<Started>{};
        QTest::newRow("other scheme") << "<p>Go <a href=\"javascript:alert(1)\">there</a> now</p>"_ba
                                      << u"javascript:alert(1)"_s << QList<Started>{};
    }
    void linkGoesToTheDesktop() {
        QFETCH(QByteArray, html);
        QFETCH(QString, href);
        QFETCH(QList<Started>, started);
        Page page;
        QVERIFY(page.load(html));
        QVERIFY(QTest::qWaitForWindowExposed(&page.browser));
        const QString text = page.browser.toPlainText();

        QTest::mouseClick(page.browser.viewport(), Qt::LeftButton, {}, linkPosition(page.browser, href));

        QCOMPARE(page.fake.programs().started(), started);
        QCOMPARE(page.browser.toPlainText(), text);
        QVERIFY(page.browser.source().isEmpty());
    }

    // The page's own text offers no context menu.
    void noContextMenu() {
        Page page;
        QVERIFY(page.load("<p>Some text to select</p>"_ba));
        QVERIFY(QTest::qWaitForWindowExposed(&page.browser));
        // A menu would run its own loop: the timer notes it there and closes it.
        bool looked = false;
        QWidget* popup = nullptr;
        QTimer::singleShot(0, &page.browser, [&] {
            looked = true;
            popup = QApplication::activePopupWidget();
            if (popup)
                popup->close();
        });
        const QPoint at(20, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, page.browser.viewport()->mapToGlobal(at));
        QApplication::sendEvent(page.browser.viewport(), &event);
        QTRY_VERIFY(looked);
        QCOMPARE(popup, nullptr);
    }

    // The click into a page gives it the keyboard, so the arrow keys scroll it at once.
    void clickIntoBrowserTakesTheFocus() {
        QWidget window;
        auto* other = new QPushButton(u"elsewhere"_s, &window);
        kv::fake::FakePlatform fake;
        auto* page = new kv::HtmlBrowser(fake.platform().programs(), &window);
        page->setGeometry(0, 30, 437, 311);
        window.resize(437, 341);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QVERIFY(kv::loadHtmlPages(*page, *page, 1));

        page->ClickIntoBrowser();

        QVERIFY(page->hasFocus());
        QVERIFY(fake.programs().started().isEmpty());
    }

    // A press on the info button asks for the About box and moves nothing; a press on the rest
    // of the caption moves the window with the mouse until the button is released; a press on
    // the close button that is let go elsewhere closes nothing.
    void captionAreas_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("infoPresses");
        QTest::addColumn<QPoint>("moved");
        QTest::newRow("info button") << u"info"_s << 1 << QPoint();
        QTest::newRow("caption") << u"caption"_s << 0 << QPoint(40, 30);
        QTest::newRow("close button") << u"close"_s << 0 << QPoint();
    }
    void captionAreas() {
        QFETCH(QString, area);
        QFETCH(int, infoPresses);
        QFETCH(QPoint, moved);
        CaptionWindow scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QSignalSpy info(scene.bar, &kv::OptionsCaptionBar::infoButtonPressed);
        QSignalSpy close(scene.bar, &kv::OptionsCaptionBar::closeClicked);
        const QPoint start = scene.window.pos();
        const QPoint at = scene.point(area);

        QTest::mousePress(scene.bar, Qt::LeftButton, {}, at);
        QTest::mouseMove(scene.bar, at + QPoint(40, 30));
        QTest::mouseRelease(scene.bar, Qt::LeftButton, {}, at + QPoint(40, 30));
        QCOMPARE(scene.window.pos(), start + moved);
        // Once released, the mouse no longer carries the window.
        QTest::mouseMove(scene.bar, QPoint(300, 10));
        QCOMPARE(scene.window.pos(), start + moved);

        QCOMPARE(info.count(), infoPresses);
        QCOMPARE(close.count(), 0);
    }

    // The close button closes on a click; the info button sits one caption-button width left of
    // it, and both follow the width of the window.
    void closeButtonAndButtonPlaces() {
        CaptionWindow scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QSignalSpy close(scene.bar, &kv::OptionsCaptionBar::closeClicked);
        const QPoint start = scene.window.pos();
        QTest::mouseClick(scene.bar, Qt::LeftButton, {}, scene.point(u"close"_s));
        QCOMPARE(close.count(), 1);
        QCOMPARE(scene.window.pos(), start);

        const int button = kv::OptionsCaptionBar::ButtonWidth;
        QCOMPARE(scene.bar->width(), 568);
        QCOMPARE(scene.bar->closeButtonRect().left() - scene.bar->infoButtonRect().left(), button);
        QVERIFY(scene.bar->closeButtonRect().right() < 568);
        scene.window.setFixedSize(600, 412);
        QCOMPARE(scene.bar->width(), 600);
        QCOMPARE(scene.bar->infoButtonRect().left(), 600 - 2 * button + 1);
        QCOMPARE(scene.bar->hitTest(scene.bar->infoButtonRect().center()), kv::OptionsCaptionBar::Area::InfoButton);
    }

    // The window's preparation gives both pages their text in the stored language, and every
    // change of language reloads both in the new one. A page's browser comes when the page is
    // first turned to, with the text it would have had from the start.
    void optionsWindowFollowsTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("infoTitle");
        QTest::addColumn<QString>("helpTitle");
        QTest::addColumn<bool>("pagesFirst");
        QTest::newRow("English") << 2 << u"Data volume"_s << u"Help"_s << true;
        QTest::newRow("French") << 3 << u"Volume de données"_s << u"Aide"_s << true;
        QTest::newRow("Italian") << 4 << u"Volume di dati"_s << u"Guida"_s << true;
        QTest::newRow("English, pages first turned to after the change") << 2 << u"Data volume"_s << u"Help"_s << false;
    }
    void optionsWindowFollowsTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, infoTitle);
        QFETCH(QString, helpTitle);
        QFETCH(bool, pagesFirst);
        OptionsScene scene;
        const auto turnToPages = [&] {
            scene.window().showPage(kv::OptionsPage::Help);
            scene.window().showPage(kv::OptionsPage::Information);
        };
        if (pagesFirst) {
            turnToPages();
            QVERIFY(!scene.page(u"wwwInfo"_s).hasDocument());
            QVERIFY(!scene.page(u"wwwHelp"_s).hasDocument());
        }

        scene.window().PrepareWindow();
        if (pagesFirst) {
            QCOMPARE(scene.page(u"wwwInfo"_s).documentTitle(), u"Datenvolumen"_s);
            QCOMPARE(scene.page(u"wwwHelp"_s).documentTitle(), u"Hilfe"_s);
        }

        scene.language.setActiveLanguage(language);
        if (!pagesFirst)
            turnToPages();
        QCOMPARE(scene.page(u"wwwInfo"_s).documentTitle(), infoTitle);
        QCOMPARE(scene.page(u"wwwHelp"_s).documentTitle(), helpTitle);
    }

    // The window has no frame of the desktop's: its own caption bar lies on top, the client
    // area of 568 x 388 below it, and the caption shows the window's title.
    void optionsWindowCarriesItsCaption() {
        OptionsScene scene;
        scene.window().PrepareWindow();
        QVERIFY(scene.window().windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(scene.bar().geometry(), QRect(0, 0, 568, kv::OptionsCaptionBar::Height));
        QCOMPARE(scene.window().findChild<QSplitter*>(u"splitterMain"_s)->geometry(),
                 QRect(0, kv::OptionsCaptionBar::Height, kv::T_options::ClientWidth, kv::T_options::ClientHeight));
        QCOMPARE(scene.window().size(), QSize(568, kv::OptionsCaptionBar::Height + 388));
        // Each browser fills its page, below the tool bar.
        scene.window().showPage(kv::OptionsPage::Information);
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window()));
        QTRY_COMPARE(scene.page(u"wwwInfo"_s).size(), QSize(437, 388 - 76));
        scene.window().btnHelpClick();
        QTRY_COMPARE(scene.page(u"wwwHelp"_s).size(), QSize(437, 388 - 76));
    }

    // A press on the info button shows the About box modally and leaves the window where it is;
    // the caption's close button hides the window, which lives on.
    void optionsInfoButtonAndClose() {
        OptionsScene scene;
        scene.window().PrepareWindow();
        scene.window().move(120, 90);
        scene.window().showPage(kv::OptionsPage::Settings);
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window()));
        const QPoint start = scene.window().pos();

        QTest::mousePress(&scene.bar(), Qt::LeftButton, {}, scene.bar().infoButtonRect().center());
        // The box runs its own loop: the timer looks at it there and closes it with OK.
        bool shownModally = false;
        QTimer::singleShot(0, &scene.about, [&] {
            shownModally = scene.about.isVisible() && QApplication::activeModalWidget() == &scene.about;
            scene.about.findChild<QPushButton*>(u"btnOK"_s)->click();
        });
        QTRY_VERIFY(shownModally);
        QTest::mouseMove(&scene.bar(), scene.bar().infoButtonRect().center() + QPoint(30, 20));
        QTest::mouseRelease(&scene.bar(), Qt::LeftButton);
        QCOMPARE(scene.window().pos(), start);
        QVERIFY(!scene.about.isVisible());
        QVERIFY(scene.window().isVisible());

        QTest::mouseClick(&scene.bar(), Qt::LeftButton, {}, scene.bar().closeButtonRect().center());
        QVERIFY(!scene.window().isVisible());
    }

    // The tool buttons of the two pages turn to them and give them the keyboard.
    void pageButtonsHandThePageTheKeyboard() {
        OptionsScene scene;
        scene.window().PrepareWindow();
        scene.window().showPage(kv::OptionsPage::Volume);
        QVERIFY(QTest::qWaitForWindowActive(&scene.window()));
        auto* pages = scene.window().findChild<QStackedWidget*>(u"pagecontrolMain"_s);

        QTest::mouseClick(scene.window().findChild<QToolButton*>(u"btnHelp"_s), Qt::LeftButton);
        QCOMPARE(pages->currentIndex(), int(kv::OptionsPage::Help));
        QVERIFY(scene.page(u"wwwHelp"_s).hasFocus());

        QTest::mouseClick(scene.window().findChild<QToolButton*>(u"btnSupport"_s), Qt::LeftButton);
        QCOMPARE(pages->currentIndex(), int(kv::OptionsPage::Information));
        QVERIFY(scene.page(u"wwwInfo"_s).hasFocus());
    }

    // The version line names the executable's four numbers, or nothing when it has no version;
    // the edition and the other texts are the box's own in every language of the program.
    void aboutVersionLine_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("version");
        QTest::newRow("stamped program") << QStringLiteral(KV_FILEVERSION_FIXTURE) << u"Version: 2.0.10.300"_s;
        QTest::newRow("file without version") << QFINDTESTDATA("tst_infopages.cpp") << u"Version: "_s;
        QTest::newRow("missing file") << u"/nonexistent/brimlet"_s << u"Version: "_s;
    }
    void aboutVersionLine() {
        QFETCH(QString, program);
        QFETCH(QString, version);
        kv::fake::FakePlatform fake;
        fake.folders().setProgramPath(program);
        kv::LanguageDispatcher languages({{u"Deutsch"_s, {}}, {u"Englisch"_s, {}}});
        languages.setActiveLanguage(1);
        kv::T_info box(fake.platform());
        for (int language : {2, 1}) {
            languages.setActiveLanguage(language);
            QCOMPARE(box.findChild<QLabel*>(u"lblVersion"_s)->text(), version);
            QCOMPARE(box.findChild<QLabel*>(u"lblEdition"_s)->text(), u"Edition: Kestrava AG (Solwen)"_s);
            QCOMPARE(box.windowTitle(), u"About"_s);
        }
        QCOMPARE(box.size(), QSize(kv::T_info::ClientWidth, kv::T_info::ClientHeight));
    }

    // The link label opens the maker's site in the user's browser; OK closes the box.
    void aboutLinkAndOk() {
        kv::fake::FakePlatform fake;
        kv::T_info box(fake.platform());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(box.findChild<QLabel*>(u"RzURLLabel1"_s), Qt::LeftButton);
        QCOMPARE(fake.programs().started(), (QList<Started>{{kv::T_info::makerWebSite(), {}}}));
        QVERIFY(box.isVisible());
        QTest::mouseClick(box.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestInfoPages)
#include "tst_infopages.moc"

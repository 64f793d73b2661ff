/*
 * Tests the alert component on a fake platform: it parses command lines and starts programs, hands
 * its stream to a running message centre or else shows a local DesktopAlert, and places, fades,
 * holds and draws that alert. init and cleanup give each test a fresh set of fakes and a fresh
 * component, so programs started, windows registered and messages sent never carry over between
 * tests. After destroying the component, cleanup checks that the global AlertStack is empty. The
 * fade tests call timerTick directly instead of waiting for the timer, so each phase change can be
 * checked step by step.
 */
#include "components/BlockHandOver.h"
#include "components/alert/AlertStack.h"
#include "components/alert/DesktopAlert.h"
#include "components/alert/TSendalertinfo.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeProgramStarter.h"
#include "platform/fake/FakeWindowMessaging.h"

#include <QApplication>
#include <QBuffer>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <algorithm>

using kv::DesktopAlert;
using kv::TSendalertinfo;
using Started = kv::fake::FakeProgramStarter::Started;

// Registers Started so that lists of it can be used as test data columns.
Q_DECLARE_METATYPE(Started)

class TestSendalertinfo final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void runCommand_data();
    void runCommand();
    void sendChoosesMessageCentreOrLocalAlert_data();
    void sendChoosesMessageCentreOrLocalAlert();
    void alertTakesTheComponentsValues();
    void defaultSizeInTheCornerAndStacking();
    void fadesInStaysAndFadesOut();
    void staysUntilClosed();
    void hoverHoldsTheAlert();
    void menuItemsRunTheirCommands();
    void clickOnTheText_data();
    void clickOnTheText();
    void drawsTheColourScheme();
    void messageLayout_data();
    void messageLayout();

private:
    std::unique_ptr<kv::fake::FakePlatform> m_fakes;
    // Built on the platform of m_fakes, so cleanup destroys it before the fakes.
    std::unique_ptr<TSendalertinfo> m_info;

    kv::fake::FakeProgramStarter& programs() { return m_fakes->programs(); }
    // Send shows a local alert when the fakes have no message-centre window; the newest alert is
    // last in alerts(), and nullptr means nothing was shown locally.
    DesktopAlert* showOne() {
        m_info->Send();
        const QList<DesktopAlert*> alerts = m_info->alerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
};

void TestSendalertinfo::init() {
    m_fakes = std::make_unique<kv::fake::FakePlatform>();
    m_info = std::make_unique<TSendalertinfo>(m_fakes->platform());
}

void TestSendalertinfo::cleanup() {
    m_info.reset();
    // Destroying the component must take its alerts off the global stack, or later tests would
    // stack their alerts above leftovers.
    QVERIFY(kv::AlertStack::instance().alerts().isEmpty());
    m_fakes.reset();
}

void TestSendalertinfo::runCommand_data() {
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("startable");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<Started>>("started");

    // A quoted program runs to the closing quote, keeping any spaces inside the quotes as part of
    // the path, and the parameters follow.
    QTest::newRow("quoted program with parameters")
        << QStringLiteral("\"/opt/my tools/kvupdate\" /alertwindow /x") << true << true
        << QList<Started>{{QStringLiteral("/opt/my tools/kvupdate"), QStringLiteral("/alertwindow /x")}};
    QTest::newRow("quoted program alone") << QStringLiteral("\"/opt/kv/kvupdate\"") << true << true
                                          << QList<Started>{{QStringLiteral("/opt/kv/kvupdate"), QString()}};
    // Exactly one character after the closing quote is dropped, whatever it is, so "-a b" loses
    // its dash.
    QTest::newRow("the character after the quote is skipped")
        << QStringLiteral("\"/bin/prog\"-a b") << true << true
        << QList<Started>{{QStringLiteral("/bin/prog"), QStringLiteral("a b")}};
    // Without quotes, the first space separates the program from the parameters, so the rest keeps
    // its inner space.
    QTest::newRow("program and file") << QStringLiteral("mousepad /tmp/read me.txt") << true << true
                                      << QList<Started>{
                                             {QStringLiteral("mousepad"), QStringLiteral("/tmp/read me.txt")}};
    QTest::newRow("single word") << QStringLiteral("xterm") << true << true
                                 << QList<Started>{{QStringLiteral("xterm"), QString()}};
    // An unclosed quote and an empty line start nothing and return false.
    QTest::newRow("unclosed quote") << QStringLiteral("\"/opt/kv/kvupdate /alertwindow") << true << false
                                    << QList<Started>{};
    QTest::newRow("empty") << QString() << true << false << QList<Started>{};
    // A program that cannot start is still attempted, and so recorded, but RunCommand returns
    // false.
    QTest::newRow("program that cannot start")
        << QStringLiteral("/nowhere/prog -x") << false << false
        << QList<Started>{{QStringLiteral("/nowhere/prog"), QStringLiteral("-x")}};
}

void TestSendalertinfo::runCommand() {
    QFETCH(QString, commandLine);
    QFETCH(bool, startable);
    QFETCH(bool, result);
    QFETCH(QList<Started>, started);

    programs().setFailing(!startable);
    QCOMPARE(m_info->RunCommand(commandLine), result);
    QCOMPARE(programs().started(), started);
}

void TestSendalertinfo::sendChoosesMessageCentreOrLocalAlert_data() {
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<bool>("usedefault");
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<quint64>("wParam");

    // A window of class TApplication titled PellvarMessageCenter, in any mix of case, takes the
    // stream; any other title leads to a local alert.
    QTest::newRow("no message centre") << QString() << true << false << quint64{0};
    QTest::newRow("other title") << QStringLiteral("SolwenMC") << true << false << quint64{0};
    QTest::newRow("title in other case, default look")
        << QStringLiteral("pellvarMESSAGEcenter") << true << true << kv::SHARE_USE_DEFAULT;
    // usedefault chooses the wParam: SHARE_USE_DEFAULT when true, SHARE_OWN_SETTINGS when false.
    QTest::newRow("own settings") << QStringLiteral("PellvarMessageCenter") << false << true << kv::SHARE_OWN_SETTINGS;
}

void TestSendalertinfo::sendChoosesMessageCentreOrLocalAlert() {
    QFETCH(QString, windowTitle);
    QFETCH(bool, usedefault);
    QFETCH(bool, handedOver);
    QFETCH(quint64, wParam);

    kv::fake::FakeWindowMessaging& windows = m_fakes->windowMessaging();
    // 77 is the process id the fake reports for this window.
    if (!windowTitle.isEmpty())
        windows.addForeignWindow(QStringLiteral("TApplication"), windowTitle, 77);
    m_info->setUsedefault(usedefault);
    m_info->setMessageText({QStringLiteral("Hello")});

    QCOMPARE(m_info->Send(), handedOver);
    // Hand-over and a local alert exclude each other: either one message and no alert, or the
    // reverse.
    QCOMPARE(m_info->alerts().size(), handedOver ? 0 : 1);
    QCOMPARE(windows.sentMessages().size(), handedOver ? 1 : 0);
    // Any block opened for the hand-over must be closed again, also when nothing is sent.
    QCOMPARE(windows.openBlocks(), 0);
    if (handedOver) {
        QCOMPARE(m_info->serverProcessId(), kv::platform::ProcessId{77});
        const auto& sent = windows.sentMessages().first();
        QCOMPARE(sent.wParam, wParam);
        // The message id is the registered share message, and the payload is exactly the
        // component's own stream.
        QCOMPARE(sent.message, kv::RegisterShareMessage(windows));
        QBuffer expected;
        expected.open(QIODevice::ReadWrite);
        QVERIFY(m_info->writeComponent(expected).ok());
        QCOMPARE(sent.payload, expected.data());
    }
}

void TestSendalertinfo::alertTakesTheComponentsValues() {
    m_info->setHeader(QStringLiteral("kvliveupdate"));
    m_info->setMessageText({QString(), QStringLiteral("Updates are available.")});
    m_info->setColor(kv::TMColor::mcYellow);
    m_info->setMaxBlend(200);
    m_info->setMinBlend(30);
    m_info->setDisplayDuration(7000);
    m_info->setPicture(kv::AlertPicture::fromImage(QImage(20, 10, QImage::Format_RGB32)));
    DesktopAlert* alert = showOne();
    QVERIFY(alert);
    QCOMPARE(alert->headerText(), QStringLiteral("kvliveupdate"));
    // Lines are joined with CR LF and one more CR LF ends the text, so the empty first line
    // becomes a leading break.
    QCOMPARE(alert->messageText(), QStringLiteral("\r\nUpdates are available.\r\n"));
    QCOMPARE(alert->image().size(), QSize(20, 10));
    // mcYellow maps to these frame and gradient colours.
    QCOMPARE(alert->colors().frame, QColor(0x92, 0x95, 0x00));
    QCOMPARE(alert->colors().windowTo, QColor(0xE4, 0xE8, 0x7B));
    const DesktopAlert::StyleOptions& style = alert->styleOptions();
    // Fading is fixed at 10 steps of 50 ms in each direction; only the display time and the blend
    // limits come from the component.
    QCOMPARE(style.startInterval, 50);
    QCOMPARE(style.startSteps, 10);
    QCOMPARE(style.displayDuration, 7000);
    QCOMPARE(style.endInterval, 50);
    QCOMPARE(style.endSteps, 10);
    QCOMPARE(style.maxAlphaBlendValue, quint8{200});
    QCOMPARE(style.minAlphaBlendValue, quint8{30});
    // No CanClick because useLink is false, and no drop-down menu because Menus is empty.
    QCOMPARE(alert->options(), DesktopAlert::Options(DesktopAlert::Option::CanMove) | DesktopAlert::Option::CanClose);
    QVERIFY(alert->dropDownMenu() == nullptr);
    // The alert shows without taking focus, above other windows and without a frame.
    QVERIFY(alert->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(alert->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(alert->windowFlags().testFlag(Qt::FramelessWindowHint));
}

void TestSendalertinfo::defaultSizeInTheCornerAndStacking() {
    const QRect area = kv::AlertStack::workArea();
    DesktopAlert* first = showOne();
    QVERIFY(first && first->isVisible());
    // With width and heigth at 0 the default size is 329×76. QRect's right() is left + width - 1,
    // so left = area.right() - 328 puts the alert's right edge on the work area's edge.
    QCOMPARE(first->geometry(), QRect(area.right() - 328, area.bottom() - 75, 329, 76));

    m_info->setWidth(400);
    m_info->setHeigth(90);
    DesktopAlert* second = showOne();
    QVERIFY(second);
    // The second alert sits 4 pixels above the first: its bottom is area.bottom() - 80, and the
    // first alert's top is area.bottom() - 75.
    QCOMPARE(second->geometry(), QRect(area.right() - 399, area.bottom() - 76 - 4 - 89, 400, 90));

    // When the lower one goes, the one above moves down into the corner.
    first->close();
    // The move happens inside close(), without running the event loop.
    QCOMPARE(second->geometry(), QRect(area.right() - 399, area.bottom() - 89, 400, 90));
}

void TestSendalertinfo::fadesInStaysAndFadesOut() {
    m_info->setMinBlend(20);
    m_info->setMaxBlend(220);
    m_info->setDisplayDuration(3000);
    DesktopAlert* alert = showOne();
    QVERIFY(alert);
    const QPointer<DesktopAlert> watch(alert);
    QCOMPARE(alert->phase(), DesktopAlert::Phase::FadingIn);
    // Fading in starts at minBlend with a 50 ms timer.
    QCOMPARE(alert->alphaBlendValue(), 20);
    QCOMPARE(alert->timer().interval(), 50);
    QVERIFY(alert->timer().isActive());

    // Each step adds (220 - 20) / 10 = 20, so ten ticks land exactly on maxBlend.
    QList<int> rising;
    for (int i = 0; i < 10; ++i) {
        alert->timerTick();
        rising << alert->alphaBlendValue();
    }
    QCOMPARE(rising, (QList<int>{40, 60, 80, 100, 120, 140, 160, 180, 200, 220}));
    QCOMPARE(alert->phase(), DesktopAlert::Phase::Showing);
    // Showing then waits for DisplayDuration with opacity at maxBlend / 255.
    QCOMPARE(alert->timer().interval(), 3000);
    QCOMPARE(alert->windowOpacity(), 220 / 255.0);

    alert->timerTick(); // the display time is over
    QCOMPARE(alert->phase(), DesktopAlert::Phase::FadingOut);
    QCOMPARE(alert->timer().interval(), 50);
    // Going down, each tick subtracts 20 again; after nine ticks the value is 40 and the window is
    // still visible.
    QList<int> falling;
    for (int i = 0; i < 9; ++i) {
        alert->timerTick();
        falling << alert->alphaBlendValue();
    }
    QCOMPARE(falling, (QList<int>{200, 180, 160, 140, 120, 100, 80, 60, 40}));
    QVERIFY(alert->isVisible());
    // The tenth step, which would reach minBlend, closes and hides the window instead.
    alert->timerTick();
    QCOMPARE(alert->phase(), DesktopAlert::Phase::Closed);
    QVERIFY(!alert->isVisible());
    // The window is released once closed.
    QTRY_VERIFY(watch.isNull());
}

void TestSendalertinfo::staysUntilClosed() {
    // A DisplayDuration of 0 keeps the alert after it has faded in, with the timer stopped; 180 is
    // the default maxBlend.
    m_info->setDisplayDuration(0);
    DesktopAlert* alert = showOne();
    QVERIFY(alert);
    const QPointer<DesktopAlert> watch(alert);
    for (int i = 0; i < 10; ++i)
        alert->timerTick();
    QCOMPARE(alert->phase(), DesktopAlert::Phase::Showing);
    QCOMPARE(alert->alphaBlendValue(), 180);
    QVERIFY(!alert->timer().isActive());

    // Only the close button ends it, and the window is then deleted.
    QTest::mouseClick(alert, Qt::LeftButton, {}, alert->closeButtonRect().center());
    QTRY_VERIFY(watch.isNull());
}

void TestSendalertinfo::hoverHoldsTheAlert() {
    DesktopAlert* alert = showOne();
    QVERIFY(alert);
    for (int i = 0; i < 13; ++i)
        alert->timerTick(); // shown, then two steps into the fade-out
    QCOMPARE(alert->phase(), DesktopAlert::Phase::FadingOut);
    // Entering the window during the fade-out returns it to Showing at maxBlend and stops the
    // timer.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(alert, &enter);
    QCOMPARE(alert->phase(), DesktopAlert::Phase::Showing);
    QCOMPARE(alert->alphaBlendValue(), 180);
    QVERIFY(!alert->timer().isActive());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(alert, &leave);
    // Leaving starts the display time over again; 5000 ms is the default DisplayDuration.
    QCOMPARE(alert->timer().interval(), 5000);
    QVERIFY(alert->timer().isActive());
}

void TestSendalertinfo::menuItemsRunTheirCommands() {
    // Each entry is split at its first '=' into caption and command: "a=b=c" runs "b=c" as a
    // program, and an entry without '=' gets an empty caption and starts nothing when triggered.
    m_info->setMenus({QStringLiteral("Show updates=\"/opt/kv/kvupdate\" /alertwindow"), QStringLiteral("a=b=c"),
                      QStringLiteral("no equals sign")});
    DesktopAlert* alert = showOne();
    QMenu* menu = alert->dropDownMenu();
    QVERIFY(menu);
    // Having menu entries makes the menu button appear.
    QVERIFY(!alert->menuButtonRect().isEmpty());
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Show updates"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("a"));
    QCOMPARE(items.at(2)->text(), QString());

    items.at(0)->trigger();
    items.at(1)->trigger();
    items.at(2)->trigger();
    QCOMPARE(programs().started(), (QList<Started>{{QStringLiteral("/opt/kv/kvupdate"), QStringLiteral("/alertwindow")},
                                                   {QStringLiteral("b=c"), QString()}}));
}

void TestSendalertinfo::clickOnTheText_data() {
    QTest::addColumn<bool>("useLink");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<QList<Started>>("started");

    // CanClick follows useLink alone, even when the command is empty; a click starts a program
    // only if a command is set as well.
    QTest::newRow("link") << true << QStringLiteral("\"/opt/kv/kvupdate\" /alertwindow") << true
                          << QList<Started>{{QStringLiteral("/opt/kv/kvupdate"), QStringLiteral("/alertwindow")}};
    QTest::newRow("link without command") << true << QString() << true << QList<Started>{};
    QTest::newRow("no link") << false << QStringLiteral("/bin/prog") << false << QList<Started>{};
}

void TestSendalertinfo::clickOnTheText() {
    QFETCH(bool, useLink);
    QFETCH(QString, command);
    QFETCH(bool, clickable);
    QFETCH(QList<Started>, started);

    m_info->setMessageText({QStringLiteral("Click here")});
    m_info->setUseLink(useLink);
    m_info->setLinkbefehl(command);
    DesktopAlert* alert = showOne();
    QCOMPARE(alert->options().testFlag(DesktopAlert::Option::CanClick), clickable);
    QCOMPARE(alert->hasMessageClickHandler(), useLink && !command.isEmpty());
    // A click 3 pixels inside the message area's corner; the alert stays open afterwards.
    QTest::mouseClick(alert, Qt::LeftButton, {}, alert->messageRect().topLeft() + QPoint(3, 3));
    QCOMPARE(programs().started(), started);
    QVERIFY(alert->isVisible());
}

void TestSendalertinfo::drawsTheColourScheme() {
    m_info->setColor(kv::TMColor::mcRed);
    m_info->setHeader(QString());
    DesktopAlert* alert = showOne();
    // Grabbed at the default size of 329×76.
    const QImage image = alert->grab().toImage();
    QCOMPARE(image.size(), QSize(329, 76));
    // Both the top-left and the bottom-right corner pixels are in the frame colour.
    QCOMPARE(image.pixelColor(0, 0), QColor(0x95, 0x00, 0x00)); // frame
    QCOMPARE(image.pixelColor(328, 75), QColor(0x95, 0x00, 0x00));
    // The $ values list blue first: $4F52D9 has red D9 and blue 4F, as compared below. Gradient
    // pixels are matched within 12 per channel because the sample lies a little way into the
    // gradient.
    const QColor captionTop = image.pixelColor(40, 1); // near CaptionFrom $4F52D9
    QVERIFY2(qAbs(captionTop.red() - 0xD9) < 12 && qAbs(captionTop.blue() - 0x4F) < 12, qPrintable(captionTop.name()));
    const QColor windowBottom = image.pixelColor(2, 73); // near WindowTo $7B7EE8
    QVERIFY2(qAbs(windowBottom.red() - 0xE8) < 12 && qAbs(windowBottom.blue() - 0x7B) < 12,
             qPrintable(windowBottom.name()));
}

// Lines that fit keep a line each, in narrowed type that shrinks no further than it must; a text
// that fits no way wraps at the full size and keeps each figure beside its unit.
void TestSendalertinfo::messageLayout_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("pixelSize");
    const QString longLine = QStringLiteral(
        "The allowance of this month is nearly used up: only 21.30 MByte remain until the first day of the next month");
    QTest::newRow("short line") << QStringLiteral("Offline") << 76 << QStringList{QStringLiteral("Offline")} << 11;
    QTest::newRow("a blank first line, the last line break dropped")
        << QStringLiteral("\r\nOne\r\nTwo\r\n") << 76
        << QStringList{QString(), QStringLiteral("One"), QStringLiteral("Two")} << 11;
    QTest::newRow("four lines in the popup's height")
        << QStringLiteral("1\n2\n3\n4") << 90
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")} << 11;
    // An empty line list marks the row that is checked by how it wraps instead of by exact lines.
    QTest::newRow("too long for one line: wrapped, the figure with its unit") << longLine << 76 << QStringList() << 11;
}

void TestSendalertinfo::messageLayout() {
    QFETCH(QString, message);
    QFETCH(int, height);
    QFETCH(QStringList, lines);
    QFETCH(int, pixelSize);
    // Built directly, without the component, so only the alert's own layout is involved;
    // setFixedSize applies the computed size before the text is set.
    kv::DesktopAlert alert;
    alert.setHeaderText(QStringLiteral("Header"));
    alert.setImage(QImage(48, 48, QImage::Format_ARGB32));
    alert.setAlertSize(0, height);
    alert.setFixedSize(alert.alertSize());
    alert.setMessageText(message);
    const kv::DesktopAlert::MessageLayout layout = alert.messageLayout();
    // Every row expects the condensed 11-pixel font, and every line, trimmed, must fit the width
    // of the message area.
    QCOMPARE(layout.font.pixelSize(), pixelSize);
    QCOMPARE(layout.font.stretch(), int(QFont::Condensed));
    const QFontMetrics metrics(layout.font);
    for (const QString& line : layout.lines)
        QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= alert.messageRect().width(), qPrintable(line));
    if (!lines.isEmpty()) {
        QCOMPARE(layout.lines, lines);
        return;
    }
    // The long text must wrap onto more than one line, lose nothing but spaces at the breaks, and
    // keep "21.30" on the same line as "MByte".
    QVERIFY(layout.lines.size() > 1);
    QCOMPARE(layout.lines.join(QString()).remove(u' '), message.remove(u' '));
    const auto figure = std::find_if(layout.lines.cbegin(), layout.lines.cend(),
                                     [](const QString& line) { return line.contains(QStringLiteral("21.30")); });
    QVERIFY(figure != layout.lines.cend());
    QVERIFY2(figure->contains(QStringLiteral("21.30 MByte")), qPrintable(layout.lines.join(u'|')));
}

QTEST_MAIN(TestSendalertinfo)
#include "tst_sendalertinfo.moc"

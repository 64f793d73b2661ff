// The status window: its look, the summary line's scrolling, the offline switch of the
// read-outs, the temporary showing, the buttons and dragging; the decoder of its background
// picture, and the program's icon.

#include "components/i18n/LanguageDispatcher.h"
#include "components/lcd/TKVLCD_7x5DotMatrix.h"
#include "components/lcd/TKVLCD_DoubleBarGauge.h"
#include "components/lcd/TKVLCD_Text.h"
#include "components/widgets/ScreenPlacement.h"
#include "counter_app/gui/controls/ImageButton.h"
#include "counter_app/gui/controls/PictureBox.h"
#include "counter_app/gui/pictures/JpegDecoder.h"
#include "counter_app/gui/pictures/ProgramPictures.h"
#include "counter_app/gui/status/T_counter.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace kv;

namespace {

QList<LanguageDispatcher::Language> counterLanguages() {
    QList<LanguageDispatcher::Language> languages;
    for (const char* code : {"de", "en", "fr", "it"})
        languages.append(
            {QString::fromLatin1(code), {QStringLiteral(":/i18n/brimlet_counter_%1.qm").arg(QLatin1StringView(code))}});
    return languages;
}

// Notes every paint that a watched widget receives: the widget's name and the area.
class PaintRecorder final : public QObject {
public:
    explicit PaintRecorder(QStringList& paints)
        : m_paints(paints) {}

    static QString paint(const QString& widget, const QRect& area) {
        return QStringLiteral("%1 %2,%3 %4x%5")
            .arg(widget)
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            m_paints.append(paint(watched->objectName(), static_cast<QPaintEvent*>(event)->rect()));
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList& m_paints;
};

} // namespace

class TestStatusWindow : public QObject {
    Q_OBJECT

private:
    // A window in English, fresh for each test.
    struct Fixture {
        LanguageDispatcher languages{counterLanguages()};
        std::unique_ptr<T_counter> window;
        Fixture() {
            languages.setActiveLanguage(2);
            window = std::make_unique<T_counter>(languages);
        }
        template <typename T> T* child(const char* name) const {
            return window->findChild<T*>(QLatin1StringView(name));
        }
        TKVLCD_7x5DotMatrix* summaries() const { return child<TKVLCD_7x5DotMatrix>("lcdSummaries"); }
        TKVLCD_7x5DotMatrix* session() const { return child<TKVLCD_7x5DotMatrix>("lcdSessionVolume"); }
    };

private Q_SLOTS:
    void looksLikeTheStatusPanel();
    void summaryScrolls_data();
    void summaryScrolls();
    void sameSummaryKeepsTheRotation();
    void hiddenSummaryWaitsWhereItIs();
    void unchangedReadoutsRepaintNothing();
    void displaysOffTwiceKeepTheOfflineText();
    void readoutsAndAlarmPicture();
    void temporaryShowingEndsAfterItsOwnThirtySeconds();
    void buttonsAskForTheirActions();
    void hintsFollowTheLanguage();
    void hintsShowWhileAnotherWindowIsActive();
    void placement_data();
    void placement();
    void storedPositionOffEveryScreenComesBack();
    void backgroundDragsTheWindowWhereTheWindowManagerCannot();
    void decoderReportsDamagedPictures_data();
    void decoderReportsDamagedPictures();
    void mainIconServesAsItsFiles_data();
    void mainIconServesAsItsFiles();
};

void TestStatusWindow::looksLikeTheStatusPanel() {
    Fixture f;
    T_counter& window = *f.window;
    QCOMPARE(window.size(), QSize(410, 111));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.windowFlags().testFlag(Qt::Tool));

    // The background came through the JPEG decoder: dark bezel, white panel behind the read-outs.
    const QImage background = f.child<PictureBox>("imgBackground")->picture();
    QCOMPARE(background.size(), QSize(410, 111));
    QVERIFY(qGray(background.pixel(3, 60)) < 100);
    QVERIFY(background.pixelColor(62, 70).lightness() > 245);

    // The read-outs lie where the panel leaves room for them, and they draw on the picture.
    QCOMPARE(f.child<TKVLCD_DoubleBarGauge>("lcdWorkload")->geometry(), QRect(16, 13, 38, 88));
    QCOMPARE(f.session()->geometry(), QRect(67, 29, 164, 28));
    QCOMPARE(f.session()->segmentCount(), 7);
    QCOMPARE(f.summaries()->geometry(), QRect(67, 84, 300, 14));
    QCOMPARE(f.summaries()->segmentCount(), 25);
    QCOMPARE(f.child<ImageButton>("btnClose")->geometry(), QRect(399, 4, 7, 7));
    QCOMPARE(f.child<ImageButton>("btnChange")->geometry(), QRect(384, 92, 16, 12));

    window.showReadouts(
        {QStringLiteral("120.3MB"), QStringLiteral("100.0MB"), QStringLiteral("020.3MB"), 40, 10, false});
    const QImage shot = window.grab().toImage();
    // The dot-matrix read-out lit black dots on the white panel; the bezel stays dark.
    bool litDots = false;
    for (int x = 67; x < 231 && !litDots; ++x)
        for (int y = 29; y < 57 && !litDots; ++y)
            litDots = qGray(shot.pixel(x, y)) < 40;
    QVERIFY(litDots);
    QVERIFY(qGray(shot.pixel(3, 60)) < 100);
}

void TestStatusWindow::summaryScrolls_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("25 characters fit") << QStringLiteral("Max Bandwidth: 1.00 Mbps.") << false;
    QTest::newRow("26 characters scroll") << QStringLiteral("Max Bandwidth: 100.00 Mbps") << true;
    QTest::newRow("empty") << QString() << false;
}

void TestStatusWindow::summaryScrolls() {
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    Fixture f;
    f.window->showWindow();
    f.window->SetSummaryText(text);
    QCOMPARE(f.window->timerScrolltext().isActive(), scrolls);
    QCOMPARE(f.window->timerScrolltext().interval(), 250);
    if (!scrolls) {
        QCOMPARE(f.summaries()->text(), text);
        return;
    }
    const QString shown = text + QStringLiteral(" --- ");
    QCOMPARE(shown.size(), 31);
    QCOMPARE(f.summaries()->text(), shown);
    // Each tick moves the line one character to the left; after 31 it is back at its start.
    f.window->timerScrolltextTimer();
    QCOMPARE(f.summaries()->text(), shown.mid(1) + shown.left(1));
    for (int i = 1; i < 31; ++i)
        f.window->timerScrolltextTimer();
    QCOMPARE(f.summaries()->text(), shown);

    // A text that fits stops the scrolling and shows as it is.
    f.window->SetSummaryText(QStringLiteral("Week total: 1.00 GB"));
    QVERIFY(!f.window->timerScrolltext().isActive());
    QCOMPARE(f.summaries()->text(), QStringLiteral("Week total: 1.00 GB"));
}

void TestStatusWindow::sameSummaryKeepsTheRotation() {
    Fixture f;
    f.window->showWindow();
    const QString text = QStringLiteral("Month total: 1234.56 MB...");
    QCOMPARE(text.size(), 26);
    f.window->SetSummaryText(text);
    const int timerId = f.window->timerScrolltext().timerId();
    for (int i = 0; i < 4; ++i)
        f.window->timerScrolltextTimer();
    const QString rotated = f.summaries()->text();
    QVERIFY(rotated.startsWith(QStringLiteral("h total")));

    // The tick hands the same text over every second: the line moves on undisturbed.
    f.window->SetSummaryText(text);
    QCOMPARE(f.summaries()->text(), rotated);
    QCOMPARE(f.window->timerScrolltext().timerId(), timerId);

    // Another long text starts from its beginning, and the timer keeps running.
    f.window->SetSummaryText(text + QLatin1Char('!'));
    QCOMPARE(f.summaries()->text(), text + QStringLiteral("! --- "));
    QVERIFY(f.window->timerScrolltext().isActive());
}

// Nobody sees the line rotate while the window is hidden: it stands still and moves on from
// there once the window shows again.
void TestStatusWindow::hiddenSummaryWaitsWhereItIs() {
    Fixture f;
    const QString text = QStringLiteral("Max Bandwidth: 100.00 Mbps");
    f.window->SetSummaryText(text);
    QVERIFY(!f.window->timerScrolltext().isActive());
    f.window->showWindow();
    QVERIFY(f.window->timerScrolltext().isActive());
    f.window->timerScrolltextTimer();
    const QString rotated = f.summaries()->text();

    f.window->btnMinimizeClick();
    QVERIFY(!f.window->timerScrolltext().isActive());
    f.window->SetSummaryText(text);
    QCOMPARE(f.summaries()->text(), rotated);
    QSignalSpy shown(f.window.get(), &T_counter::shown);
    f.window->showWindow();
    QCOMPARE(shown.count(), 1);
    QVERIFY(f.window->timerScrolltext().isActive());
    QCOMPARE(f.summaries()->text(), rotated);
}

// The tick hands every read-out over each second: what did not change draws nothing, and a
// changed figure draws only its own cells, which then show exactly what a full paint shows.
void TestStatusWindow::unchangedReadoutsRepaintNothing() {
    Fixture f;
    f.window->showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    StatusReadouts readouts{
        QStringLiteral("120.3MB"), QStringLiteral("100.0MB"), QStringLiteral("020.3MB"), 40, 10, true};
    f.window->showReadouts(readouts);
    QStringList painted;
    PaintRecorder recorder(painted);
    for (QWidget* child : f.window->findChildren<QWidget*>())
        child->installEventFilter(&recorder);
    // The close button, which no read-out touches, repainted on the test's own request: every
    // repaint asked for before it is drawn in the same pass as the button or in an earlier
    // one. So what is drawn up to the button's paint holds every repaint that a hand-over
    // asked for, however late the window gets to draw.
    auto* marker = f.child<QWidget>("btnClose");
    const auto drawnUpToTheMarker = [&] {
        marker->update();
        return QTest::qWaitFor(
            [&] { return painted.contains(PaintRecorder::paint(marker->objectName(), marker->rect())); });
    };
    QVERIFY(drawnUpToTheMarker()); // the first hand-over's repaints
    painted.clear();
    QVERIFY(drawnUpToTheMarker()); // the marker's own
    const QStringList markerAlone = painted;
    painted.clear();

    f.window->showReadouts(readouts);
    QVERIFY(drawnUpToTheMarker());
    QCOMPARE(painted, markerAlone);
    painted.clear();

    readouts.sessionVolume = QStringLiteral("120.4MB");
    f.window->showReadouts(readouts);
    // The fifth of seven cells, each 6 dots of 4 pixels wide.
    QTRY_COMPARE(painted,
                 QStringList{PaintRecorder::paint(QStringLiteral("lcdSessionVolume"), QRect(4 * 24, 0, 24, 28))});
    const QImage onScreen =
        f.window->screen()->grabWindow(f.window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage full = f.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onScreen.copy(f.session()->geometry()), full.copy(f.session()->geometry()));
}

void TestStatusWindow::displaysOffTwiceKeepTheOfflineText() {
    Fixture f;
    f.window->showReadouts(
        {QStringLiteral("120.3MB"), QStringLiteral("100.0MB"), QStringLiteral("020.3MB"), 0, 0, false});
    const QList<TKVLCD*> switched = {f.child<TKVLCD>("lcdWorkload"),
                                     f.child<TKVLCD>("lcdTextBytesSession"),
                                     f.child<TKVLCD>("lcdTextDIn"),
                                     f.child<TKVLCD>("lcdTextDOut"),
                                     f.child<TKVLCD>("lcdTextDetailed"),
                                     f.child<TKVLCD>("lcdSessionVolumeIn"),
                                     f.child<TKVLCD>("lcdSessionVolumeOut"),
                                     f.child<TKVLCD>("lcdTextSummary"),
                                     f.summaries()};

    f.window->SetDisplaysActive(false, true);
    QCOMPARE(f.session()->text(), QStringLiteral("Offline"));
    QVERIFY(f.session()->active());
    for (TKVLCD* lcd : switched)
        QVERIFY2(!lcd->active(), qPrintable(lcd->objectName()));

    f.window->SetDisplaysActive(true, false);
    QCOMPARE(f.session()->text(), QStringLiteral("120.3MB"));
    for (TKVLCD* lcd : switched)
        QVERIFY2(lcd->active(), qPrintable(lcd->objectName()));

    // Off twice: the second keeps the offline text as the saved one; the next redraw while
    // connected writes the volume anyway.
    f.window->SetDisplaysActive(false, false);
    f.window->SetDisplaysActive(false, false);
    f.window->SetDisplaysActive(true, false);
    QCOMPARE(f.session()->text(), QStringLiteral("Offline"));
}

void TestStatusWindow::readoutsAndAlarmPicture() {
    Fixture f;
    PictureBox* alarm = f.child<PictureBox>("imgAlarm");
    QCOMPARE(alarm->geometry(), QRect(344, 66, 20, 11));
    f.window->showReadouts(
        {QStringLiteral("001.0GB"), QStringLiteral("000.6GB"), QStringLiteral("400.0MB"), 73, 300, true});
    QCOMPARE(f.child<TKVLCD_7x5DotMatrix>("lcdSessionVolumeIn")->text(), QStringLiteral("000.6GB"));
    QCOMPARE(f.child<TKVLCD_7x5DotMatrix>("lcdSessionVolumeOut")->text(), QStringLiteral("400.0MB"));
    auto* gauge = f.child<TKVLCD_DoubleBarGauge>("lcdWorkload");
    QCOMPARE(gauge->leftPercentage(), quint8(73));
    // A rate above the highest one seen lights the whole column instead of wrapping around.
    QCOMPARE(gauge->rightPercentage(), quint8(255));
    QCOMPARE(alarm->picture(), ProgramPictures::alarm(1));

    // Offline the alarm picture shows no alert, whatever the monitoring says.
    f.window->SetDisplaysActive(false, true);
    QCOMPARE(alarm->picture(), ProgramPictures::alarm(0));
    f.window->SetDisplaysActive(true, true);
    QCOMPARE(alarm->picture(), ProgramPictures::alarm(1));
}

void TestStatusWindow::temporaryShowingEndsAfterItsOwnThirtySeconds() {
    Fixture f;
    T_counter& window = *f.window;
    QVERIFY(!window.hasBeenShown());
    window.ShowTemporarily();
    QVERIFY(window.isShowing());
    QVERIFY(window.timerHide().isActive());
    QCOMPARE(window.timerHide().interval(), 30000);
    const int timerId = window.timerHide().timerId();

    // Neither a manual showing nor another automatic one moves the end of the showing.
    window.showWindow();
    window.ShowTemporarily();
    QCOMPARE(window.timerHide().timerId(), timerId);

    window.timerHideTimer();
    QVERIFY(!window.isShowing());
    QVERIFY(!window.timerHide().isActive());
    // Hidden again, it has shown: its state is its own to save from now on.
    QVERIFY(window.hasBeenShown());
}

void TestStatusWindow::buttonsAskForTheirActions() {
    Fixture f;
    f.window->showWindow();
    QSignalSpy pages(f.window.get(), &T_counter::optionsPageRequested);
    QSignalSpy next(f.window.get(), &T_counter::nextSummaryRequested);
    QSignalSpy quit(f.window.get(), &T_counter::quitRequested);

    QTest::mouseClick(f.child<ImageButton>("btnOptions"), Qt::LeftButton);
    QTest::mouseClick(f.child<ImageButton>("btnStatistics"), Qt::LeftButton);
    QTest::mouseClick(f.child<ImageButton>("btnChange"), Qt::LeftButton);
    QTest::mouseClick(f.child<ImageButton>("btnClose"), Qt::LeftButton);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0).at(0).toInt(), 3); // settings page
    QCOMPARE(pages.at(1).at(0).toInt(), 2); // report page
    QCOMPARE(next.size(), 1);
    QCOMPARE(quit.size(), 1);
    QVERIFY(f.window->isShowing());

    QTest::mouseClick(f.child<ImageButton>("btnMinimize"), Qt::LeftButton);
    QVERIFY(!f.window->isShowing());
}

void TestStatusWindow::hintsFollowTheLanguage() {
    Fixture f;
    auto* options = f.child<ImageButton>("btnOptions");
    auto* caption = f.child<TKVLCD_Text>("lcdTextBytesSession");
    QCOMPARE(options->toolTip(), QStringLiteral("Show settings"));
    QCOMPARE(caption->text(), QStringLiteral("Bytes in current session"));
    f.window->SetDisplaysActive(false, false);

    f.languages.setActiveLanguage(1);
    QCOMPARE(options->toolTip(), QStringLiteral("Zeige Einstellungen"));
    QCOMPARE(f.child<ImageButton>("btnChange")->toolTip(), QStringLiteral("Ändere Zusammenfassung"));
    QCOMPARE(caption->text(), QStringLiteral("Bytes in aktueller Session"));
    QCOMPARE(f.child<TKVLCD_Text>("lcdTextSummary")->text(), QStringLiteral("Zusammenfassung"));
    // The offline read-out speaks the new language as well.
    QCOMPARE(f.session()->text(), QStringLiteral("Keine Verbindung"));

    for (int language : {3, 4}) {
        f.languages.setActiveLanguage(language);
        QVERIFY(!options->toolTip().startsWith(QStringLiteral("T_counter.")));
        QVERIFY(!f.child<ImageButton>("btnClose")->toolTip().startsWith(QStringLiteral("T_counter.")));
    }
}

// Qt shows a hint only in the active window unless the window asks for hints always; the
// status window is hardly ever active, so its buttons' hints would never show.
void TestStatusWindow::hintsShowWhileAnotherWindowIsActive() {
    Fixture f;
    for (const char* name : {"btnOptions", "btnStatistics", "btnChange", "btnMinimize", "btnClose"}) {
        auto* button = f.child<ImageButton>(name);
        QVERIFY(!button->toolTip().isEmpty());
        QVERIFY2(button->window()->testAttribute(Qt::WA_AlwaysShowToolTips), name);
    }
}

void TestStatusWindow::placement_data() {
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("placed");
    const QRect left(0, 0, 1920, 1040); // the work area above a 40-pixel panel
    const QRect right(1920, 0, 1280, 1024);
    const QList<QRect> two{left, right};
    const QList<QRect> one{left};
    QTest::newRow("on a screen") << QPoint(500, 300) << two << QPoint(500, 300);
    QTest::newRow("on the second screen") << QPoint(2500, 900) << two << QPoint(2500, 900);
    QTest::newRow("half off the edge stays") << QPoint(-200, 1000) << one << QPoint(-200, 1000);
    QTest::newRow("far above and left") << QPoint(-4096, -4096) << two << QPoint(0, 0);
    QTest::newRow("second screen removed") << QPoint(2500, 900) << one << QPoint(1920 - 410, 900);
    QTest::newRow("below the panel") << QPoint(300, 1045) << one << QPoint(300, 1040 - 111);
    QTest::newRow("nearest is the right one") << QPoint(3300, -500) << two << QPoint(3200 - 410, 0);
    QTest::newRow("no screen known") << QPoint(-4096, -4096) << QList<QRect>() << QPoint(-4096, -4096);
    QTest::newRow("screen smaller than the window")
        << QPoint(900, 900) << QList<QRect>{QRect(0, 0, 320, 100)} << QPoint(0, 0);
}

void TestStatusWindow::placement() {
    QFETCH(QPoint, stored);
    QFETCH(QList<QRect>, screens);
    QTEST(ScreenPlacement::onScreen(stored, QSize(410, 111), screens), "placed");
}

// The settings hand the window a position from a monitor that is gone: it comes back whole.
void TestStatusWindow::storedPositionOffEveryScreenComesBack() {
    Fixture f;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    f.window->setPosition(QPoint(-4096, -4096));
    QCOMPARE(f.window->position(), area.topLeft());
    f.window->setPosition(area.topLeft() + QPoint(10, 20));
    QCOMPARE(f.window->position(), area.topLeft() + QPoint(10, 20));
}

void TestStatusWindow::backgroundDragsTheWindowWhereTheWindowManagerCannot() {
    // The offscreen platform has no window manager to move the window: it follows the mouse itself.
    Fixture f;
    f.window->move(300, 200);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QWidget* background = f.child<PictureBox>("imgBackground");
    const QPoint grip(150, 100);
    const QPoint globalGrip = f.window->pos() + grip;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(grip), QPointF(grip), QPointF(globalGrip), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(background, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip), QPointF(grip), QPointF(globalGrip + QPoint(-40, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(background, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(grip), QPointF(grip), QPointF(globalGrip + QPoint(-40, 25)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(background, &release);
    QCOMPARE(f.window->pos(), QPoint(260, 225));

    // After the release the mouse no longer drags.
    QMouseEvent later(QEvent::MouseMove, QPointF(grip), QPointF(grip), QPointF(globalGrip), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(background, &later);
    QCOMPARE(f.window->pos(), QPoint(260, 225));
}

void TestStatusWindow::decoderReportsDamagedPictures_data() {
    QFile file(QStringLiteral(":/pictures/counter_background.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("decodes");
    QTest::newRow("the background") << jpeg << true;
    QTest::newRow("no data") << QByteArray() << false;
    QTest::newRow("not a JPEG") << QByteArray("GIF89a this is something else entirely") << false;
    QTest::newRow("header only") << jpeg.left(20) << false;
    // libjpeg fills a picture cut short with grey and warns; the window keeps such a picture.
    QTest::newRow("cut short") << jpeg.left(jpeg.size() / 2) << true;
}

void TestStatusWindow::decoderReportsDamagedPictures() {
    QFETCH(QByteArray, data);
    QFETCH(bool, decodes);
    // The default handler of libjpeg would end this process here.
    const Result<QImage> picture = JpegDecoder::decode(data);
    QCOMPARE(picture.ok(), decodes);
    if (decodes)
        QCOMPARE(picture->size(), QSize(410, 111));
    else
        QVERIFY(picture.error().message.startsWith(QStringLiteral("JPEG: ")));
}

// The icon decodes its large sizes only when asked; whatever size and mode is asked for, it
// gives what an icon made of all its files gives.
void TestStatusWindow::mainIconServesAsItsFiles_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QIcon::Mode>("mode");
    for (const QSize size : {QSize(16, 16), QSize(20, 20), QSize(64, 64), QSize(65, 65), QSize(100, 40),
                             QSize(128, 128), QSize(129, 129), QSize(256, 256), QSize(400, 400)}) {
        QTest::addRow("%dx%d", size.width(), size.height()) << size << QIcon::Normal;
        QTest::addRow("%dx%d disabled", size.width(), size.height()) << size << QIcon::Disabled;
    }
}

void TestStatusWindow::mainIconServesAsItsFiles() {
    QFETCH(QSize, size);
    QFETCH(QIcon::Mode, mode);
    QIcon files;
    for (const int drawn : {16, 22, 24, 32, 48, 64, 128, 256})
        files.addFile(ProgramPictures::mainIconFile(drawn), QSize(drawn, drawn));
    const QIcon icon = ProgramPictures::mainIcon();
    QCOMPARE(icon.availableSizes(), files.availableSizes());
    QCOMPARE(icon.actualSize(size, mode), files.actualSize(size, mode));
    const QImage picture = icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture, files.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(TestStatusWindow)
#include "tst_statuswindow.moc"
